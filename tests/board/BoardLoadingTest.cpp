/*
 * Checks how a BoardModel load reads a database and the folders its cards point at, what it shows,
 * announces and writes back, and how it behaves when other work gets in between. The tests follow
 * one path: rows and folders are prepared, reload() is awaited, then the model's fields are
 * compared with the stored rows and the change signals or posts are counted. Tests about
 * interleaving hold a load halfway, either in GatedFileSystem while it resolves or by occupying
 * the database executor, change something, and let it go on. For that, the gate must be armed
 * before the load starts and opened before the load is awaited.
 */
#include "board/BoardModel.h"
#include "finder/FinderTagMirror.h"
#include "platform/FinderTagList.h"
#include "platform/LinuxBookmarkService.h"
#include "storage/SQLiteStatement.h"
#include "storage/SecurityScopedBookmark.h"
#include "support/BoardFixture.h"
#include "support/NotificationLog.h"
#include "support/Printers.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QUuid>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>

using namespace plenko;

namespace {

using Availability = CardResolution::Availability;

// The real file system, where a look at one chosen path from a background thread stops until the test
// lets it go on: a load held in the middle of its resolution.
class GatedFileSystem final : public FileSystem {
public:
    StatResult status(const QString& path) const override
    {
        // The gate comes before the real look, so a held look reports the disk as it is after
        // open(), not as it was when the look was asked for.
        wait(path);
        return real.status(path);
    }
    StatResult linkStatus(const QString& path) const override
    {
        wait(path);
        return real.linkStatus(path);
    }
    // Listing a directory passes straight through; only the two status looks can be held.
    QList<DirectoryEntry> list(const QString& path) const override { return real.list(path); }

    // Arms the gate on path; the event loop quits once a background look has reached it.
    void arm(const QString& path, QEventLoop* reached)
    {
        // The main thread arms while background threads may be in wait(), so both gate fields
        // change together under the lock.
        QMutexLocker lock(&mutex);
        gatedPath = path;
        loop = reached;
    }
    // Gives one permit, matching the one look that each arm() can stop. A semaphore keeps the
    // permit, so nothing is lost if open() runs after the quit is posted but before the held
    // thread reaches acquire().
    void open() { go.release(); }

private:
    void wait(const QString& path) const
    {
        // The main thread is the one that later calls open(); if it stopped here itself, nothing
        // could release it.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            return;
        QEventLoop* reached = nullptr;
        {
            // The lock ends with this block, before the thread goes to sleep on the semaphore.
            // Held any longer, it would block the next arm() and every other background look for
            // as long as the gate stays closed.
            QMutexLocker lock(&mutex);
            if (path != gatedPath || !loop)
                return;
            // Clearing the loop disarms the gate in the same locked step, so only the first look
            // at the path stops. Later looks at the same path find a null loop and pass.
            reached = std::exchange(loop, nullptr);
        }
        // The loop belongs to the main thread, so quit() is posted to it. A posted quit also
        // survives arriving before exec() has begun: exec() then handles it and returns, whereas a
        // direct call that early would have no effect.
        QMetaObject::invokeMethod(reached, &QEventLoop::quit, Qt::QueuedConnection);
        go.acquire();
    }

