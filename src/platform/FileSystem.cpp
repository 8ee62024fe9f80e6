/*
 * Answers status queries through statx and lists folders through readdir, and holds the helpers
 * that turn system names into text and cut paths apart. The status methods differ in the flags
 * they pass and in how they build the zero-terminated name; they meet in one examine, which hands
 * an errno back inside the result. Listing throws instead, and passes each name through
 * decodeFileName. No state is kept between calls.
 */
#include "platform/FileSystem.h"

#include "core/SaturatingArithmetic.h"
#include "platform/PlatformError.h"
#include "platform/StrictUtf8.h"

#include <QFile>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace plenko {

namespace {

FileType typeOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return FileType::directory;
    if (S_ISREG(mode))
        return FileType::regular;
    if (S_ISLNK(mode))
        return FileType::symbolicLink;
    return FileType::other;
}

// name ends in a zero byte.
StatResult examine(const char* name, int flags)
{
    struct statx info { };
    if (::statx(AT_FDCWD, name, flags, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        return StatResult {errno, {}};
    // The kernel sets this mask bit only where it filled in the birth time, so its absence gives
    // nothing rather than 1970. Seconds and nanoseconds become one number: 2 s and 5 ns give
    // 2000000005. Extreme seconds stop at the limit of qint64 instead of overflowing.
    std::optional<qint64> birth;
    if (info.stx_mask & STATX_BTIME)
        birth = saturatingAdd(saturatingMultiply(info.stx_btime.tv_sec, 1000000000), info.stx_btime.tv_nsec);
    return StatResult {0,
        FileStatus {static_cast<quint64>(makedev(info.stx_dev_major, info.stx_dev_minor)),
            static_cast<quint64>(info.stx_ino), typeOf(info.stx_mode), birth}};
}

StatResult examine(const QString& path, int flags)
{
    // The name as QFile::encodeName gives it (UTF-8), on the stack for all but very long paths: a board's
    // resolution looks at thousands.
    QStringEncoder encoder(QStringEncoder::Utf8);
    // requiredSpace is an upper bound, so the zero byte goes where appendToBuffer stopped, not at
    // the end of the array.
    QVarLengthArray<char, 1024> name(encoder.requiredSpace(path.size()) + 1);
    char* const end = encoder.appendToBuffer(name.data(), path);
    *end = '\0';
    return examine(name.constData(), flags);
}

std::optional<FileType> entryType(unsigned char type)
{
    switch (type) {
    case DT_DIR:
        return FileType::directory;
    case DT_REG:
        return FileType::regular;
    case DT_LNK:
        return FileType::symbolicLink;
    case DT_UNKNOWN:
        return std::nullopt;
    default:
        return FileType::other;
    }
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

StatResult LinuxFileSystem::status(const QString& path) const
{
    return examine(path, 0);
}

StatResult LinuxFileSystem::systemPathStatus(QByteArrayView path) const
{
    // A view need not end in a zero byte, which statx needs, hence the copy.
    QVarLengthArray<char, 1024> name(path.size() + 1);
    std::copy(path.begin(), path.end(), name.begin());
    name[path.size()] = '\0';
    return examine(name.constData(), 0);
}

StatResult LinuxFileSystem::linkStatus(const QString& path) const
{
    // The flag affects only the last component; links earlier in the path are still followed.
    return examine(path, AT_SYMLINK_NOFOLLOW);
}

QList<DirectoryEntry> LinuxFileSystem::list(const QString& path) const
{
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(QFile::encodeName(path).constData()));
    if (!dir)
        throw PlatformError::fromErrno(errno, path);
    QList<DirectoryEntry> entries;
    for (;;) {
        // readdir returns null both at the end and on failure, and leaves errno alone at the end.
        // Without the reset, a value left by an earlier call would look like a failure.
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                throw PlatformError::fromErrno(errno, path);
            return entries;
        }
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // An entry whose name no text stands for is left out: it can be neither shown nor reached by path.
        const std::optional<QString> decoded = decodeFileName(name);
        if (!decoded)
            continue;
        entries.append(DirectoryEntry {*decoded, static_cast<quint64>(entry->d_ino), entryType(entry->d_type)});
    }
}

std::optional<QString> decodeFileName(QByteArrayView bytes)
{
    std::optional<QString> text = decodeStrictUtf8(bytes);
    if (!text || QFile::encodeName(*text) != bytes)
        return std::nullopt;
    return text;
}

QString withoutTrailingSlashes(const QString& path)
{
    // "/a/b//" is cut from 6 characters to 4, "/a/b". Stopping at 1 keeps the root, and an empty
    // path stays empty.
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == u'/')
        --end;
    return path.left(end);
}

QString lastPathComponent(const QString& path)
{
    return lastPathComponentOf(path).toString();
}

QStringView lastPathComponentOf(QStringView path)
{
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == u'/')
        --end;
    const QStringView trimmed = path.first(end);
    // Without this case the root would give an empty name, since nothing follows its slash.
    if (trimmed == u"/")
        return trimmed;
    // For "/a/b/", trimmed to "/a/b", the last slash is at 2 and the view from 3 is "b". A path
    // without a slash is its own last component.
    const qsizetype slash = trimmed.lastIndexOf(u'/');
    return slash < 0 ? trimmed : trimmed.sliced(slash + 1);
}

} // namespace plenko
