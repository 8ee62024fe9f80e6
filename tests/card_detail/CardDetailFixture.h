#pragma once

#include "card_detail/CardDetailLoading.h"
#include "card_detail/CardDetailModel.h"
#include "platform/BookmarkService.h"
#include "storage/SecurityScopedBookmark.h"
#include "support/BoardFixture.h"
#include "support/Printers.h"
#include "support/TimePrinters.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMap>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QUuid>

#include <functional>

namespace plenko::test {

// The fixture's bookmark service with every scope start and stop logged in order, a hook run on the main
// thread when a bookmark resolves to a chosen path, and a gate that holds a background resolution of
// another chosen path until the test lets it go on.
class RecordingBookmarkService final : public BookmarkService {
public:
    explicit RecordingBookmarkService(std::shared_ptr<BookmarkService> inner)
        : inner(std::move(inner))
    {
    }

    QByteArray create(const QUrl& url) const override { return inner->create(url); }
    MountSnapshot mountSnapshot() const override { return inner->mountSnapshot(); }
    Target resolve(const QByteArray& bytes, MountSnapshot& mounts) const override
    {
        Target target = inner->resolve(bytes, mounts);
        const QString path = target.url.toLocalFile();
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            ++mainThreadResolutions;
            if (onResolve && path == hookedPath)
                std::exchange(onResolve, nullptr)();
            return target;
        }
        QEventLoop* reached = nullptr;
        {
            QMutexLocker lock(&mutex);
            if (path != gatedPath || !gateReached)
                return target;
            reached = std::exchange(gateReached, nullptr);
        }
        QMetaObject::invokeMethod(reached, &QEventLoop::quit, Qt::QueuedConnection);
        go.acquire();
        return target;
    }
    bool startAccess(const QUrl& url) override
    {
        record(QStringLiteral("start ") + url.toLocalFile());
        return inner->startAccess(url);
    }
    void stopAccess(const QUrl& url) override
    {
        record(QStringLiteral("stop ") + url.toLocalFile());
        inner->stopAccess(url);
    }

    // The scope starts and stops so far, each "start <path>" or "stop <path>".
    QStringList log() const
    {
        QMutexLocker lock(&mutex);
        return entries;
    }
    void clearLog()
    {
        QMutexLocker lock(&mutex);
        entries.clear();
    }
    // Runs hook once, when a bookmark next resolves to path on the main thread.
    void hook(const QString& path, std::function<void()> hook)
    {
        hookedPath = path;
        onResolve = std::move(hook);
    }
    // Holds the next background resolution to path; reached quits once it has got there.
    void arm(const QString& path, QEventLoop* reached)
    {
        QMutexLocker lock(&mutex);
        gatedPath = path;
        gateReached = reached;
    }
    void open() { go.release(); }

    // Bookmarks resolved on the main thread so far.
    mutable int mainThreadResolutions = 0;

private:
    void record(const QString& entry)
    {
        QMutexLocker lock(&mutex);
        entries.append(entry);
    }

    const std::shared_ptr<BookmarkService> inner;
    mutable QMutex mutex;
    QStringList entries;
    QString gatedPath;
    mutable QEventLoop* gateReached = nullptr;
    mutable QSemaphore go;
    QString hookedPath;
    mutable std::function<void()> onResolve;
};

// A card detail over the board fixture's database and folders (with the board there for the tests that
// need it), whose scopes are logged and whose listings can be refused with an errno.
class CardDetailTest : public BoardFixture {
protected:
    // The real file system, where listing a chosen folder fails with an errno; every other call succeeds.
    class RefusedListing final : public FileSystem {
    public:
        QHash<QString, int> refused;

        StatResult status(const QString& path) const override { return real.status(path); }
        StatResult linkStatus(const QString& path) const override { return real.linkStatus(path); }
        QList<DirectoryEntry> list(const QString& path) const override;

    private:
        LinuxFileSystem real;
    };

    void SetUp() override;
    void TearDown() override;

    // The model's file platform: the fixture's, with the logged bookmarks and the refusing listing.
    FilePlatform detailPlatform() const { return FilePlatform {bookmarks, listing, files.trash}; }
    // Replaces the model by a new one, with its notifications counted afresh.
    void makeDetail();
    // The board's side of loadCardDetail, as the panel beside the board hands it over.
    BoardRefresh boardRefresh() const;
    // One load, awaited; true when it was not overtaken.
    bool load(const Card& card) { return await(detail->load(card)); }

    // Replaces the sessions table by one without constraints that holds one session of the card whose
    // source is unknown, so that reading the card's sessions fails; gives the connection for more rows.
    std::shared_ptr<SQLiteConnection> storeUnreadableSession(const Card& card) const;
    static QString unreadableSessionText()
    {
        return QStringLiteral("Row BAD in time_sessions could not be read: unknown source 'robot'");
    }

    QList<ChecklistItem> storedItems(const Card& card) const { return await(database->checklistItems(card.id)); }
    QList<TimeSession> storedSessions(const Card& card) const { return await(database->fetchSessions(card.id)); }
    // Scopes started and not yet stopped, over every user of the fixture's bookmark service.
    qint64 openScopes() const { return files.openScopes(); }
    // Lets the background work of abandoned loads end.
    static void drainBackgroundWork() { QThreadPool::globalInstance()->waitForDone(); }

    std::shared_ptr<RecordingBookmarkService> bookmarks;
    std::shared_ptr<RefusedListing> listing = std::make_shared<RefusedListing>();
    std::unique_ptr<CardDetailModel> detail;
    // Notifications per property name since the model was made (or the map was cleared).
    QMap<QString, int> notified;
};

} // namespace plenko::test