    LinuxFileSystem real;
    mutable QMutex mutex;
    QString gatedPath;
    // Null when the gate is not armed or has already been reached. Mutable because wait() is
    // const, as the overrides calling it are, and still has to disarm.
    mutable QEventLoop* loop = nullptr;
    mutable QSemaphore go;
};

class BoardLoadingTest : public test::BoardFixture {
protected:
    void addChecklistItem(const Card& card, bool done)
    {
        ChecklistItem item;
        item.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        item.cardID = card.id;
        item.bookmark = QByteArrayLiteral("file");
        item.displayName = QStringLiteral("notes.md");
        item.isDone = done;
        // The next order is asked for per card just before the insert, so items appear in the
        // order the test adds them.
        item.sortOrder = test::await(database->nextChecklistSortOrder(card.id));
        test::await(database->insertChecklistItem(item));
    }
    // A board whose background looks at the file system can be held at a chosen path.
    std::shared_ptr<GatedFileSystem> makeGatedBoard()
    {
        auto gated = std::make_shared<GatedFileSystem>();
        BoardPlatform platform = boardPlatform();
        platform.files.files = gated;
        // The bookmark service gets the same gated object as the platform, so that looks made
        // while following a bookmark stop at the gate too.
        platform.files.bookmarks = std::make_shared<LinuxBookmarkService>(gated, files.mounts, files.trash);
        makeBoard(platform);
        return gated;
    }
    // Every read of the tags table fails until restored.
    void breakTags() { inspect()->execute(QStringLiteral("ALTER TABLE tags RENAME TO tags_away")); }
    void restoreTags() { inspect()->execute(QStringLiteral("ALTER TABLE tags_away RENAME TO tags")); }
};

TEST_F(BoardLoadingTest, AnEmptyDatabaseLoadsEmptyAndWritesNothing)
{
    // Gives the load an old message to clear, so the nullopt below is a result and not the
    // starting state.
    model->setErrorMessage(QStringLiteral("An earlier failure"));
    const QByteArray before = fileImage();
    clearPosts();
    QSignalSpy loading(model.get(), &BoardModel::isLoadingChanged);

    reload();

    EXPECT_TRUE(model->cards().isEmpty());
    EXPECT_TRUE(model->resolutions().isEmpty());
    EXPECT_TRUE(model->projects().isEmpty());
    EXPECT_TRUE(model->tags().isEmpty());
    EXPECT_TRUE(model->tagIDsByCard().isEmpty());
    EXPECT_TRUE(model->checklistProgress().isEmpty());
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_FALSE(model->isLoading());
    // Two changes make one load: the flag rises once and falls once.
    EXPECT_EQ(loading.count(), 2);
    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(fileImage(), before);
}

TEST_F(BoardLoadingTest, ALoadAssignsWhatItReadsInThePipelineOrder)
{
    const Project work = addProject(QStringLiteral("Work"));
    const Project admin = addProject(QStringLiteral("admin"));
    const Card first = addCard(QStringLiteral("First"));
    const Card second = addCard(QStringLiteral("Second"), CardStatus::inProgress);
    test::await(database->setProject(work.id, second.id));
    const Tag urgent = test::await(database->findOrCreateTag(QStringLiteral("urgent")));
    test::await(database->attachTag(urgent.id, second.id));
    addChecklistItem(first, true);
    addChecklistItem(first, false);
    model->setSelectedCardID(second.id);
    model->setErrorMessage(QStringLiteral("Left by an edit"));
    // Attached after the selection and the error are set, so the log holds only what the load
    // announces.
    test::NotificationLog log(model.get());

    reload();

    // The order matters to listeners: the rows and their resolutions come first, and the error is
    // cleared only once the reads have succeeded. The selection is absent because its card still
    // exists and it did not change.
    EXPECT_EQ(log.names(),
        (QStringList {QStringLiteral("isLoading"), QStringLiteral("cards"), QStringLiteral("resolutions"),
            QStringLiteral("projects"), QStringLiteral("tags"), QStringLiteral("tagIDsByCard"),
            QStringLiteral("checklistProgress"), QStringLiteral("errorMessage"), QStringLiteral("isLoading")}));
    EXPECT_EQ(model->cards(), test::await(database->fetchCards()));
    ASSERT_EQ(model->cards().size(), 2);
    EXPECT_EQ(model->cards()[1].projectID, work.id);
    // Projects come back sorted without regard to case, not in the order added: by plain byte
    // order "Work" would precede "admin", since W is 0x57 and a is 0x61.
    EXPECT_EQ(model->projects(), (QList<Project> {admin, work}));
    EXPECT_EQ(model->tags(), QList<Tag> {urgent});
    // Cards without tags have no entry at all, and the same holds below for cards without
    // checklist items, so a lookup must expect a missing key.
    EXPECT_EQ(model->tagIDsByCard(), (TagIDsByCard {{second.id, {urgent.id}}}));
    // One item done out of two.
    EXPECT_EQ(model->checklistProgress(), (ChecklistProgressByCard {{first.id, ChecklistProgress {1, 2}}}));
    ASSERT_EQ(model->resolutions().size(), 2);
    const CardResolution resolution = model->resolutions().value(first.id);
    EXPECT_EQ(resolution.availability, Availability::available);
    EXPECT_EQ(resolution.locationURL, urlOf(QStringLiteral("First")));
    EXPECT_EQ(model->selectedCardID(), second.id);
    EXPECT_EQ(model->errorMessage(), std::nullopt);

    // Reading back what it holds notifies nobody but the loading flag.
    log.clear();
    reload();
    EXPECT_EQ(log.names(), (QStringList {QStringLiteral("isLoading"), QStringLiteral("isLoading")}));
}

TEST_F(BoardLoadingTest, LoadsQueuedBackToBackRunOneAfterAnother)
{
    addCard(QStringLiteral("Only"));
    QList<bool> loadingStates;
    QObject::connect(model.get(), &BoardModel::isLoadingChanged, [&] { loadingStates.append(model->isLoading()); });

    QCoro::Task<> firstLoad = model->reload();
    QCoro::Task<> secondLoad = model->reload();
    // A QCoro task runs at once up to its first suspension, so the first load has raised the flag
    // before anything is awaited. The second adds no entry because it is still waiting its turn.
    EXPECT_EQ(loadingStates, QList<bool> {true});
    test::await(std::move(firstLoad));
    // The first caller returns after its own load; the second has not ended yet.
    EXPECT_EQ(loadingStates.count(false), 1);
    test::await(std::move(secondLoad));
    // The flag falls between the loads. Had they overlapped or been merged, the sequence would be
    // shorter or in another order.
    EXPECT_EQ(loadingStates, (QList<bool> {true, false, true, false}));
    EXPECT_EQ(model->cards().size(), 1);
}

TEST_F(BoardLoadingTest, AFailedReadKeepsTheLaterFieldsOfThePreviousLoad)
{
    const Card kept = addCard(QStringLiteral("Kept"));
    const Tag tag = test::await(database->findOrCreateTag(QStringLiteral("tag")));
    test::await(database->attachTag(tag.id, kept.id));
    addChecklistItem(kept, false);
    // This load sets the previous state; what is added after it tells fresh fields from kept ones.
    reload();
    model->setSelectedCardID(kept.id);

    const Card added = addCard(QStringLiteral("Added"));
    const Project project = addProject(QStringLiteral("New"));
    test::await(database->attachTag(tag.id, added.id));
    addChecklistItem(added, true);
    // The tags are read after the cards and projects, so breaking this table cuts the load in the
    // middle: cards, resolutions and projects are new, the rest stays old.
    breakTags();

    reload();

    EXPECT_EQ(model->cards().size(), 2);
    EXPECT_EQ(model->resolutions().size(), 2);
    EXPECT_EQ(model->projects(), QList<Project> {project});
    EXPECT_EQ(model->tags(), QList<Tag> {tag});
    EXPECT_EQ(model->tagIDsByCard(), (TagIDsByCard {{kept.id, {tag.id}}}));
    // The checklist tables are intact, yet the item of the added card is not shown: a failed read
    // also keeps the fields that come after it in the order from changing.
    EXPECT_EQ(model->checklistProgress(), (ChecklistProgressByCard {{kept.id, ChecklistProgress {0, 1}}}));
    ASSERT_TRUE(model->errorMessage());
    EXPECT_TRUE(model->errorMessage()->startsWith(QStringLiteral("SQLite error 1 (no such table: tags) while ")))
        << model->errorMessage()->toStdString();
    EXPECT_FALSE(model->isLoading());
    // A selected card that still exists stays selected after a failure past the first read.
    EXPECT_EQ(model->selectedCardID(), kept.id);

    restoreTags();
    reload();
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    // With the table back, both cards' items are counted, which shows that the failure left
    // nothing behind that stops a later load.
    EXPECT_EQ(model->checklistProgress().size(), 2);
}

TEST_F(BoardLoadingTest, AFailedFirstReadChangesNothingButTheErrorText)
{
    addCard(QStringLiteral("Card"));
    reload();
    const QList<Card> before = model->cards();
    const ResolutionsByCard resolutionsBefore = model->resolutions();
    // The cards are the load's first read, so this failure comes before any field has been
    // assigned.
    inspect()->execute(QStringLiteral("ALTER TABLE cards RENAME TO cards_away"));

    reload();

    EXPECT_EQ(model->cards(), before);
    EXPECT_EQ(model->resolutions(), resolutionsBefore);
    ASSERT_TRUE(model->errorMessage());
    EXPECT_TRUE(model->errorMessage()->contains(QStringLiteral("no such table: cards")));
    EXPECT_FALSE(model->isLoading());
}

TEST_F(BoardLoadingTest, AFailedWriteBackLeavesTheStoredCardsAndShowsTheFreshReads)
{
    const Card card = addCard(QStringLiteral("Before"));
    // The bookmark still finds the folder under its new name, which gives the load a new name and
    // path to write back.
    QDir().rename(folderOf(QStringLiteral("Before")), folderOf(QStringLiteral("After")));
    // The trigger aborts each update of a card row but lets reads through, so only the write-back
    // fails.
    inspect()->execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON cards BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    const QString project = addProject(QStringLiteral("Read")).id;
    clearPosts();

    reload();

    ASSERT_TRUE(model->errorMessage());
    EXPECT_TRUE(model->errorMessage()->contains(QStringLiteral("refused by the test")));
    // Unlike a failed read, a failed write-back does not stop the load: the projects read after it
    // are still shown.
    EXPECT_EQ(model->projects().value(0).id, project);
    // The resolution tells what was found on disk, so it says "After" even though the stored and
    // the shown card both still say "Before".
    EXPECT_EQ(model->resolutions().value(card.id).displayName, QStringLiteral("After"));
    EXPECT_EQ(stored(card.id), card);
    EXPECT_EQ(model->cards(), QList<Card> {card});
    // A post announces a stored change, and the aborted write stored none.
    EXPECT_EQ(postCount(), 0);
}

TEST_F(BoardLoadingTest, ASelectionWhoseCardWasDeletedIsDropped)
{
    const Card gone = addCard(QStringLiteral("Gone"));
    const Card staying = addCard(QStringLiteral("Staying"));
    reload();

    model->setSelectedCardID(staying.id);
    reload();
    EXPECT_EQ(model->selectedCardID(), staying.id);

    model->setSelectedCardID(gone.id);
    // Deleted through the database and not through the model, so the model can only learn of it
    // from the next load.
    test::await(database->deleteCard(gone.id));
    reload();
    EXPECT_EQ(model->selectedCardID(), std::nullopt);
}

TEST_F(BoardLoadingTest, AMovedFolderIsWrittenBackOnceAndReadBack)
{
    const Card card = addCard(QStringLiteral("Draft"));
    const Card missing = addCard(QStringLiteral("Deleted"));
    QDir().rename(folderOf(QStringLiteral("Draft")), folderOf(QStringLiteral("Final")));
    QDir(folderOf(QStringLiteral("Deleted"))).removeRecursively();
    // Clears the posts of the set-up, so that the count below belongs to the load alone.
    clearPosts();

    reload();

    const CardResolution resolution = model->resolutions().value(card.id);
    ASSERT_TRUE(resolution.refreshedBookmark);
    EXPECT_EQ(resolution.displayName, QStringLiteral("Final"));
    const std::optional<Card> written = stored(card.id);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->bookmark, *resolution.refreshedBookmark);
    EXPECT_EQ(written->displayPath, folderOf(QStringLiteral("Final")));
    // The load reads the cards again after writing back, so the shown card already has the new
    // path and bookmark within the same load.
    EXPECT_EQ(model->cards().value(0), *written);
    EXPECT_TRUE(model->cards().value(1).isMissing);
    EXPECT_EQ(model->resolutions().value(missing.id).availability, Availability::missing);
    // Two rows changed, one moved and one missing, but they are written and announced together.
    EXPECT_EQ(postCount(), 1);

