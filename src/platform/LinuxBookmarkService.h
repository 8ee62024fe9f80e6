#pragma once

#include "platform/BookmarkService.h"
#include "platform/Trash.h"

#include <atomic>
#include <memory>

namespace plenko {

struct BookmarkRecord;

// Bookmarks as BookmarkRecord bytes. Resolving: a recorded mount point that is no longer mounted
// fails; the recorded item (device and inode, checked by kind and birth time) at the path resolves
// there; found under another name in the recorded parent folder it resolves there, stale; found in the
// trash of its volume or the home trash it resolves there, not stale (the recorded path is where
// restoring puts it back); otherwise the recorded path.
// There is no sandbox: starting access always succeeds, and starts and stops are counted.
class LinuxBookmarkService final : public BookmarkService {
public:
    LinuxBookmarkService(
        std::shared_ptr<const FileSystem> files, std::shared_ptr<const MountTable> mounts, Trash trash);

    QByteArray create(const QUrl& url) const override;
    MountSnapshot mountSnapshot() const override;
    Target resolve(const QByteArray& bytes, MountSnapshot& mounts) const override;
    bool startAccess(const QUrl& url) override;
    void stopAccess(const QUrl& url) override;

    qint64 accessStarts() const { return starts.load(); }
    qint64 accessStops() const { return stops.load(); }

private:
    std::optional<Target> findIn(const QString& folder, const BookmarkRecord& record, const QString& except) const;

    std::shared_ptr<const FileSystem> files;
    std::shared_ptr<const MountTable> mounts;
    Trash trash;
    std::atomic<qint64> starts {0};
    std::atomic<qint64> stops {0};
};

} // namespace plenko
