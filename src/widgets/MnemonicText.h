#pragma once

#include <QString>

namespace plenko {

// Text from data (a project or tag name) for a menu entry or a button: every "&" doubled, so that none
// marks a shortcut letter.
QString escapedMnemonics(const QString& text);

} // namespace plenko