    // The resolutions stay those of the first read; the next load finds nothing to write.
    clearPosts();
    reload();
    EXPECT_EQ(postCount(), 0);
    // The stored bookmark now matches the folder, so this resolution has nothing to refresh and
    // the write-back does not repeat on every load.
    EXPECT_FALSE(model->resolutions().value(card.id).refreshedBookmark);
}

// A board of several chunks loaded again and again shows what is stored and what its folders are now: a load
// that finds it as shown changes and announces nothing, one after changes shows them, and a row that can no
// longer be read fails the load and leaves the board as shown.
TEST_F(BoardLoadingTest, ABoardLoadedAgainAndAgainShowsWhatIsStoredAndFoundNow)
{
    // Two full chunks and a rest of three, so chunk borders and a short last chunk are both
    // covered. The indices used below go up to 400, which needs cardsPerChunk to be at least 199:
    // 2 * 199 + 3 = 401 cards.
    QList<Card> added;
    for (qsizetype i = 0; i < 2 * CardResolution::cardsPerChunk + 3; ++i)
        added.append(addCard(QStringLiteral("Folder %1").arg(i), allCases<CardStatus>()[i % 4]));
    const auto expectAsStoredAndFound = [&](const QList<Card>& firstRead) {
        EXPECT_EQ(model->cards(), test::await(database->fetchCards()));
        // Resolved from the rows as they were before the load wrote anything back. Rows fetched
        // afterwards already hold refreshed bookmarks and would give different resolutions for
        // moved folders.
        EXPECT_EQ(model->resolutions(), CardResolution::resolveAll(files.platform(), firstRead));
        EXPECT_EQ(model->errorMessage(), std::nullopt);
    };
    reload();
    expectAsStoredAndFound(added);

    const QSignalSpy cardsChanged(model.get(), &BoardModel::cardsChanged);
    const QSignalSpy resolutionsChanged(model.get(), &BoardModel::resolutionsChanged);
    const QList<Card> shown = model->cards();
    const ResolutionsByCard shownResolutions = model->resolutions();
    clearPosts();
    reload();
    // Stronger than equality: the list still shares its data with the copy taken before, so the
    // load did not put an equal new list in its place.
    EXPECT_TRUE(model->cards().isSharedWith(shown));
    EXPECT_TRUE(model->resolutions().isSharedWith(shownResolutions));
    EXPECT_EQ(cardsChanged.count(), 0);
    EXPECT_EQ(resolutionsChanged.count(), 0);
    EXPECT_EQ(postCount(), 0);

    inspect()->execute(QStringLiteral("UPDATE cards SET title = 'Titled' WHERE id = '%1'").arg(added[10].id));
    inspect()->execute(
        QStringLiteral("UPDATE cards SET status = 'complete', sort_order = -1 WHERE id = '%1'").arg(added[200].id));
    ASSERT_TRUE(QDir().rename(added[300].displayPath, added[300].displayPath + QStringLiteral(" renamed")));
    ASSERT_TRUE(QDir(added[400].displayPath).removeRecursively());
    // Fetched after the edits and before the load, because the load will itself rewrite the rows
    // of folders 300 and 400.
    const QList<Card> firstRead = test::await(database->fetchCards());
    reload();
    expectAsStoredAndFound(firstRead);
    EXPECT_EQ(current(QStringLiteral("Folder 10")).title, QStringLiteral("Titled"));
    EXPECT_EQ(model->cards().first().id, added[200].id);
    EXPECT_EQ(model->resolutions().value(added[300].id).displayName, QStringLiteral("Folder 300 renamed"));
    EXPECT_TRUE(stored(added[400].id)->isMissing);
    // The cards may be assigned twice in one load, once from the first read and once after the
    // write-back, so only a lower bound is fixed. Resolutions come from the first read alone and
    // change once.
    EXPECT_GE(cardsChanged.count(), 1);
    EXPECT_EQ(resolutionsChanged.count(), 1);
    EXPECT_EQ(postCount(), 1) << "one write-back";

    const QList<Card> before = model->cards();
    // The table's check would refuse an unknown status, so it is switched off for this one update
    // and back on at once, on the same connection.
    inspect()->execute(QStringLiteral("PRAGMA ignore_check_constraints = ON; UPDATE cards SET status = 'archived'"
                                      " WHERE id = '%1'; PRAGMA ignore_check_constraints = OFF")
                           .arg(added[250].id));
    reload();
    // One unreadable row fails the whole read; the load does not show the board with that card
    // left out.
    EXPECT_EQ(model->cards(), before);
    EXPECT_EQ(model->errorMessage(),
        QStringLiteral("Row %1 in cards could not be read: unknown status 'archived'").arg(added[250].id));
    inspect()->execute(QStringLiteral("UPDATE cards SET status = 'waiting' WHERE id = '%1'").arg(added[250].id));
    const QList<Card> restored = test::await(database->fetchCards());
    reload();
    expectAsStoredAndFound(restored);
}

