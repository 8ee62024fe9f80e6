#pragma once

#include "platform/FileDescriptor.h"

#include <QByteArray>

namespace plenko {

// Opens the folder, making it first (mode 0700) when it is missing. Anyone who could enter or replace it
// could watch, fake or take over what passes through it, so only a real folder of this user without group
// or other access is taken; otherwise the descriptor is invalid.
FileDescriptor openPrivateDirectory(const QByteArray& path);

} // namespace plenko
