/*
 * Chains small text steps, each working on the result of the one before; menuText adds the
 * mnemonic escaping last.
 */
#include "widgets/MenuText.h"

#include "core/IsolatedText.h"
#include "widgets/FaceShapes.h"
#include "widgets/MnemonicText.h"

namespace plenko {

QString oneLine(QString text)
{
    return isolated(singleLine(text).replace(u'\t', u' '));
}

QString menuText(const QString& text)
{
    return escapedMnemonics(oneLine(text));
}

} // namespace plenko