TEST_F(BoardLoadingTest, TheTagPassRunsOnlyWhileMirroringIsOn)
{
    const Card card = addCard(QStringLiteral("Tagged"));
    reload();
    EXPECT_EQ(attributes->writeCount(), 0);
    EXPECT_EQ(model->cards().value(0).finderTag, std::nullopt);

    // The setting is stored before the board is built again, so this board has mirroring on from
    // its start, while the one above ran without it.
    groupSuite->setValue(FinderTagMirror::mirrorStatusToFinderTagsKey(), true);
    makeBoard();
    reload();
    const QString wanted = FinderTagMirror::statusTag(CardStatus::notStarted);
    // The third read shows the stored tag.
    EXPECT_EQ(model->cards().value(0).finderTag, wanted);
    // Looks at the folder's own attribute too, since the tag has to be both in the stored row and
    // on the folder.
    const auto value = attributes->value(card.displayPath, finderTagAttributeName);
    ASSERT_TRUE(value);
    EXPECT_EQ(decodeFinderTagList(*value), QStringList {wanted});
}

TEST_F(BoardLoadingTest, AReleasedBoardRunsNoneOfItsQueuedLoads)
{
    addCard(QStringLiteral("Card"));
    // Resolving reads the mounts, so an unchanged count is the sign that no load came that far.
    const int mountReads = files.mounts->reads;
    // The executor is held until the board is gone, so the running load cannot get past its first read.
    QSemaphore hold;
    auto wait = [&hold](SQLiteConnection&) { hold.acquire(); };
    // This job occupies the executor first, so the reads of both loads line up behind it.
    QCoro::Task<> held = database->run(std::move(wait));
    QCoro::Task<> running = model->reload();
    QCoro::Task<> queued = model->reload();
    // The board goes while one load is suspended and another is queued. The semaphore is released
    // only afterwards; released earlier, the first load could finish its read and go on to
    // resolve.
    model.reset();
    hold.release();

    // The job refers to the local semaphore, so it has to end before this function returns.
    // Awaiting the two loads shows that they finish although their board is gone.
    test::await(std::move(held));
    test::await(std::move(running));
    test::await(std::move(queued));
    // Neither got as far as resolving.
    EXPECT_EQ(files.mounts->reads, mountReads);
}

