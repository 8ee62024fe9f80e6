/*
 * Runs the card detail model over a database and folders on disk and checks what a load leaves
 * behind: the card, lists and messages it shows, the stored file count and missing flags, and the
 * scopes still open. Most tests prepare a card, await a load and compare the model with the stored
 * rows. Others act in the middle of a load, through the bookmark service's main-thread hook or its
 * background gate, to see that the later change wins. Notifications and posts are counted from the
 * last clearing, so tests clear them after their preparation.
 */
#include "card_detail/CardDetailModel.h"
#include "card_detail/CardDetailLoading.h"

#include "CardDetailFixture.h"
#include "platform/PlatformError.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>

using namespace plenko;

namespace {

class CardDetailModelTest : public test::CardDetailTest {
protected:
    // The entry FolderEntry::contents gives for a name in a card's folder.
    FolderEntry entry(const QString& cardName, const QString& name, bool isDirectory) const
    {
        return {QUrl::fromLocalFile(folderOf(cardName) + u'/' + name), name, isDirectory};
    }
    // The card's row must exist for this; the count inside it stays empty until a load has stored
    // one.
    std::optional<qint64> storedFileCount(const Card& card) const { return stored(card.id).value().lastSeenFileCount; }
    void setStoredFileCount(const Card& card, qint64 count) const
    {
        test::await(database->setLastSeenFileCount(count, card.id));
    }
    // Board loads so far: each notifies twice, on starting and on ending.
    static qsizetype boardLoads(const QSignalSpy& loading) { return loading.count() / 2; }
};

TEST_F(CardDetailModelTest, ALoadShowsTheStoredRowTheFolderTheChecklistAndTheSessions)
{
    const Card card = addCard(QStringLiteral("Alpha"));
    writeFile(QStringLiteral("Alpha"), QStringLiteral("b.txt"));
    writeFile(QStringLiteral("Alpha"), QStringLiteral("A.txt"));
    writeFile(QStringLiteral("Alpha"), QStringLiteral(".hidden"));
    writeFile(QStringLiteral("Alpha"), QStringLiteral("Sub/inner.txt"));
    // The items are added against their sort order and the sessions oldest first, so the lists
    // expected below show the model's own ordering: items by sort order, sessions with the newest
    // first.
    const ChecklistItem second = addItem(card, QStringLiteral("A.txt"), 1);
    const ChecklistItem first = addItem(card, QStringLiteral("b.txt"), 0);
    const TimeSession older = addSession(card, 100, 200);
    const TimeSession newer = addSession(card, 300, 400);
    const QUrl previewed = QUrl::fromLocalFile(QStringLiteral("/somewhere/else.txt"));
    detail->setSelectedItemID(first.id);
    detail->setPreviewURL(previewed);
    clearPosts();
    notified.clear();

    // The caller's copy is older than the row.
    Card shown = card;
    shown.title = QStringLiteral("An outdated title");
    EXPECT_TRUE(load(shown));

    // The load has stored a file count of 2 by now, yet the shown card still equals the one
    // without a count, because the row was read before that write.
    EXPECT_EQ(detail->card(), card) << "the row as the load read it";
    EXPECT_EQ(detail->card()->title, std::nullopt);
    EXPECT_EQ(detail->folderURL(), urlOf(QStringLiteral("Alpha")));
    EXPECT_EQ(detail->entries(),
        (QList<FolderEntry> {entry(QStringLiteral("Alpha"), QStringLiteral("Sub"), true),
            entry(QStringLiteral("Alpha"), QStringLiteral("A.txt"), false),
            entry(QStringLiteral("Alpha"), QStringLiteral("b.txt"), false)}));
    EXPECT_EQ(detail->items(), (QList<ChecklistItem> {first, second}));
    EXPECT_EQ(detail->sessions(), (QList<TimeSession> {newer, older}));
    EXPECT_EQ(detail->errorMessage(), std::nullopt);
    EXPECT_FALSE(detail->isLoading());
    EXPECT_FALSE(detail->didFindFolderUnreadable());
    EXPECT_EQ(detail->newFileCount(), 0) << "the first opening shows no new files";
    // A load drops the selection but leaves the preview alone, which is why the preview is
    // expected to notify zero times further down.
    EXPECT_EQ(detail->selectedItemID(), std::nullopt);
    EXPECT_EQ(detail->previewURL(), previewed);
    ASSERT_NE(detail->access(), nullptr);
    EXPECT_EQ(detail->access()->url(), urlOf(QStringLiteral("Alpha")));
    EXPECT_EQ(openScopes(), 1);

    // Folders, hidden files and what lies inside subfolders are not counted; the count is stored quietly.
    EXPECT_EQ(storedFileCount(card), 2);
    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(notified.value(QStringLiteral("isLoading")), 2);
    EXPECT_EQ(notified.value(QStringLiteral("newFileCount")), 0);
    EXPECT_EQ(notified.value(QStringLiteral("didFindFolderUnreadable")), 0);
    EXPECT_EQ(notified.value(QStringLiteral("previewURL")), 0);
}

TEST_F(CardDetailModelTest, NewFilesAreCountedAgainstThePreviousLoad)
{
    const Card card = addCard(QStringLiteral("Alpha"));
    writeFile(QStringLiteral("Alpha"), QStringLiteral("one.txt"));
    load(card);
    // With no stored count there is nothing to compare with, so the one file is not reported as
    // new; its count is stored for the next load.
    EXPECT_EQ(detail->newFileCount(), 0);
    EXPECT_EQ(storedFileCount(card), 1);

    for (const char* name : {"two.txt", "three.txt", "four.txt"})
        writeFile(QStringLiteral("Alpha"), QString::fromLatin1(name));
    dir.makeFolder(QStringLiteral("folders/Alpha/New folder"));
    writeFile(QStringLiteral("Alpha"), QStringLiteral(".DS_Store"));
    load(card);
    // Four files now against the stored 1 gives 3. The new subfolder and the hidden .DS_Store add
    // nothing.
    EXPECT_EQ(detail->newFileCount(), 3);
    EXPECT_EQ(storedFileCount(card), 4);

    load(card);
    EXPECT_EQ(detail->newFileCount(), 0) << "opening again at once";

    QFile::remove(folderOf(QStringLiteral("Alpha")) + QStringLiteral("/two.txt"));
    QFile::remove(folderOf(QStringLiteral("Alpha")) + QStringLiteral("/three.txt"));
    // Two files against the stored 4 would give -2; the model shows 0 and stores 2, so the next
    // load compares with the smaller number.
    load(card);
    EXPECT_EQ(detail->newFileCount(), 0) << "fewer files show nothing";
    EXPECT_EQ(storedFileCount(card), 2) << "and the smaller count is kept";
}

TEST_F(CardDetailModelTest, AStoredCountAtTheBottomOfTheRangeCountsEveryFileAsNew)
{
    const Card card = addCard(QStringLiteral("Alpha"));
    writeFile(QStringLiteral("Alpha"), QStringLiteral("one.txt"));
    writeFile(QStringLiteral("Alpha"), QStringLiteral("two.txt"));
    // Two minus the smallest qint64 does not fit in a qint64, so a plain subtraction would
    // overflow. The expected answer is the number of files in the folder, 2.
    setStoredFileCount(card, std::numeric_limits<qint64>::min());
    load(card);
    EXPECT_EQ(detail->newFileCount(), 2);
    EXPECT_EQ(storedFileCount(card), 2);
}

// A folder the card cannot use: no folder, its failure as the message, empty lists, no scope, and
// neither the checklist nor the file count looked at again.
TEST_F(CardDetailModelTest, AnUnusableFolderShowsItsFailureAndHoldsNoScope)
{
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> spoil;
        QString message;
    };
    const QString homeTrash = files.trash.homeTrash();
    const QList<Case> cases = {
        {"in the trash",
            [&](const QString& folder) {
                // A freedesktop.org trash keeps its contents under "files", so moving the folder
                // there is enough for it to be found in the trash. The trash is the one the
                // fixture's platform uses.
                QDir().mkpath(homeTrash + QStringLiteral("/files"));
                ASSERT_TRUE(QDir().rename(folder, homeTrash + QStringLiteral("/files/Trashed")));
            },
            QStringLiteral("This folder is in the Trash.")},
        {"gone", [](const QString& folder) { ASSERT_TRUE(QDir(folder).removeRecursively()); },
            QStringLiteral("The folder is no longer at this location.")},
        {"a file in its place",
            [this](const QString& folder) {
                ASSERT_TRUE(QDir(folder).removeRecursively());
                // The helper takes a path relative to the temporary directory, so the absolute
                // folder path is converted first.
                dir.writeFile(QDir(dir.path()).relativeFilePath(folder));
            },
            QStringLiteral("A file is at this path, not a folder.")},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("Folder") + QString::number(++made);
        const Card card = addCard(name);
        // addItem also puts a.txt into the folder. Together with b.txt that makes two files, and
        // the stored count of 0 makes both of them new for the first load.
        addItem(card, QStringLiteral("a.txt"), 0);
        writeFile(name, QStringLiteral("b.txt"));
        setStoredFileCount(card, 0);
        makeDetail();
        // This load has to succeed, so that the empty values checked after the second load are
        // known to have been cleared and not merely never filled.
        load(card);
        ASSERT_EQ(detail->newFileCount(), 2);
        ASSERT_EQ(detail->entries().size(), 2);
        ASSERT_EQ(openScopes(), 1);

        c.spoil(folderOf(name));
        // The folder itself resolves in the background and the checklist files resolve on the main
        // thread. A count still at 0 after the load therefore shows that the checklist was not
        // checked.
        bookmarks->mainThreadResolutions = 0;
        EXPECT_TRUE(load(card));

        EXPECT_EQ(detail->folderURL(), std::nullopt);
        EXPECT_TRUE(detail->didFindFolderUnreadable());
        EXPECT_EQ(detail->errorMessage(), c.message);
        EXPECT_EQ(detail->entries(), QList<FolderEntry>());
        EXPECT_EQ(detail->newFileCount(), 0);
        EXPECT_EQ(detail->access(), nullptr);
        EXPECT_EQ(openScopes(), 0);
        EXPECT_EQ(detail->items().size(), 1) << "the checklist is still shown";
        // a.txt is no longer there either, but without a usable folder the stored flag is shown as
        // it was.
        EXPECT_FALSE(detail->items().value(0).isMissing) << "but not checked again";
        EXPECT_EQ(bookmarks->mainThreadResolutions, 0);
        EXPECT_EQ(storedFileCount(card), 2) << "the count of the last good load stays";
        EXPECT_FALSE(detail->isLoading());
    }
}

