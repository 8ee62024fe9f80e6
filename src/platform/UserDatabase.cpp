#include "platform/UserDatabase.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace plenko {

std::optional<QString> SystemUserDatabase::recordedHomeDirectory() const
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return std::nullopt;
    return QString::fromLocal8Bit(found->pw_dir);
}

QString SystemUserDatabase::processHomeDirectory() const
{
    return QDir::homePath();
}

} // namespace plenko
