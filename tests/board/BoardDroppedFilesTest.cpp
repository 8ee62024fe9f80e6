/*
 * Runs queued file drops through the model and checks the outcome: a card for the folder chosen in
 * the panel, its checklist items and the error message left at the end. A test creates real files,
 * queues drops with setPendingFileDrops, scripts the panel with one answer per drop and then calls
 * resolve. Queue and answers must be ready before that call, since the panel is asked during the
 * run. Checklists are read from the database, cards and messages from the model.
 */
#include "board/BoardModel.h"
#include "board/BoardOperationTest.h"
#include "storage/ChecklistItem.h"
#include "storage/SecurityScopedBookmark.h"
#include "support/BoardFixture.h"
#include "support/Printers.h"

#include <QDir>
#include <QFile>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace plenko;

namespace {

class BoardDroppedFilesTest : public test::BoardOperationTest {
protected:
    // The folder drop/<name> with the given files in it, as a pending drop of those names.
    PendingFileDrop pending(const QString& name, const QStringList& files)
    {
        const QString folder = dir.makeFolder(QStringLiteral("drop/") + name);
        // The drop keeps bare file names, while the files themselves lie under the folder. The
        // names are looked up later in the folder the user chooses, which need not be this one.
        for (const QString& file : files)
            dir.writeFile(QStringLiteral("drop/") + name + u'/' + file);
        return PendingFileDrop {QUrl::fromLocalFile(folder), files};
    }
    // Waits for the whole run, the final reload included, so the checks after it see the finished
    // state.
    void resolve() { test::await(model->resolvePendingFileDrops()); }
    std::optional<Card> cardNamed(const QString& name) const
    {
        for (const Card& card : model->cards()) {
            if (card.displayName == name)
                return card;
        }
        return std::nullopt;
    }
    // Besides returning the names in stored order, this checks each item: sort orders must rise
    // strictly, and a new item is neither done nor missing. A test that calls it gets these checks
    // as well.
    QStringList checklistOf(const QString& cardID) const
    {
        QStringList names;
        // Below zero, so that a first item with sort order 0 passes the strict comparison.
        double previous = -1;
        for (const ChecklistItem& item : test::await(database->checklistItems(cardID))) {
            EXPECT_GT(item.sortOrder, previous);
            EXPECT_FALSE(item.isDone);
            EXPECT_FALSE(item.isMissing);
            previous = item.sortOrder;
            names.append(item.displayName);
        }
        return names;
    }
};

TEST_F(BoardDroppedFilesTest, TheChosenFolderBecomesACardWithTheFilesOnItsChecklist)
{
    const PendingFileDrop drop = pending(
        QStringLiteral("Reports"), {QStringLiteral("a.pdf"), QStringLiteral("b.pdf"), QStringLiteral("c.pdf")});
    model->setPendingFileDrops({drop});
    // The outer list holds one answer per panel, the inner one the URLs chosen in it.
    openPanel->answers = {{drop.folder}};

    resolve();

    // Must stop the test on failure, since taking the first element of an empty list is undefined.
    ASSERT_EQ(openPanel->requests.size(), 1);
    const OpenPanel::Request& request = openPanel->requests.first();
    EXPECT_EQ(request.prompt, QStringLiteral("Add"));
    EXPECT_EQ(request.message,
        QStringLiteral("Add “Reports” to the board. 3 dropped file(s) will be added to its checklist."));
    // The panel opens at the folder the files came from, so accepting it needs no browsing.
    EXPECT_EQ(request.directoryURL, drop.folder);
    EXPECT_FALSE(request.allowsMultipleSelection);
    EXPECT_TRUE(model->pendingFileDrops().isEmpty());
    const std::optional<Card> card = cardNamed(QStringLiteral("Reports"));
    ASSERT_TRUE(card);
    // The items follow the order in which the files were dropped.
    EXPECT_EQ(checklistOf(card->id), drop.fileNames);
    EXPECT_EQ(model->checklistProgress().value(card->id), (ChecklistProgress {0, 3}));
    const QList<ChecklistItem> items = test::await(database->checklistItems(card->id));
    EXPECT_EQ(items.value(0).id, items.value(0).id.toUpper());
    // The bookmark belongs to the file inside the chosen folder, not to the folder: making one for
    // that path on the same platform must give an equal value.
    EXPECT_EQ(items.value(0).bookmark,
        SecurityScopedBookmark::create(
            files.platform(), QUrl::fromLocalFile(drop.folder.toLocalFile() + QStringLiteral("/a.pdf"))));
}

// Added after the items already there, a second time when already on it; missing names are skipped.
TEST_F(BoardDroppedFilesTest, FilesGoAfterTheCardsItemsAndMissingOnesAreSkipped)
{
    const Card card = addCard(QStringLiteral("Tracked"));
    dir.writeFile(QStringLiteral("folders/Tracked/notes.md"));
    dir.writeFile(QStringLiteral("folders/Tracked/later.md"));
    // Brings the card into the model, so that choosing its folder can find it there.
    reload();
    model->setPendingFileDrops(
        {PendingFileDrop {urlOf(QStringLiteral("Tracked")), {QStringLiteral("notes.md"), QStringLiteral("gone.md")}}});
    openPanel->answers = {{urlOf(QStringLiteral("Tracked"))}};
    resolve();
    ASSERT_EQ(checklistOf(card.id), QStringList {QStringLiteral("notes.md")});

    // Another folder chosen than the one the files came from: names not in it are skipped, silently.
    const PendingFileDrop elsewhere = pending(QStringLiteral("Elsewhere"), {QStringLiteral("later.md")});
    // The first drop adds notes.md again and later.md. The second came from Elsewhere but is
    // answered with Tracked, where later.md exists and absent.md does not, so it adds one more.
    // With the item from the first round that makes 1 + 2 + 1 = 4.
    model->setPendingFileDrops(
        {PendingFileDrop {urlOf(QStringLiteral("Tracked")), {QStringLiteral("notes.md"), QStringLiteral("later.md")}},
            PendingFileDrop {elsewhere.folder, {QStringLiteral("later.md"), QStringLiteral("absent.md")}}});
    openPanel->answers = {{urlOf(QStringLiteral("Tracked"))}, {urlOf(QStringLiteral("Tracked"))}};
    resolve();

    EXPECT_EQ(checklistOf(card.id),
        (QStringList {QStringLiteral("notes.md"), QStringLiteral("notes.md"), QStringLiteral("later.md"),
            QStringLiteral("later.md")}));
    // Choosing a folder that already has a card adds to that card instead of making another.
    EXPECT_EQ(model->cards().size(), 1);
    EXPECT_EQ(model->errorMessage(), std::nullopt);
}

TEST_F(BoardDroppedFilesTest, ADeclinedPanelSkipsItsDropAndTheNextStillAsks)
{
    const PendingFileDrop first = pending(QStringLiteral("Alpha"), {QStringLiteral("a.txt")});
    const PendingFileDrop second = pending(QStringLiteral("Beta"), {QStringLiteral("b.txt")});
    model->setPendingFileDrops({first, second});
    // An empty inner list stands for a panel closed without a choice.
    openPanel->answers = {{}, {second.folder}};

    resolve();

    ASSERT_EQ(openPanel->requests.size(), 2);
    EXPECT_EQ(openPanel->requests[0].directoryURL, first.folder);
    EXPECT_EQ(openPanel->requests[1].directoryURL, second.folder);
    EXPECT_FALSE(cardNamed(QStringLiteral("Alpha")));
    const std::optional<Card> beta = cardNamed(QStringLiteral("Beta"));
    ASSERT_TRUE(beta);
    EXPECT_EQ(checklistOf(beta->id), QStringList {QStringLiteral("b.txt")});
}

TEST_F(BoardDroppedFilesTest, WithNothingPendingItOnlyReloads)
{
    // The result is dropped on purpose: this call takes up the loads run so far, so that the next
    // one counts only those of resolve.
    loadsRun();
    resolve();
    EXPECT_TRUE(openPanel->requests.isEmpty());
    EXPECT_EQ(loadsRun(), 1);
}

// The failure stays shown after the final reload, which would otherwise clear it.
TEST_F(BoardDroppedFilesTest, AFolderThatCannotBeAddedGetsNoItemsAndItsFailureStaysShown)
{
    const PendingFileDrop refused = pending(QStringLiteral("Refused"), {QStringLiteral("a.txt")});
    const PendingFileDrop accepted = pending(QStringLiteral("Accepted"), {QStringLiteral("b.txt")});
    // The trigger aborts the insert for one display name and lets others through. The refused
    // folder comes first in the queue, so its message has to outlive the successful drop after it.
    inspect()->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON cards WHEN NEW.display_name = "
                                      "'Refused' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    model->setPendingFileDrops({refused, accepted});
    openPanel->answers = {{refused.folder}, {accepted.folder}};

    resolve();

    ASSERT_EQ(openPanel->requests.size(), 2);
    EXPECT_FALSE(cardNamed(QStringLiteral("Refused")));
    const std::optional<Card> card = cardNamed(QStringLiteral("Accepted"));
    ASSERT_TRUE(card);
    EXPECT_EQ(checklistOf(card->id), QStringList {QStringLiteral("b.txt")});
    // Through the reloads after Accepted and the final one.
    ASSERT_TRUE(model->errorMessage());
    // Only the start is compared, the folder's name and the kind of error; the rest carries
    // SQLite's code and wording.
    EXPECT_TRUE(model->errorMessage()->startsWith(QStringLiteral("Refused: SQLite error ")))
        << model->errorMessage()->toStdString();
}

TEST_F(BoardDroppedFilesTest, AFileThatFailsIsReportedAfterTheFinalReloadAndTheOthersAreAdded)
{
    const Card card = addCard(QStringLiteral("Tracked"));
    dir.writeFile(QStringLiteral("folders/Tracked/one.txt"));
    dir.writeFile(QStringLiteral("folders/Tracked/two.txt"));
    dir.writeFile(QStringLiteral("folders/Tracked/three.txt"));
    reload();
    // The file in the middle is the one refused, so three.txt on the checklist shows that the run
    // goes on after a failure.
    inspect()->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON checklist_items WHEN "
                                      "NEW.display_name = 'two.txt' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    model->setPendingFileDrops({PendingFileDrop {urlOf(QStringLiteral("Tracked")),
        {QStringLiteral("one.txt"), QStringLiteral("two.txt"), QStringLiteral("three.txt")}}});
    openPanel->answers = {{urlOf(QStringLiteral("Tracked"))}};

    resolve();

    EXPECT_EQ(checklistOf(card.id), (QStringList {QStringLiteral("one.txt"), QStringLiteral("three.txt")}));
    ASSERT_TRUE(model->errorMessage());
    EXPECT_TRUE(model->errorMessage()->startsWith(QStringLiteral("two.txt: SQLite error ")))
        << model->errorMessage()->toStdString();

    // A bookmark that cannot be made: the exact line, the last failure of the run.
    inspect()->execute(QStringLiteral("DROP TRIGGER refuse"));
    model->setPendingFileDrops({PendingFileDrop {urlOf(QStringLiteral("Tracked")), {QStringLiteral("one.txt")}}});
    openPanel->answers = {{urlOf(QStringLiteral("Tracked"))}};
    // Set only now, because the first run needed working bookmarks for the two files it added.
    files.bookmarks->failsToCreate = true;
    resolve();
    EXPECT_EQ(model->errorMessage(),
        QStringLiteral("one.txt: Could not bookmark ") + folderOf(QStringLiteral("Tracked"))
            + QStringLiteral("/one.txt: Bookmarks cannot be made just now."));
    // Still the two items of the first run: a file without a bookmark gets no item.
    EXPECT_EQ(checklistOf(card.id).size(), 2);
}

} // namespace
