#pragma once

#include <QString>

#include <optional>

namespace plenko {

// One argument of a desktop entry's Exec key, as it is written in the file: quoted, with the characters that the
// quoting, the field codes and the string escapes give a meaning written so that the desktop passes the argument
// back unchanged. Nothing for an argument that an Exec line cannot carry (a control character such as a line
// break).
std::optional<QString> desktopExecArgument(const QString& argument);

} // namespace plenko
