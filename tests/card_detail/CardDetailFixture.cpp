/*
 * Sets up the card detail model over the board fixture and takes it down again without leaving
 * background work running. SetUp wraps the fixture's bookmark service in the logging one before
 * makeDetail, because the model's platform is built from it. makeDetail counts the model's change
 * signals by name in one map that the tests read. The other functions supply the board's
 * callbacks, a listing that fails on request and a session row that cannot be read.
 */
#include "CardDetailFixture.h"

#include "platform/PlatformError.h"
#include "support/StoredRows.h"

namespace plenko::test {

namespace {

// The pointer is taken by value so that it lives in the coroutine's own frame; with the board gone
// the task ends without doing anything.
QCoro::Task<> reloadBoard(QPointer<BoardModel> board)
{
    if (board)
        co_await board->reload();
}

} // namespace

BoardRefresh CardDetailTest::boardRefresh() const
{
    const QPointer<BoardModel> board = model.get();
    return BoardRefresh {[board](const Card& card) { return board && board->resolution(card).has_value(); },
        [board] { return reloadBoard(board); }};
}

QList<DirectoryEntry> CardDetailTest::RefusedListing::list(const QString& path) const
{
    if (const auto it = refused.constFind(path); it != refused.constEnd())
        throw PlatformError::fromErrno(*it);
    return real.list(path);
}

void CardDetailTest::SetUp()
{
    BoardFixture::SetUp();
    bookmarks = std::make_shared<RecordingBookmarkService>(files.bookmarks);
    makeDetail();
}

void CardDetailTest::TearDown()
{
    // A gate a failed test left closed would hold the pool for ever.
    bookmarks->open();
    // Waiting comes after opening the gate, as a held resolution would otherwise keep waitForDone
    // from returning.
    drainBackgroundWork();
    detail.reset();
    BoardFixture::TearDown();
}

void CardDetailTest::makeDetail()
{
    // The old model goes first, so its folder scope is closed before a new model exists and its
    // signals cannot reach the cleared map.
    detail.reset();
    detail = std::make_unique<CardDetailModel>(services(), detailPlatform(), workspace);
    notified.clear();
    CardDetailModel* m = detail.get();
    const auto count = [this](const char* name) { return [this, name] { ++notified[QString::fromLatin1(name)]; }; };
    QObject::connect(m, &CardDetailModel::cardChanged, count("card"));
    QObject::connect(m, &CardDetailModel::folderURLChanged, count("folderURL"));
    QObject::connect(m, &CardDetailModel::entriesChanged, count("entries"));
    QObject::connect(m, &CardDetailModel::itemsChanged, count("items"));
    QObject::connect(m, &CardDetailModel::errorMessageChanged, count("errorMessage"));
    QObject::connect(m, &CardDetailModel::isLoadingChanged, count("isLoading"));
    QObject::connect(m, &CardDetailModel::newFileCountChanged, count("newFileCount"));
    QObject::connect(m, &CardDetailModel::sessionsChanged, count("sessions"));
    QObject::connect(m, &CardDetailModel::selectedItemIDChanged, count("selectedItemID"));
    QObject::connect(m, &CardDetailModel::previewURLChanged, count("previewURL"));
    QObject::connect(m, &CardDetailModel::didFindFolderUnreadableChanged, count("didFindFolderUnreadable"));
}

std::shared_ptr<SQLiteConnection> CardDetailTest::storeUnreadableSession(const Card& card) const
{
    auto connection = inspect();
    relaxTable(*connection, QStringLiteral("time_sessions"),
        QStringLiteral("id TEXT, card_id TEXT, started_at INTEGER, ended_at INTEGER, source TEXT, "
                       "confidence REAL, note TEXT, target_seconds INTEGER, mood TEXT"));
    connection->execute(
        QStringLiteral("INSERT INTO time_sessions VALUES ('BAD', '%1', 5, 6, 'robot', 1.0, NULL, NULL, NULL)")
            .arg(card.id));
    return connection;
}

} // namespace plenko::test
