/*
 * Finds the current user's home folder either in the passwd entry of the real user id or through
 * Qt.
 */
#include "platform/UserDatabase.h"

#include <QDir>

#include <cerrno>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace plenko {

std::optional<QString> SystemUserDatabase::recordedHomeDirectory() const
{
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    int result;
    // A long entry needs a larger buffer than the system suggests.
    while ((result = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE
        && buffer.size() < (size_t {1} << 24))
        buffer.resize(buffer.size() * 2);
    // A user id without an entry still gives result 0, with found left null.
    if (result != 0 || !found || !found->pw_dir)
        return std::nullopt;
    // Copied into a QString because pw_dir points into the local buffer.
    return QString::fromLocal8Bit(found->pw_dir);
}

QString SystemUserDatabase::processHomeDirectory() const
{
    return QDir::homePath();
}

} // namespace plenko
