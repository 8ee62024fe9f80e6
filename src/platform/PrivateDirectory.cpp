/*
 * Makes a folder if needed, opens it and accepts it only after examining what was opened. The
 * deciding checks use the descriptor, not the path, so a folder swapped in at that path afterwards
 * is not mistaken for the one examined. Callers should keep working through the returned
 * descriptor for the same reason.
 */
#include "platform/PrivateDirectory.h"

#include "platform/PlatformError.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plenko {

namespace {

QString systemText(int code)
{
    return PlatformError::fromErrno(code).message;
}

PrivateDirectory refused(QString reason)
{
    return {FileDescriptor(), std::move(reason)};
}

} // namespace

PrivateDirectory examinePrivateDirectory(const QByteArray& path)
{
    // An existing entry of any kind passes here and is judged below.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        // Saved at once, because building the text may overwrite errno.
        const int code = errno;
        return refused(QStringLiteral("it could not be made (%1)").arg(systemText(code)));
    }
    FileDescriptor directory(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!directory.isValid()) {
        const int code = errno;
        // The path is looked at again only to word the refusal. Links are tested first because
        // opening one with these flags can also give ENOTDIR.
        struct stat link { };
        if (::lstat(path.constData(), &link) == 0 && S_ISLNK(link.st_mode))
            return refused(QStringLiteral("it is a symbolic link"));
        if (code == ENOTDIR)
            return refused(QStringLiteral("it is not a folder"));
        return refused(QStringLiteral("it could not be opened (%1)").arg(systemText(code)));
    }
    struct stat info { };
    if (::fstat(directory.get(), &info) != 0) {
        const int code = errno;
        return refused(QStringLiteral("it could not be examined (%1)").arg(systemText(code)));
    }
    if (!S_ISDIR(info.st_mode))
        return refused(QStringLiteral("it is not a folder"));
    if (info.st_uid != ::geteuid())
        return refused(
            QStringLiteral("it belongs to user %1, not to this user (%2)").arg(info.st_uid).arg(::geteuid()));
    // Mode 0750 leaves 0050 under this mask, so it is refused and shown as "0750".
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return refused(
            QStringLiteral("other users may enter it (mode %1)").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0')));
    return {std::move(directory), QString()};
}

FileDescriptor openPrivateDirectory(const QByteArray& path)
{
    return std::move(examinePrivateDirectory(path).descriptor);
}

} // namespace plenko
