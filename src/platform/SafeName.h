#pragma once

#include <QString>

namespace plenko {

// True when the text can stand as one file name component: not empty, not "." or "..", and without
// "/", NUL or any other control character.
bool isSafeFileName(const QString& name);

} // namespace plenko