TEST_F(BoardLoadingTest, AnActivationDuringALoadIsDropped)
{
    addCard(QStringLiteral("First"));
    QSignalSpy loading(model.get(), &BoardModel::isLoadingChanged);

    QCoro::Task<> load = model->reload();
    test::await(model->applicationDidBecomeActive());
    test::await(std::move(load));
    // A dropped activation leaves one load, so two changes. Queued as reload() does it, it would
    // have made four.
    EXPECT_EQ(loading.count(), 2);

    // Idle, an activation loads and sees what changed meanwhile.
    addCard(QStringLiteral("Second"));
    test::await(model->applicationDidBecomeActive());
    EXPECT_EQ(loading.count(), 4);
    EXPECT_EQ(model->cards().size(), 2);
}

// A card relinked while a load is held after resolving it keeps its new folder: the older resolution
// is not written over it.
TEST_F(BoardLoadingTest, ARelinkDuringALoadSurvivesItsWriteBack)
{
    const Card relinked = addCard(QStringLiteral("Old"));
    addCard(QStringLiteral("Later"));
    // Renaming the folder makes a write-back due for this card, which is the write that could undo
    // the relink.
    QDir().rename(folderOf(QStringLiteral("Old")), folderOf(QStringLiteral("Renamed")));
    const QString newFolder = dir.makeFolder(QStringLiteral("folders/New"));

    auto gated = std::make_shared<GatedFileSystem>();
    BoardPlatform platform = boardPlatform();
    platform.files.files = gated;
    platform.files.bookmarks = std::make_shared<LinuxBookmarkService>(gated, files.mounts, files.trash);
    makeBoard(platform);
    QEventLoop reached;
    // The gate is on the second card's folder, so the load stops when the first card has already
    // been resolved to "Renamed".
    gated->arm(folderOf(QStringLiteral("Later")), &reached);

    QCoro::Task<> load = model->reload();
    reached.exec();
    // The main thread is free while the load resolves.
    const QByteArray bookmark = SecurityScopedBookmark::create(platform.files, QUrl::fromLocalFile(newFolder));
    test::await(database->relinkCard(relinked.id, QUrl::fromLocalFile(newFolder), bookmark));
    gated->open();
    test::await(std::move(load));

    const std::optional<Card> card = stored(relinked.id);
    ASSERT_TRUE(card);
    // The row no longer holds the bookmark that was resolved, so the load leaves it alone. Written
    // blindly, "Renamed" would have replaced the new folder here.
    EXPECT_EQ(card->displayPath, newFolder);
    EXPECT_EQ(card->bookmark, bookmark);
    // The resolution of the old bookmark had found the renamed folder.
    EXPECT_EQ(model->resolutions().value(relinked.id).displayName, QStringLiteral("Renamed"));
    EXPECT_EQ(model->cards().value(0).displayPath, newFolder);
}

