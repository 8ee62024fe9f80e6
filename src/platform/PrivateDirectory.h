#pragma once

#include "platform/FileDescriptor.h"

#include <QByteArray>
#include <QString>

namespace plenko {

// A private folder as openPrivateDirectory finds it: the open folder, or why it is refused.
struct PrivateDirectory {
    FileDescriptor descriptor;
    QString refusal; // set exactly when descriptor is not valid: "it is a symbolic link", …
};

// Opens the folder, making it first (mode 0700) when it is missing. Anyone who could enter or replace it
// could watch, fake or take over what passes through it, so only a real folder of this user without group
// or other access is taken; otherwise the descriptor is invalid and the refusal says why.
PrivateDirectory examinePrivateDirectory(const QByteArray& path);

// The descriptor of examinePrivateDirectory alone.
FileDescriptor openPrivateDirectory(const QByteArray& path);

} // namespace plenko
