/*
 * Turns any text into a single menu line.
 */
#include "time/widgets/MenuText.h"

namespace plenko {

using namespace Qt::StringLiterals;

QString oneLine(QString text)
{
    for (QChar& c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text;
}

QString menuText(const QString& text)
{
    // A lone ampersand would mark the next letter as a mnemonic and not be shown.
    return oneLine(text).replace(u'&', u"&&"_s);
}

} // namespace plenko
