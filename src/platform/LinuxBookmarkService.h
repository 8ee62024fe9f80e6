#pragma once

#include "platform/BookmarkService.h"
#include "platform/Trash.h"

#include <array>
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
    std::optional<StatResult> stillAt(
        const QByteArray& bytes, MountSnapshot& mounts, const QString& path) const override;
    bool startAccess(const QUrl& url) override;
    void stopAccess(const QUrl& url) override;

    qint64 accessStarts() const { return starts.total(); }
    qint64 accessStops() const { return stops.total(); }

private:
    std::optional<Target> findIn(const QString& folder, const BookmarkRecord& record, const QString& except) const;

    std::shared_ptr<const FileSystem> files;
    std::shared_ptr<const MountTable> mounts;
    Trash trash;
    // A count that many threads add to at once, each thread mostly on a cache line of its own: a board's
    // resolution opens thousands of scopes on every thread of the pool.
    class SpreadCount {
    public:
        void add();
        qint64 total() const;

    private:
        struct alignas(64) Slot {
            std::atomic<qint64> value {0};
        };
        std::array<Slot, 16> slots;
    };

    SpreadCount starts;
    SpreadCount stops;
};

} // namespace plenko
