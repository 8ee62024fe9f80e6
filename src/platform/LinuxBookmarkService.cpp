#include "platform/LinuxBookmarkService.h"

#include "platform/BookmarkRecord.h"
#include "platform/LocalFilePath.h"
#include "platform/PlatformError.h"
#include "platform/StrictUtf8.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <thread>

namespace plenko {

namespace {

bool isSameItem(const StatResult& result, const BookmarkRecord& record)
{
    // The status is compared only after a successful stat.
    return result.ok() && record.isSameItem(result.status);
}

} // namespace

LinuxBookmarkService::LinuxBookmarkService(
    std::shared_ptr<const FileSystem> files, std::shared_ptr<const MountTable> mounts, Trash trash)
    : files(std::move(files))
    , mounts(std::move(mounts))
    , trash(std::move(trash))
{
}

QByteArray LinuxBookmarkService::create(const QUrl& url) const
{
    const std::optional<QString> local = localFilePath(url);
    if (!local)
        throw notALocalPath();
    const QString path = QDir::cleanPath(*local);
    const StatResult found = files->status(path);
    if (!found.ok())
        throw PlatformError::fromErrno(found.error);
    // The volume is the one the real location lies on, past any symbolic link in the path.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    MountSnapshot snapshot = mountSnapshot();
    // The canonical path is empty when it cannot be resolved, as for a dangling link; the path
    // itself then chooses the volume.
    const QString mountPoint = snapshot.mountPointOf(canonical.isEmpty() ? path : canonical);
    return BookmarkRecord {path, found.status.device, found.status.inode, found.status.birthTime,
        found.status.type == FileType::directory, mountPoint}
        .encode();
}

MountSnapshot LinuxBookmarkService::mountSnapshot() const
{
    return MountSnapshot(mounts);
}

BookmarkService::Target LinuxBookmarkService::resolve(const QByteArray& bytes, MountSnapshot& snapshot) const
{
    // The common case decodes the path alone, and costs one stat of its stored bytes.
    const BookmarkRecord::Layout layout = BookmarkRecord::layout(bytes);
    const QString path = BookmarkRecord::text(layout.path);
    BookmarkRecord::checkText(layout.mountPoint);
    if (!layout.mountPoint.isEmpty() && !snapshot.isMounted(layout.mountPoint)) {
        throw PlatformError(
            0, QStringLiteral("The volume at %1 is not mounted.").arg(QString::fromUtf8(layout.mountPoint)));
    }
    const StatResult atPath = files->systemPathStatus(layout.path);
    if (atPath.ok() && layout.isSameItem(atPath.status))
        return Target {localFileURL(path), false, atPath};

    const BookmarkRecord record = BookmarkRecord::decode(bytes);
    const QFileInfo recorded(record.path);
    if (auto renamed = findIn(recorded.path(), record, recorded.fileName())) {
        renamed->isStale = true;
        return *renamed;
    }
    for (const QString& folder : trash.itemFolders(record.mountPoint)) {
        if (auto trashed = findIn(folder, record, QString()))
            return *trashed;
    }
    return Target {localFileURL(record.path), false, atPath};
}

std::optional<StatResult> LinuxBookmarkService::stillAt(
    const QByteArray& bytes, MountSnapshot& snapshot, const QString& path) const
{
    BookmarkRecord::Layout record;
    try {
        record = BookmarkRecord::layout(bytes);
    } catch (const PlatformError&) {
        return std::nullopt;
    }
    // Texts that decoding would refuse, and a recorded path that is not this one, are for resolve to answer.
    if (!isStrictUtf8(record.path) || !isStrictUtf8(record.mountPoint) || !fromUtf8Gives(record.path, path))
        return std::nullopt;
    if (!record.mountPoint.isEmpty() && !snapshot.isMounted(record.mountPoint))
        return std::nullopt;
    // The recorded path's bytes are the ones the system names it by.
    const StatResult atPath = files->systemPathStatus(record.path);
    if (!atPath.ok() || !record.isSameItem(atPath.status))
        return std::nullopt;
    return atPath;
}

std::optional<BookmarkService::Target> LinuxBookmarkService::findIn(
    const QString& folder, const BookmarkRecord& record, const QString& except) const
{
    QList<DirectoryEntry> entries;
    try {
        entries = files->list(folder);
    } catch (const PlatformError&) {
        return std::nullopt;
    }
    // The listing's inode numbers pick the candidates; a stat confirms it is the recorded item.
    for (const DirectoryEntry& entry : entries) {
        if (entry.inode != record.inode || entry.name == except)
            continue;
        const QString path = QDir(folder).filePath(entry.name);
        const StatResult found = files->status(path);
        if (isSameItem(found, record))
            return Target {localFileURL(path), false, found};
    }
    return std::nullopt;
}

bool LinuxBookmarkService::startAccess(const QUrl&)
{
    starts.add();
    return true;
}

void LinuxBookmarkService::stopAccess(const QUrl&)
{
    stops.add();
}

void LinuxBookmarkService::SpreadCount::add()
{
    // Thread identifiers are addresses, alike in their low bits: the slot comes from the high bits of a
    // multiplicative hash, worked out once per thread.
    thread_local const std::size_t slot
        = (std::hash<std::thread::id> {}(std::this_thread::get_id()) * 0x9E3779B97F4A7C15ULL) >> 60;
    slots[slot % slots.size()].value.fetch_add(1, std::memory_order_relaxed);
}

qint64 LinuxBookmarkService::SpreadCount::total() const
{
    qint64 sum = 0;
    for (const Slot& each : slots)
        sum += each.value.load();
    return sum;
}

} // namespace plenko