// The load's later reads serve its first read's rows only while nothing has written: a row changed while the
// load resolves, by another process or through the board's own connection, is compared as stored then, and
// shown as stored then.
TEST_F(BoardLoadingTest, ARowChangedDuringALoadIsSeenByItsLaterReads)
{
    const auto change = [](SQLiteConnection& connection, const QString& cardID) {
        SQLiteStatement update(
            connection, QStringLiteral("UPDATE cards SET display_name = ?, priority = ? WHERE id = ?"));
        update.bind({SQLiteValue::text(QStringLiteral("Elsewhere")), SQLiteValue::text(rawValue(Priority::now)),
            SQLiteValue::text(cardID)});
        update.step();
    };
    const std::shared_ptr<GatedFileSystem> gated = makeGatedBoard();
    for (const bool byAnotherConnection : {true, false}) {
        SCOPED_TRACE(byAnotherConnection ? "another connection" : "the board's own connection");
        // Each round has its own folder name, so its gate cannot be reached by a look at the card
        // left from the other round.
        const QString name = byAnotherConnection ? QStringLiteral("Draft") : QStringLiteral("Notes");
        const Card card = addCard(name);
        QEventLoop reached;
        gated->arm(folderOf(name), &reached);
        clearPosts();

        QCoro::Task<> load = model->reload();
        reached.exec();
        if (byAnotherConnection) {
            change(*inspect(), card.id);
        } else {
            // The board's connection is used only through jobs on its executor, which is free here
            // because the held load is resolving and not reading.
            auto job = [change, id = card.id](SQLiteConnection& connection) { change(connection, id); };
            test::await(database->run(std::move(job)));
        }
        gated->open();
        test::await(std::move(load));

        // The name that the folder no longer has is written back, and the new priority is read.
        EXPECT_EQ(stored(card.id)->displayName, name);
        EXPECT_EQ(postCount(), 1);
        // Looked up by id, because in the second round the board also holds the card of the first.
        const auto shown = std::find_if(
            model->cards().cbegin(), model->cards().cend(), [&](const Card& each) { return each.id == card.id; });
        ASSERT_NE(shown, model->cards().cend());
        EXPECT_EQ(shown->displayName, name);
        EXPECT_EQ(shown->priority, Priority::now);
        EXPECT_EQ(model->errorMessage(), std::nullopt);
    }
}

