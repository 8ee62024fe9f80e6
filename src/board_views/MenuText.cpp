/*
 * Puts menu text on one line first, then has its ampersands doubled by escapedMnemonics.
 */
#include "board_views/MenuText.h"

#include "board_views/FaceShapes.h"
#include "board_views/MnemonicText.h"

namespace plenko {

QString oneLine(QString text)
{
    return singleLine(text).replace(u'\t', u' ');
}

QString menuText(const QString& text)
{
    return escapedMnemonics(oneLine(text));
}

} // namespace plenko
