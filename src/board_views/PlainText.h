#pragma once

#include <QString>

namespace plenko {

// Text from data (names, paths, dates) as the widgets that would otherwise read it as markup or
// mnemonics need it.

// For a menu entry or a button: every "&" doubled, so none marks a shortcut letter.
QString escapedMnemonics(const QString& text);

// For a tooltip, which Qt reads as rich text when it looks like markup: always rich text, with the text
// escaped, so that it shows literally.
QString plainToolTip(const QString& text);

} // namespace plenko