TEST_F(CardDetailModelTest, AFolderThatCannotBeListedShowsTheFolderMessage)
{
    const QString gone = QStringLiteral(
        "“Alpha” is no longer at this location. Use Locate… to point at where it is now — the card keeps its history, "
        "checklist and tracked time.");
    const QString refused = QStringLiteral("Plenko does not currently have permission to read “Alpha”. Use Locate… to "
                                           "choose it again and restore access.");
    const struct {
        int error;
        QString message;
    } cases[] = {
        {ENOENT, gone},
        {EACCES, refused},
        {EPERM, refused},
        {EIO, QStringLiteral("“Alpha” could not be read: ") + PlatformError::fromErrno(EIO).description()},
    };
    const Card card = addCard(QStringLiteral("Alpha"));
    writeFile(QStringLiteral("Alpha"), QStringLiteral("a.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Each round begins with a listing that works, which also clears the failure left by the
        // round before.
        listing->refused.clear();
        load(card);
        ASSERT_FALSE(detail->entries().isEmpty());
        ASSERT_FALSE(detail->didFindFolderUnreadable());
        // The extra file makes the stored count stale on purpose. In the first round 1 is stored
        // while the folder holds a.txt and more-2, so a count written by the refused load would
        // show as 2. The error number keeps the names different from round to round.
        writeFile(QStringLiteral("Alpha"), QStringLiteral("more-") + QString::number(c.error));
        const std::optional<qint64> countBefore = storedFileCount(card);

        listing->refused.insert(folderOf(QStringLiteral("Alpha")), c.error);
        EXPECT_TRUE(load(card));
        EXPECT_EQ(detail->errorMessage(), c.message);
        EXPECT_TRUE(detail->didFindFolderUnreadable());
        EXPECT_EQ(detail->entries(), QList<FolderEntry>());
        EXPECT_EQ(detail->newFileCount(), 0);
        EXPECT_EQ(storedFileCount(card), countBefore);
        // The folder resolved: it is still the one shown, in scope until the next load.
        EXPECT_EQ(detail->folderURL(), urlOf(QStringLiteral("Alpha")));
        EXPECT_EQ(openScopes(), 1);
    }
    // Releasing the model closes the scope that the failed listing had left open.
    detail.reset();
    EXPECT_EQ(openScopes(), 0);
}

TEST_F(CardDetailModelTest, AFailedWriteOfTheFileCountIsReportedLikeAnUnreadableFolder)
{
    const Card card = addCard(QStringLiteral("Alpha"));
    const ChecklistItem item = addItem(card, QStringLiteral("a.txt"), 0);
    // One file goes and another comes, so the listing works and there is a count to write, while
    // the checklist item has something to be flagged for.
    QFile::remove(folderOf(QStringLiteral("Alpha")) + QStringLiteral("/a.txt"));
    writeFile(QStringLiteral("Alpha"), QStringLiteral("b.txt"));
    // The trigger refuses updates of this one column. Reading the row and storing the missing flag
    // still work, so the load fails at the file count and nowhere else.
    inspect()->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF last_seen_file_count ON cards "
                                      "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));

    load(card);
    const QString message = detail->errorMessage().value_or(QString());
    EXPECT_TRUE(message.startsWith(QStringLiteral("“Alpha” could not be read: SQLite error ")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("refused by the test"))) << message.toStdString();
    EXPECT_TRUE(detail->didFindFolderUnreadable());
    EXPECT_EQ(detail->entries(), QList<FolderEntry>());
    EXPECT_EQ(notified.value(QStringLiteral("entries")), 2) << "the listing was shown, then emptied";
    EXPECT_EQ(detail->newFileCount(), 0);
    EXPECT_EQ(storedFileCount(card), std::nullopt);
    // The checklist is checked all the same.
    ASSERT_EQ(detail->items().size(), 1);
    EXPECT_TRUE(detail->items().value(0).isMissing);
    EXPECT_TRUE(storedItems(card).value(0).isMissing);
    EXPECT_EQ(item.id, detail->items().value(0).id);
}

TEST_F(CardDetailModelTest, AFailedReadOfTheSessionsEmptiesBothListsAndTheFolderPartStillRuns)
{
    const Card card = addCard(QStringLiteral("Alpha"));
    addItem(card, QStringLiteral("a.txt"), 0);
    storeUnreadableSession(card);

    load(card);
    // An available folder clears the message of an earlier load, but here the folder part of the
    // same load succeeds and the message about the sessions must still be there afterwards.
    EXPECT_EQ(detail->errorMessage(), unreadableSessionText());
    EXPECT_EQ(detail->items(), QList<ChecklistItem>());
    EXPECT_EQ(notified.value(QStringLiteral("items")), 2) << "the items had already been shown";
    EXPECT_EQ(detail->sessions(), QList<TimeSession>());
    EXPECT_EQ(detail->entries(), (QList<FolderEntry> {entry(QStringLiteral("Alpha"), QStringLiteral("a.txt"), false)}));
    // The one file is a.txt, which addItem created.
    EXPECT_EQ(storedFileCount(card), 1);
    EXPECT_FALSE(detail->didFindFolderUnreadable());
}

// Only nothing at the path makes an item missing. The flags are stored quietly, and cleared again when the
// file is back.
TEST_F(CardDetailModelTest, ChecklistFilesThatHaveGoneAreFlaggedQuietlyAndClearedWhenTheyReturn)
{
    const Card card = addCard(QStringLiteral("Alpha"));
    const QString folder = folderOf(QStringLiteral("Alpha"));
    const ChecklistItem gone = addItem(card, QStringLiteral("gone.txt"), 0);
    const ChecklistItem folderInstead = addItem(card, QStringLiteral("folder.txt"), 1);
    const ChecklistItem renamed = addItem(card, QStringLiteral("renamed.txt"), 2);
    const ChecklistItem present = addItem(card, QStringLiteral("present.txt"), 3);
    ChecklistItem unresolvable;
    unresolvable.id = QStringLiteral("UNRESOLVABLE");
    unresolvable.cardID = card.id;
    // These bytes cannot be resolved to any path, and the item counts as missing just like one
    // whose file is gone.
    unresolvable.bookmark = QByteArrayLiteral("not a bookmark");
    unresolvable.displayName = QStringLiteral("lost.txt");
    unresolvable.sortOrder = 4;
    test::await(database->insertChecklistItem(unresolvable));
    QFile::remove(folder + QStringLiteral("/gone.txt"));
    QFile::remove(folder + QStringLiteral("/folder.txt"));
    // A folder now stands where the file was. Something is at the path, so the item is not
    // flagged.
    dir.makeFolder(QStringLiteral("folders/Alpha/folder.txt"));
    // The bookmark follows the file to its new name, so the item is still present. The stored
    // bookmark is expected to keep its old bytes even so.
    QFile::rename(folder + QStringLiteral("/renamed.txt"), folder + QStringLiteral("/now-called.txt"));
    clearPosts();

    load(card);
    const auto flags = [](const QList<ChecklistItem>& items) {
        QMap<QString, bool> missing;
        for (const ChecklistItem& item : items)
            missing.insert(item.displayName, item.isMissing);
        return missing;
    };
    const QMap<QString, bool> expected {{QStringLiteral("gone.txt"), true}, {QStringLiteral("folder.txt"), false},
        {QStringLiteral("renamed.txt"), false}, {QStringLiteral("present.txt"), false},
        {QStringLiteral("lost.txt"), true}};
    EXPECT_EQ(flags(detail->items()), expected);
    // The flags must be the same in the model and in the database, since the model changes its own
    // list as well as the rows.
    EXPECT_EQ(detail->items(), storedItems(card));
    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(storedItems(card).value(2).bookmark, renamed.bookmark) << "a refreshed bookmark is not kept";
    EXPECT_EQ(openScopes(), 1) << "only the folder's scope is left";

    // This is a new file under the old name, and that is enough to clear the flag.
    writeFile(QStringLiteral("Alpha"), QStringLiteral("gone.txt"));
    load(card);
    EXPECT_FALSE(detail->items().value(0).isMissing);
    EXPECT_FALSE(storedItems(card).value(0).isMissing);
    EXPECT_EQ(detail->items().value(0).id, gone.id);
    EXPECT_EQ(postCount(), 0);
    Q_UNUSED(folderInstead);
    Q_UNUSED(present);
}

// A tick and a removal that land while the check waits on the database stay: the check writes only the
// flags it found into the list as it is by then.
TEST_F(CardDetailModelTest, TheMissingCheckKeepsATickAndARemovalMadeWhileItRuns)
{
    const Card card = addCard(QStringLiteral("Alpha"));
    const QString folder = folderOf(QStringLiteral("Alpha"));
    const ChecklistItem first = addItem(card, QStringLiteral("first.txt"), 0);
    const ChecklistItem removed = addItem(card, QStringLiteral("removed.txt"), 1);
    const ChecklistItem ticked = addItem(card, QStringLiteral("ticked.txt"), 2);
    const ChecklistItem last = addItem(card, QStringLiteral("last.txt"), 3);
    // All four files are present for this load, so the flags expected at the end can come only
    // from the second load's check.
    load(card);
    QFile::remove(folder + QStringLiteral("/first.txt"));
    QFile::remove(folder + QStringLiteral("/last.txt"));

    std::optional<QCoro::Task<>> tick;
    std::optional<QCoro::Task<>> removal;
    // first.txt resolves on the main thread during the check, so the hook runs in the middle of
    // it. QCoro tasks start at once, so both changes are under way before the check goes on. The
    // optionals keep the tasks alive until they are awaited after the load.
    bookmarks->hook(folder + QStringLiteral("/first.txt"), [&] {
        tick.emplace(detail->toggleDone(ticked));
        removal.emplace(detail->removeFromChecklist(removed));
    });
    EXPECT_TRUE(load(card));
    ASSERT_TRUE(tick && removal);
    test::await(std::move(*tick));
    test::await(std::move(*removal));

    ChecklistItem firstMissing = first;
    firstMissing.isMissing = true;
    ChecklistItem tickedDone = ticked;
    tickedDone.isDone = true;
    ChecklistItem lastMissing = last;
    lastMissing.isMissing = true;
    // The two files taken away are flagged, the tick stays and the removed item does not return.
    // Writing back the list as it was when the check began would undo the tick and bring
    // removed.txt back.
    const QList<ChecklistItem> expected {firstMissing, tickedDone, lastMissing};
    EXPECT_EQ(storedItems(card), expected);
    EXPECT_EQ(detail->items(), expected);
}

TEST_F(CardDetailModelTest, ACardWhoseRowIsGoneIsShownAsGiven)
{
    Card card = addCard(QStringLiteral("Alpha"));
    test::await(database->deleteCard(card.id));
    // The title differs from the deleted row's, so the comparison shows that the model took the
    // card it was handed.
    card.title = QStringLiteral("As the board had it");

    EXPECT_TRUE(load(card));
    EXPECT_EQ(detail->card(), card);
    EXPECT_EQ(detail->errorMessage(), std::nullopt);
    EXPECT_EQ(detail->folderURL(), urlOf(QStringLiteral("Alpha")));
}

TEST_F(CardDetailModelTest, AnAvailableFolderClearsTheMessageOfAnEarlierLoad)
{
    const Card good = addCard(QStringLiteral("Good"));
    const Card lost = addCard(QStringLiteral("Lost"));
    QDir(folderOf(QStringLiteral("Lost"))).removeRecursively();
    load(lost);
    ASSERT_TRUE(detail->errorMessage());

    load(good);
    EXPECT_EQ(detail->errorMessage(), std::nullopt);
    EXPECT_FALSE(detail->didFindFolderUnreadable());
}

TEST_F(CardDetailModelTest, AReloadOfAnUnchangedCardNotifiesOnlyLoadingAndTheSelection)
{
    const Card card = addCard(QStringLiteral("Alpha"));
    const ChecklistItem item = addItem(card, QStringLiteral("a.txt"), 0);
    addSession(card, 100, 200);
    // The first load reads a row without a file count and then stores 1. The second reads the row
    // with that count, which changes the shown card once more. From the third load on nothing
    // differs.
    load(card);
    load(card); // now with the stored file count in the row
    detail->setSelectedItemID(item.id);
    notified.clear();
    bookmarks->clearLog();

    load(card);
    // Loading notifies on starting and on ending, and the selection once when it is dropped. Any
    // other name in the map would mean a notification for a value that did not change.
    EXPECT_EQ(notified, (QMap<QString, int> {{QStringLiteral("isLoading"), 2}, {QStringLiteral("selectedItemID"), 1}}));
    // The folder's new scope opened before the old one closed (the resolution's own scope came first).
    const QString folder = folderOf(QStringLiteral("Alpha"));
    QStringList log = bookmarks->log();
    // Scopes of checklist files lie below the folder and are logged too. Requiring a space before
    // the folder's path keeps just the entries for the folder itself.
    log.removeIf([&](const QString& entry) { return !entry.endsWith(u' ' + folder); });
    // The first pair belongs to the resolution. Then the new scope starts and the old one stops;
    // closing the old one first would give start, stop, stop, start.
    const QStringList expected {QStringLiteral("start ") + folder, QStringLiteral("stop ") + folder,
        QStringLiteral("start ") + folder, QStringLiteral("stop ") + folder};
    EXPECT_EQ(log.join(u'\n'), expected.join(u'\n'));
    EXPECT_EQ(openScopes(), 1);
}

TEST_F(CardDetailModelTest, EveryScopeItOpensIsClosedOnce)
{
    const Card alpha = addCard(QStringLiteral("Alpha"));
    const Card beta = addCard(QStringLiteral("Beta"));
    const Card lost = addCard(QStringLiteral("Lost"));
    QDir(folderOf(QStringLiteral("Lost"))).removeRecursively();

    load(alpha);
    EXPECT_EQ(openScopes(), 1);
    load(beta);
    EXPECT_EQ(openScopes(), 1);
    EXPECT_EQ(detail->access()->url(), urlOf(QStringLiteral("Beta")));
    load(lost);
    EXPECT_EQ(openScopes(), 0);
    load(alpha);
    EXPECT_EQ(openScopes(), 1);
    detail.reset();
    EXPECT_EQ(openScopes(), 0);

    // Every start the model made was stopped once, on the same folder.
    QMap<QString, int> balance;
    for (const QString& entry : bookmarks->log()) {
        // Everything after the first space is the path, so a path with spaces in it stays whole.
        const QString path = entry.section(u' ', 1);
        balance[path] += entry.startsWith(QStringLiteral("start ")) ? 1 : -1;
        // A balance below zero would mean a stop that came before its start, which the totals at
        // the end could hide.
        EXPECT_GE(balance[path], 0) << entry.toStdString();
    }
    for (auto it = balance.cbegin(); it != balance.cend(); ++it)
        EXPECT_EQ(it.value(), 0) << it.key().toStdString();
}

TEST_F(CardDetailModelTest, ALoadOvertakenByALoadOfAnotherCardLeavesTheLaterCardShown)
{
    const Card alpha = addCard(QStringLiteral("Alpha"));
    const Card beta = addCard(QStringLiteral("Beta"));
    addItem(alpha, QStringLiteral("alpha.txt"), 0);
    const ChecklistItem betaItem = addItem(beta, QStringLiteral("beta.txt"), 0);
    addSession(alpha, 100, 200);
    const TimeSession betaSession = addSession(beta, 300, 400);
    QDir(folderOf(QStringLiteral("Alpha"))).removeRecursively(); // its results would differ in every field

    QEventLoop reached;
    bookmarks->arm(folderOf(QStringLiteral("Alpha")), &reached);
    QCoro::Task<bool> first = detail->load(alpha);
    // Returns once the background resolution of Alpha is held at the gate. The whole load of Beta
    // then runs while the first load is still waiting.
    reached.exec();
    EXPECT_TRUE(load(beta));
    // The gate must open before the first load is awaited, or that load could not end. It returns
    // false because Beta's load overtook it.
    bookmarks->open();
    EXPECT_FALSE(test::await(std::move(first)));

    EXPECT_EQ(detail->card().value_or(Card()).id, beta.id);
    EXPECT_EQ(detail->folderURL(), urlOf(QStringLiteral("Beta")));
    EXPECT_EQ(detail->items(), QList<ChecklistItem> {betaItem});
    EXPECT_EQ(detail->sessions(), QList<TimeSession> {betaSession});
    EXPECT_EQ(
        detail->entries(), (QList<FolderEntry> {entry(QStringLiteral("Beta"), QStringLiteral("beta.txt"), false)}));
    EXPECT_EQ(detail->errorMessage(), std::nullopt);
    EXPECT_FALSE(detail->didFindFolderUnreadable());
    EXPECT_FALSE(detail->isLoading());
    ASSERT_NE(detail->access(), nullptr);
    EXPECT_EQ(detail->access()->url(), urlOf(QStringLiteral("Beta")));
    EXPECT_EQ(openScopes(), 1);
    EXPECT_EQ(storedFileCount(alpha), std::nullopt);
}

TEST_F(CardDetailModelTest, AModelReleasedDuringALoadEndsItQuietly)
{
    const Card card = addCard(QStringLiteral("Alpha"));
    addItem(card, QStringLiteral("a.txt"), 0);

    // While the folder resolves in the background.
    QEventLoop reached;
    bookmarks->arm(folderOf(QStringLiteral("Alpha")), &reached);
    QCoro::Task<bool> resolving = detail->load(card);
    reached.exec();
    // The model is deleted while its load is still held in the background. The task outlives it
    // and has to end with false without touching the deleted model.
    detail.reset();
    bookmarks->open();
    EXPECT_FALSE(test::await(std::move(resolving)));

    // While it waits on the database.
    makeDetail();
    QCoro::Task<bool> reading = detail->load(card);
    // No event loop runs between the start of the load and this line, so the load is still at its
    // first wait when the model goes.
    detail.reset();
    EXPECT_FALSE(test::await(std::move(reading)));

    // Work begun by the abandoned loads may still hold a scope, so the open ones are counted after
    // the pool is idle.
    drainBackgroundWork();
    EXPECT_EQ(openScopes(), 0);
    EXPECT_EQ(storedFileCount(card), std::nullopt);
}

TEST_F(CardDetailModelTest, FolderMessagesNameTheFolder)
{
    // The trailing slash must not leave the name empty: the message is expected to show the last
    // folder, with its space decoded.
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/home/ana/Work/launch 2026/"));
    const std::exception_ptr other = std::make_exception_ptr(PlatformError(0, QStringLiteral("It broke.")));
    EXPECT_EQ(CardDetailModel::folderErrorMessage(other, folder),
        QStringLiteral("“launch 2026” could not be read: It broke."));
}

// The board reloads once when the detail finds a folder unreadable that the board still holds as available.
TEST_F(CardDetailModelTest, DetailLoadingReloadsTheBoardOnlyForAFolderItStillHoldsAvailable)
{
    const Card good = addCard(QStringLiteral("Good"));
    const Card lost = addCard(QStringLiteral("Lost"));
    const Card neverLoaded = addCard(QStringLiteral("Unknown"));
    // The board has to resolve all three folders while they still exist. The spy is made
    // afterwards, so this load is not among those counted.
    reload();
    QSignalSpy loading(model.get(), &BoardModel::isLoadingChanged);
    QDir(folderOf(QStringLiteral("Lost"))).removeRecursively();

    test::await(loadCardDetail(detail.get(), boardRefresh(), good));
    EXPECT_EQ(boardLoads(loading), 0) << "an available folder";

    // The detail finds the folder gone while the board still holds a resolution for it, so the
    // board reloads once: two notifications, counted as one load.
    test::await(loadCardDetail(detail.get(), boardRefresh(), lost));
    EXPECT_EQ(boardLoads(loading), 1);
    EXPECT_EQ(model->resolution(lost), std::nullopt) << "the board now knows";

    test::await(loadCardDetail(detail.get(), boardRefresh(), lost));
    EXPECT_EQ(boardLoads(loading), 1) << "the board holds it as missing already";

    // A card the board holds no resolution for.
    QDir(folderOf(QStringLiteral("Unknown"))).removeRecursively();
    // With no resolutions the board does not claim that the folder is available. The detail finds
    // it unreadable, yet the count of board loads stays at 1.
    model->setResolutions({});
    test::await(loadCardDetail(detail.get(), boardRefresh(), neverLoaded));
    EXPECT_EQ(boardLoads(loading), 1);
    EXPECT_TRUE(detail->didFindFolderUnreadable());
}

} // namespace