// The load's stamp is taken before its first read: a commit by another connection that lands after the stamp,
// while that read is under way and no longer sees it, makes the load's later reads read the rows again.
TEST_F(BoardLoadingTest, ACommitAfterTheStampIsSeenByTheLoadsLaterReads)
{
    const Card card = addCard(QStringLiteral("Card"));
    // With a second card, the callback for the first row comes while the statement still has a row
    // to give, so the commit lands in the middle of the read.
    addCard(QStringLiteral("Second"));
    struct Commit {
        std::shared_ptr<SQLiteConnection> other;
        QString cardID;
        bool done = false;
    } commit {inspect(), card.id};
    // Called on the board's connection for each row a statement gives.
    const auto onRow = +[](unsigned, void* context, void* statement, void*) -> int {
        auto* commit = static_cast<Commit*>(context);
        const QByteArrayView sql(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        // Recognises the read of the cards by how its text begins and commits once, at its first
        // row. If that statement is reworded, nothing matches, and the check of done after the
        // load fails instead of the test passing without a commit.
        if (!commit->done && sql.startsWith("SELECT id, bookmark")) {
            commit->done = true;
            commit->other->execute(
                QStringLiteral("UPDATE cards SET priority = 'now' WHERE id = '%1'").arg(commit->cardID));
        }
        return 0;
    };
    auto trace = [&commit, onRow](SQLiteConnection& connection) {
        sqlite3_trace_v2(connection.handle(), SQLITE_TRACE_ROW, onRow, &commit);
    };
    test::await(database->run(std::move(trace)));

    reload();
    // An empty mask and a null callback end the tracing. This has to happen before the function
    // returns, since the connection holds a pointer to the local commit.
    auto untrace = [](SQLiteConnection& connection) { sqlite3_trace_v2(connection.handle(), 0, nullptr, nullptr); };
    test::await(database->run(std::move(untrace)));

    ASSERT_TRUE(commit.done);
    EXPECT_EQ(model->cards().value(0).priority, Priority::now);
    EXPECT_EQ(model->cards(), test::await(database->fetchCards()));
}

// The first read's cards and resolutions are compared with the shown ones in the background; a field assigned
// on the main thread meanwhile is compared again, so the load still shows and announces what it read.
TEST_F(BoardLoadingTest, AFieldAssignedWhileTheLoadResolvesIsComparedAgain)
{
    const Card card = addCard(QStringLiteral("Only"));
    const std::shared_ptr<GatedFileSystem> gated = makeGatedBoard();
    // This load passes the gate, which is not armed yet, and gives the state that the held load
    // will find equal to its own read.
    reload();
    const QList<Card> loaded = model->cards();
    const ResolutionsByCard resolutions = model->resolutions();
    QSignalSpy cardsChanged(model.get(), &BoardModel::cardsChanged);
    QSignalSpy resolutionsChanged(model.get(), &BoardModel::resolutionsChanged);
    QEventLoop reached;
    gated->arm(folderOf(QStringLiteral("Only")), &reached);

    QCoro::Task<> load = model->reload();
    reached.exec();
    // At this point the held load reads the same rows as the last one. If it relied on a
    // comparison made before this assignment, it would see no difference and the board would stay
    // empty.
    model->setCards({});
    CardResolution unreadable = resolutions.value(card.id);
    unreadable.availability = Availability::unreachable;
    model->replaceResolution(card.id, unreadable);
    gated->open();
    test::await(std::move(load));

    EXPECT_EQ(model->cards(), loaded);
    EXPECT_EQ(model->resolutions(), resolutions);
    // One change from the assignment made during the hold and one from the load putting back what
    // it read; the resolutions count the same way.
    EXPECT_EQ(cardsChanged.count(), 2);
    EXPECT_EQ(resolutionsChanged.count(), 2);
}

} // namespace
