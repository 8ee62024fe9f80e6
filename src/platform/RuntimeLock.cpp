/*
 * Takes, awaits or queries an exclusive lock on a file in a private folder. Each attempt opens the
 * file afresh, so it has its own open file description and conflicts with a holder even in the
 * same process. A taken lock lives in the descriptor moved into the result; otherwise that
 * descriptor closes on return.
 */
#include "platform/RuntimeLock.h"

#include "platform/PrivateDirectory.h"

#include <QFile>

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

namespace plenko {

namespace {

FileDescriptor openLockFile(const QString& directory, const QString& name)
{
    const FileDescriptor folder = openPrivateDirectory(QFile::encodeName(directory));
    if (!folder.isValid())
        return {};
    const QByteArray file = QFile::encodeName(name);
    // A slash could lead out of the examined folder, and a NUL would cut the name short in the
    // system call.
    if (file.isEmpty() || file.contains('/') || file.contains('\0'))
        return {};
    FileDescriptor lock(::openat(folder.get(), file.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    struct stat info { };
    if (!lock.isValid() || ::fstat(lock.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return lock;
}

// The whole file, exclusively.
struct flock wholeFile()
{
    // Zeroing matters beyond the fields set below: open-file-description locks require l_pid to be
    // 0. A length of 0 reaches to the end of the file however it grows, so an empty file can be
    // locked.
    struct flock region { };
    region.l_type = F_WRLCK;
    region.l_whence = SEEK_SET;
    region.l_start = 0;
    region.l_len = 0;
    return region;
}

} // namespace

RuntimeLock RuntimeLock::tryTake(const QString& directory, const QString& name)
{
    FileDescriptor lock = openLockFile(directory, name);
    if (!lock.isValid())
        return RuntimeLock(State::unavailable, {});
    struct flock region = wholeFile();
    int result = 0;
    do
        result = ::fcntl(lock.get(), F_OFD_SETLK, &region);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return RuntimeLock(State::taken, std::move(lock));
    // These two codes mean a conflicting lock, which take() waits out; other failures end its wait
    // at once.
    return RuntimeLock(errno == EAGAIN || errno == EACCES ? State::heldElsewhere : State::unavailable, {});
}

RuntimeLock RuntimeLock::take(const QString& directory, const QString& name, std::chrono::milliseconds timeout)
{
    // Whoever holds it holds it briefly; a short poll keeps the wait bounded without a thread or a signal.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        RuntimeLock attempt = tryTake(directory, name);
        // The deadline is checked after the attempt, so even a zero timeout tries once.
        if (attempt.state() != State::heldElsewhere || std::chrono::steady_clock::now() >= deadline)
            return attempt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

RuntimeLock::State RuntimeLock::probe(const QString& directory, const QString& name)
{
    const FileDescriptor lock = openLockFile(directory, name);
    if (!lock.isValid())
        return State::unavailable;
    struct flock region = wholeFile();
    if (::fcntl(lock.get(), F_OFD_GETLK, &region) != 0)
        return State::unavailable;
    // The kernel writes F_UNLCK when the lock could have been placed, and otherwise describes the
    // conflicting one. The answer may be outdated as soon as it is returned.
    return region.l_type == F_UNLCK ? State::free : State::heldElsewhere;
}

} // namespace plenko
