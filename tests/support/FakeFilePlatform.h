#pragma once

#include "platform/LinuxBookmarkService.h"
#include "storage/FilePlatform.h"
#include "support/TempDir.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QUrl>

#include <atomic>
#include <memory>

namespace plenko::test {

// The real file system, with calls counted, chosen paths refused with an errno, and, on request, a
// listing that does not tell entry types.
class ScriptedFileSystem final : public FileSystem {
public:
    QHash<QString, int> refused; // path -> errno, for every call on that path
    bool hidesEntryTypes = false;

    mutable std::atomic<int> statusCalls {0};
    mutable std::atomic<int> linkStatusCalls {0};
    mutable std::atomic<int> listCalls {0};

    StatResult status(const QString& path) const override;
    StatResult linkStatus(const QString& path) const override;
    QList<DirectoryEntry> list(const QString& path) const override;

private:
    LinuxFileSystem real;
};

// The real mount table, with extra mount points added and chosen ones taken away.
class FakeMountTable final : public MountTable {
public:
    QStringList extra;
    QSet<QString> unmounted;
    bool unreadable = false;
    mutable std::atomic<int> reads {0};

    std::optional<QStringList> mountPoints() const override;
};

// The Linux service, with starts that can be refused and bookmark making that can be made to fail;
// every start and stop is recorded, also when they come from several threads at once.
class ScriptedBookmarkService final : public BookmarkService {
public:
    explicit ScriptedBookmarkService(std::shared_ptr<LinuxBookmarkService> real);

    bool refusesAccess = false;
    bool failsToCreate = false;
    QList<QUrl> started;
    QList<QUrl> stopped;

    QByteArray create(const QUrl& url) const override;
    MountSnapshot mountSnapshot() const override { return real->mountSnapshot(); }
    Target resolve(const QByteArray& bytes, MountSnapshot& mounts) const override
    {
        return real->resolve(bytes, mounts);
    }
    std::optional<StatResult> stillAt(
        const QByteArray& bytes, MountSnapshot& mounts, const QString& path) const override
    {
        return real->stillAt(bytes, mounts, path);
    }
    bool startAccess(const QUrl& url) override;
    void stopAccess(const QUrl& url) override;

    const std::shared_ptr<LinuxBookmarkService> real;

private:
    QMutex recording;
};

// A file platform over the fakes above, whose home trash is the given folder.
struct FakeFilePlatform {
    explicit FakeFilePlatform(const QString& homeTrash);

    std::shared_ptr<ScriptedFileSystem> files = std::make_shared<ScriptedFileSystem>();
    std::shared_ptr<FakeMountTable> mounts = std::make_shared<FakeMountTable>();
    Trash trash;
    std::shared_ptr<LinuxBookmarkService> service;
    std::shared_ptr<ScriptedBookmarkService> bookmarks;

    FilePlatform platform() const { return FilePlatform {bookmarks, files, trash}; }
    // Scopes started and not yet stopped.
    qint64 openScopes() const { return service->accessStarts() - service->accessStops(); }
};

// A test's own folder over the fakes above. The folder stands for a volume of its own, with its home
// trash and top-of-volume trash folders inside, so that no lookup leaves it.
class FilePlatformTest : public ::testing::Test {
protected:
    FilePlatformTest() { fakes.mounts->extra = {dir.path()}; }

    TempDir dir;
    FakeFilePlatform fakes {dir.filePath(QStringLiteral("data/Trash"))};
    FilePlatform platform = fakes.platform();
};

} // namespace plenko::test
