/*
 * Doubles ampersands in a copy, as replace edits in place: "A&B" becomes "A&&B".
 */
#include "widgets/MnemonicText.h"

namespace plenko {

using namespace Qt::StringLiterals;

QString escapedMnemonics(const QString& text)
{
    QString escaped = text;
    return escaped.replace(u'&', u"&&"_s);
}

} // namespace plenko
