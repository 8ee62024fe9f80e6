/*
 * Covers the ways folders reach the board: addFolders, dropped URLs and the folder panel. A folder
 * is matched with a card by its identity, or with a missing card by its path, and otherwise
 * becomes a new card at the end of the not-started column. Most tests prepare cards and an older
 * error text, reset the counters, run a batch to its end and then compare cards, selection, error
 * text, posts and loads. loadsRun() returns the loads since its last call, so a bare call just
 * before the action sets it back to zero.
 */
#include "board/BoardModel.h"
#include "board/BoardOperationTest.h"
#include "finder/FinderTagMirror.h"
#include "platform/FinderTagList.h"
#include "storage/ChecklistItem.h"
#include "storage/TimeSession.h"
#include "support/BoardFixture.h"
#include "support/Printers.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace plenko;

namespace {

// Upper case without braces, the form the model gives its own card IDs, for rows that a test
// inserts by itself.
QString newID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

class BoardAddingTest : public test::BoardOperationTest {
protected:
    // Returns when the whole batch is done, the reload after it included, so the model can be
    // checked at once.
    void add(const QList<QUrl>& folders) { test::await(model->addFolders(folders)); }
    // Makes the folder on disk under new/, apart from folders/, where the folders of addCard
    // stand, so it does not collide with a card's folder.
    QUrl newFolder(const QString& name) { return QUrl::fromLocalFile(dir.makeFolder(QStringLiteral("new/") + name)); }
    // Looks in the model and not in the database, so a card is found only once a reload has
    // brought it in. The path is compared as text; a link to the same folder does not match.
    std::optional<Card> cardAt(const QString& path) const
    {
        for (const Card& card : model->cards()) {
            if (card.displayPath == path)
                return card;
        }
        return std::nullopt;
    }
    // Every insert of a card named name fails.
    void refuseInserting(const QString& name)
    {
        // Lets the database refuse one folder while the rest of the batch goes through. The name
        // goes unquoted into the trigger's name and into an SQL string, so it has to be a plain
        // word without spaces or quotes.
        inspect()->execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON cards WHEN NEW.display_name = "
                                          "'%1' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                               .arg(name));
    }
};

TEST_F(BoardAddingTest, AnEmptyListChangesNothing)
{
    const Card card = addCard(QStringLiteral("Kept"));
    reload();
    model->setSelectedCardID(card.id);
    // An error text and a selection that a reload or a batch with results would change; both have
    // to outlast the empty batch.
    model->setErrorMessage(QStringLiteral("older"));
    // Called for its side effect: the count starts again, so the check below covers only add().
    loadsRun();
    clearPosts();

    add({});

    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(loadsRun(), 0);
    EXPECT_EQ(model->errorMessage(), QStringLiteral("older"));
    EXPECT_EQ(model->selectedCardID(), card.id);
}

TEST_F(BoardAddingTest, ANewFolderLandsLastInTheNotStartedColumn)
{
    addCard(QStringLiteral("First"));
    addCard(QStringLiteral("Second"));
    addCard(QStringLiteral("Busy"), CardStatus::inProgress); // sort order 3, another column
    reload();
    model->setErrorMessage(QStringLiteral("older"));
    // Moves the clock off its earlier reading by 750 ms. createdAt is expected without them, as
    // times are kept in whole seconds.
    now = now.addMSecs(750);
    const QUrl folder = newFolder(QStringLiteral("Fresh"));
    loadsRun();

    add({folder});

    const std::optional<Card> card = cardAt(folder.toLocalFile());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->displayName, QStringLiteral("Fresh"));
    EXPECT_EQ(card->status, CardStatus::notStarted);
    EXPECT_EQ(card->priority, Priority::later);
    EXPECT_EQ(card->projectID, std::nullopt);
    EXPECT_EQ(card->deadline, std::nullopt);
    // First and Second have 1 and 2, so the new card gets 3, one more than the largest in its own
    // column. Were Busy's 3 counted as well, it would be 4.
    EXPECT_EQ(card->sortOrder, 3.0);
    EXPECT_FALSE(card->isMissing);
    EXPECT_EQ(card->createdAt.toDateTime(), now.addMSecs(-750));
    // Both times come from the same moment; a new card has had its status since it was made.
    EXPECT_EQ(card->statusChangedAt, card->createdAt);
    EXPECT_EQ(card->lastSeenFileCount, std::nullopt);
    EXPECT_EQ(card->finderTag, std::nullopt);
    EXPECT_EQ(card->title, std::nullopt);
    EXPECT_EQ(card->goal, std::nullopt);
    EXPECT_EQ(card->id, card->id.toUpper());
    // The reload has already resolved the new card's bookmark, and it leads back to the folder
    // that was added.
    EXPECT_EQ(model->resolution(*card), folder);
    EXPECT_EQ(model->selectedCardID(), card->id);
    // One reload, which cleared the older text.
    EXPECT_EQ(loadsRun(), 1);
    EXPECT_EQ(model->errorMessage(), std::nullopt);
}

TEST_F(BoardAddingTest, TheFirstCardOfAnEmptyColumnGetsSortOrderZero)
{
    // A card in another column, to show that its sort order has no say: with no card in the
    // not-started column there is no largest value to go past, and counting begins at 0.
    addCard(QStringLiteral("Elsewhere"), CardStatus::complete);
    reload();
    const QUrl folder = newFolder(QStringLiteral("Only"));

    add({folder});

    const std::optional<Card> card = cardAt(folder.toLocalFile());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->sortOrder, 0.0);
}

// By identity: at its own path, through a link to it, and after it was moved and the board reloaded.
TEST_F(BoardAddingTest, AFolderOnTheBoardIsFoundByItsIdentityAndNothingIsWritten)
{
    const Card linked = addCard(QStringLiteral("Linked"));
    const Card moved = addCard(QStringLiteral("Draft"));
    const Card plain = addCard(QStringLiteral("Plain"));
    const QString link = dir.filePath(QStringLiteral("elsewhere"));
    // A second path to the folder of Linked, whose text matches no card. Only comparing what the
    // path leads to can find it.
    ASSERT_TRUE(QFile::link(folderOf(QStringLiteral("Linked")), link));
    // Renaming keeps the folder's inode, so Draft's card still belongs to it although both name
    // and path differ. It is done before the reload, which has to find the folder in its new
    // place.
    ASSERT_TRUE(QDir().rename(folderOf(QStringLiteral("Draft")), folderOf(QStringLiteral("Final"))));
    reload();
    model->setErrorMessage(QStringLiteral("older"));
    loadsRun();
    clearPosts();

    struct Case {
        const char* name;
        QUrl folder;
        QString cardID;
    };
    const QList<Case> cases {
        {"its own path", urlOf(QStringLiteral("Plain")), plain.id},
        {"another path to the same inode", QUrl::fromLocalFile(link), linked.id},
        {"moved", urlOf(QStringLiteral("Final")), moved.id},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared in each round, so that a selection left by the case before cannot pass for this
        // one's.
        model->setSelectedCardID(std::nullopt);
        add({c.folder});
        EXPECT_EQ(model->selectedCardID(), c.cardID);
    }
    // A batch of tracked folders selects the first.
    add({urlOf(QStringLiteral("Final")), urlOf(QStringLiteral("Plain"))});
    EXPECT_EQ(model->selectedCardID(), moved.id);

    EXPECT_EQ(model->cards().size(), 3);
    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(loadsRun(), 0);
    // The older text stays because nothing was written and so no reload came to clear it.
    EXPECT_EQ(model->errorMessage(), QStringLiteral("older"));
}

TEST_F(BoardAddingTest, AFolderAtTheExactPathOfAMissingCardRePointsIt)
{
    // Waiting and not the default status, so that a card kept as it was can be told from one made
    // anew, which would be not started.
    const Card card = addCard(QStringLiteral("Project"), CardStatus::waiting);
    const Tag tag = test::await(database->findOrCreateTag(QStringLiteral("kept")));
    test::await(database->attachTag(tag.id, card.id));
    // With the tag above and the session below, this hangs one row of each kind on the card's ID.
    // They survive only if the card is re-pointed in place and not deleted and added again.
    ChecklistItem item {newID(), card.id, QByteArrayLiteral("file"), QStringLiteral("notes.md"), false, false, 0};
    test::await(database->insertChecklistItem(item));
    TimeSession session;
    session.id = newID();
    session.cardID = card.id;
    session.startedAt = now.addSecs(-600);
    session.endedAt = Timestamp(now);
    test::await(database->insertSession(session));
    // The folder has to be gone at the reload, as that is what marks the card missing. A card that
    // still resolves is not looked up by its path.
    QDir(folderOf(QStringLiteral("Project"))).removeRecursively();
    reload();
    ASSERT_TRUE(model->cards().value(0).isMissing);
    // Another folder now stands at the recorded path.
    dir.makeFolder(QStringLiteral("folders/Project"));
    loadsRun();

    add({urlOf(QStringLiteral("Project"))});

    ASSERT_EQ(model->cards().size(), 1);
    const Card relinked = model->cards().value(0);
    EXPECT_EQ(relinked.id, card.id);
    EXPECT_FALSE(relinked.isMissing);
    // The folder made anew is another one than the card remembered, so identity could not match
    // it. The path did, and the card now carries a bookmark of the new folder.
    EXPECT_NE(relinked.bookmark, card.bookmark);
    EXPECT_EQ(relinked.displayPath, card.displayPath);
    EXPECT_EQ(relinked.status, CardStatus::waiting);
    EXPECT_EQ(relinked.sortOrder, card.sortOrder);
    EXPECT_EQ(model->resolution(relinked), urlOf(QStringLiteral("Project")));
    EXPECT_EQ(model->tagIDsByCard().value(card.id), QSet<QString> {tag.id});
    EXPECT_EQ(test::await(database->checklistItems(card.id)), QList<ChecklistItem> {item});
    EXPECT_EQ(test::await(database->fetchSessions(card.id)), QList<TimeSession> {session});
    EXPECT_EQ(model->selectedCardID(), card.id);
    EXPECT_EQ(loadsRun(), 1);
}

// A file manager may name a folder with a trailing slash; it still meets the card at that path.
TEST_F(BoardAddingTest, AFolderNamedWithATrailingSlashMeetsTheCardAtItsPath)
{
    const Card card = addCard(QStringLiteral("Project"));
    QDir(folderOf(QStringLiteral("Project"))).removeRecursively();
    reload();
    ASSERT_TRUE(model->cards().value(0).isMissing);
    dir.makeFolder(QStringLiteral("folders/Project"));

    // With the slash left on, the path would differ from the recorded one and its last component,
    // the name, would be empty.
    add({QUrl::fromLocalFile(folderOf(QStringLiteral("Project")) + u'/')});

    ASSERT_EQ(model->cards().size(), 1) << "re-pointed, not added again";
    EXPECT_EQ(model->cards().value(0).id, card.id);
    EXPECT_FALSE(model->cards().value(0).isMissing);
    EXPECT_EQ(model->cards().value(0).displayName, QStringLiteral("Project"));

    // Neither is added: no folder was ever made at the path of Other, and the second URL names no
    // file at all.
    add({QUrl::fromLocalFile(folderOf(QStringLiteral("Other")) + u'/'), QUrl(QStringLiteral("https://example.com/x"))});
    EXPECT_EQ(model->cards().size(), 1) << "a web address is no folder of this computer";
}

// The re-pointed card forgets the tag it wrote on its old folder, so the new one is tagged at the reload.
TEST_F(BoardAddingTest, ARePointedFolderGetsItsStatusTagAtTheReload)
{
    // Set before makeBoard(), so that the new model begins with the mirror turned on.
    groupSuite->setValue(FinderTagMirror::mirrorStatusToFinderTagsKey(), true);
    makeBoard();
    const Card card = addCard(QStringLiteral("Tagged"), CardStatus::inProgress);
    reload();
    const QString wanted = FinderTagMirror::statusTag(CardStatus::inProgress);
    // The reload wrote the tag and recorded it on the card. Without that record there would be
    // nothing to forget later.
    ASSERT_EQ(model->cards().value(0).finderTag, wanted);

    QDir(card.displayPath).removeRecursively();
    // The attributes are kept by path and outlast the removed directory, so the old tag is emptied
    // by hand: the folder made below has to start untagged.
    attributes->setValue(card.displayPath, finderTagAttributeName, QByteArray());
    reload();
    dir.makeFolder(QStringLiteral("folders/Tagged"));
    // Read after the emptying above, which is a write as well, so that exactly one more is
    // expected from add().
    const int writes = attributes->writeCount();

    add({urlOf(QStringLiteral("Tagged"))});

    // Had the card kept its recorded tag, it would have looked up to date and the reload would
    // have written nothing.
    EXPECT_EQ(attributes->writeCount(), writes + 1);
    const auto value = attributes->value(card.displayPath, finderTagAttributeName);
    ASSERT_TRUE(value);
    EXPECT_EQ(decodeFinderTagList(*value), QStringList {wanted});
    EXPECT_EQ(model->cards().value(0).finderTag, wanted);
    // The stored row is checked besides the model, so the tag is known after the next load too.
    EXPECT_EQ(stored(card.id)->finderTag, wanted);
}

// Matched against the folders added before it in the batch, and against what an earlier batch added,
// once that batch has reloaded.
TEST_F(BoardAddingTest, TheSameFolderTwiceBecomesOneCard)
{
    const QUrl folder = newFolder(QStringLiteral("Twice"));
    const QString link = dir.filePath(QStringLiteral("alias"));
    ASSERT_TRUE(QFile::link(folder.toLocalFile(), link));

    // Three mentions of one folder: its path, a link to it, and its path again. The first inserts
    // the card; the other two have to meet it although the board has not reloaded yet.
    add({folder, QUrl::fromLocalFile(link), folder});
    ASSERT_EQ(model->cards().size(), 1);
    EXPECT_EQ(model->selectedCardID(), model->cards().value(0).id);

    // A stranded card re-pointed in the batch is not re-pointed again by a second mention.
    const Card lost = addCard(QStringLiteral("Lost"));
    QDir(lost.displayPath).removeRecursively();
    reload();
    dir.makeFolder(QStringLiteral("folders/Lost"));
    clearPosts();
    add({urlOf(QStringLiteral("Lost")), urlOf(QStringLiteral("Lost"))});
    // One post for the one re-pointing. The second mention finds the card at its new bookmark and
    // writes nothing.
    EXPECT_EQ(postCount(), 1);
    EXPECT_EQ(model->cards().size(), 2);
}

TEST_F(BoardAddingTest, BatchesStartedTogetherRunOneAfterAnother)
{
    const QUrl folder = newFolder(QStringLiteral("Dropped"));
    const QUrl other = newFolder(QStringLiteral("Other"));

    // A QCoro task starts running when it is called, so all three batches are under way before the
    // first is awaited.
    QCoro::Task<> first = model->handleDroppedURLs({folder});
    QCoro::Task<> second = model->handleDroppedURLs({other, folder});
    QCoro::Task<> third = model->addFolders({folder});
    // Awaited in reverse on purpose: the order in which the batches run has to come from the model
    // and not from the order of waiting.
    test::await(std::move(third));
    test::await(std::move(second));
    test::await(std::move(first));

    ASSERT_EQ(model->cards().size(), 2);
    // The database is asked as well, since a second row for the same folder could be there without
    // the model having loaded it.
    EXPECT_EQ(test::await(database->fetchCards()).size(), 2);
    // The last batch ran last: its folder was already there.
    EXPECT_EQ(model->selectedCardID(), cardAt(folder.toLocalFile())->id);
}

// Folders handed over as the application starts (from the file manager) are matched against the cards
// the board's first load reads, not against an empty board: whether that load is under way or not yet
// asked for.
TEST_F(BoardAddingTest, ABatchMeetsTheCardsOfTheLoadBeforeIt)
{
    const Card tracked = addCard(QStringLiteral("Tracked"));
    for (const bool loading : {true, false}) {
        SCOPED_TRACE(loading ? "a load under way" : "never loaded");
        // A new model that has loaded no cards, over the same database. In the second round that
        // database also holds the card added in the first.
        makeBoard();
        // A different name in each round, or the folder would already be tracked in the second.
        const QUrl fresh = newFolder(loading ? QStringLiteral("Fresh") : QStringLiteral("Other"));

        // Holds the running load so that it can be awaited after the batch. It stays empty in the
        // round in which nothing asked for a load.
        std::optional<QCoro::Task<>> load;
        if (loading)
            load = model->reload();
        add({urlOf(QStringLiteral("Tracked")), fresh});
        if (load)
            test::await(std::move(*load));

        EXPECT_EQ(test::await(database->fetchCards()).size(), model->cards().size());
        // Counted by path: a batch matched against the still empty board would have inserted a
        // second card for Tracked.
        EXPECT_EQ(std::count_if(model->cards().cbegin(), model->cards().cend(),
                      [&](const Card& card) { return card.displayPath == tracked.displayPath; }),
            1);
        EXPECT_TRUE(cardAt(fresh.toLocalFile()));
        EXPECT_EQ(model->selectedCardID(), tracked.id);
    }
}

// A row the reader refuses fails every load, and the board shows no cards: until a load reads them again, a
// folder is refused with the load's error rather than matched against nothing, and nothing is written.
TEST_F(BoardAddingTest, WhileNoLoadCouldReadTheCardsAFolderIsRefusedNotAddedAgain)
{
    // Tracked is a sound card that only disappears from view because the row of Odd, made
    // unreadable below, fails the whole load.
    const Card tracked = addCard(QStringLiteral("Tracked"));
    const Card odd = addCard(QStringLiteral("Odd"));
    const auto setStatus = [&](const QString& raw) {
        // The table has a check on status that would refuse such a value, so checks are switched
        // off on this connection before the update.
        inspect()->execute(QStringLiteral("PRAGMA ignore_check_constraints = ON; UPDATE cards SET status = '%1' "
                                          "WHERE id = '%2'")
                               .arg(raw, odd.id));
    };
    setStatus(QStringLiteral("archived"));
    reload();
    ASSERT_TRUE(model->cards().isEmpty());
    const QString loadError
        = QStringLiteral("Row ") + odd.id + QStringLiteral(" in cards could not be read: unknown status 'archived'");
    ASSERT_EQ(model->errorMessage(), loadError);
    // The bytes of the database file, compared after the attempts. This also notices a write that
    // posted nothing.
    const QByteArray before = fileImage();
    clearPosts();

    // Tried twice, because the failed load of the first attempt must not count as a load that
    // found an empty board; the second would then add Tracked again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        add({urlOf(QStringLiteral("Tracked"))});
        EXPECT_EQ(model->errorMessage(), QStringLiteral("Tracked: ") + loadError);
    }
    add({urlOf(QStringLiteral("Tracked")), newFolder(QStringLiteral("Fresh"))});
    // With two refused folders a heading with their number comes first, followed by one line per
    // folder in the order of the batch, each with the load's error.
    EXPECT_EQ(model->errorMessage(),
        QStringLiteral("2 folders could not be added:\nTracked: ") + loadError + QStringLiteral("\nFresh: ")
            + loadError);
    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(fileImage(), before);
    EXPECT_EQ(model->selectedCardID(), std::nullopt);

    // Once the row reads again, the batch's own load finds the tracked folder.
    setStatus(QStringLiteral("waiting"));
    // No reload() comes before this: the batch itself has to try the load again and then match
    // against what it read.
    add({urlOf(QStringLiteral("Tracked")), newFolder(QStringLiteral("Fresh"))});
    // Tracked, Odd and the new Fresh. A fourth would mean that Tracked had been added twice.
    EXPECT_EQ(test::await(database->fetchCards()).size(), 3);
    EXPECT_EQ(model->cards().size(), 3);
    EXPECT_EQ(model->selectedCardID(), tracked.id);
    EXPECT_EQ(model->errorMessage(), std::nullopt);
}

TEST_F(BoardAddingTest, FailuresAreReportedTogetherAndTheFirstCardOnTheBoardIsSelected)
{
    const Card tracked = addCard(QStringLiteral("Tracked"));
    reload();
    const QUrl archive = newFolder(QStringLiteral("Archive"));
    const QUrl fresh = newFolder(QStringLiteral("Fresh"));
    // The folder itself is fine and can be bookmarked; it is its insert that fails, so the text
    // reported is the database's.
    refuseInserting(QStringLiteral("Archive"));
    loadsRun();

    // The order matters: the first folder fails, the second is tracked and the third is new. The
    // selection has to fall on the second, the first with a card on the board.
    add({archive, urlOf(QStringLiteral("Tracked")), fresh});

    ASSERT_TRUE(model->errorMessage());
    const QString message = *model->errorMessage();
    // A single failure has no heading and stays on one line: the folder's name, a colon and the
    // reason.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Archive: SQLite error "))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("refused by the test")));
    EXPECT_FALSE(message.contains(u'\n'));
    EXPECT_EQ(model->selectedCardID(), tracked.id);
    EXPECT_TRUE(cardAt(fresh.toLocalFile()));
    EXPECT_FALSE(cardAt(archive.toLocalFile()));
    EXPECT_EQ(model->cards().size(), 2);
    // One reload for the whole batch, although one of its folders failed. The error text has to be
    // set so that this reload does not clear it.
    EXPECT_EQ(loadsRun(), 1);
}

TEST_F(BoardAddingTest, TwoFailuresAreCountedUnderAHeading)
{
    const Card tracked = addCard(QStringLiteral("Tracked"));
    reload();
    // Selected beforehand, to show that a batch in which every folder failed leaves the selection
    // alone.
    model->setSelectedCardID(tracked.id);
    const QUrl first = newFolder(QStringLiteral("One"));
    const QUrl second = newFolder(QStringLiteral("Two"));
    // Makes the failure come before the database is reached, so neither folder leads to a write.
    files.bookmarks->failsToCreate = true;
    loadsRun();
    clearPosts();

    add({first, second});

    const QString reason = QStringLiteral("Bookmarks cannot be made just now.");
    EXPECT_EQ(model->errorMessage(),
        QStringLiteral("2 folders could not be added:\nOne: Could not bookmark ") + first.toLocalFile()
            + QStringLiteral(": ") + reason + QStringLiteral("\nTwo: Could not bookmark ") + second.toLocalFile()
            + QStringLiteral(": ") + reason);
    // Nothing was written, so nothing reloads and the selection stays.
    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(loadsRun(), 0);
    EXPECT_EQ(model->selectedCardID(), tracked.id);
}

// "file:////var/tmp" has the path "//var/tmp", which Qt would check as "/tmp" but bookmark as "/var/tmp".
// Dropped or added, such a URL is refused as an item that cannot be bookmarked.
TEST_F(BoardAddingTest, AFileURLWhosePathReadsAsAHostIsRefusedAsUnusable)
{
    const QString refusal = QStringLiteral(": Only an absolute path on this computer can be bookmarked.");
    const QUrl hostLike(QStringLiteral("file:////var/tmp"));
    // %2F stands for a slash, so this path decodes to //tmp: the same double slash at the start,
    // reached through encoding.
    const QUrl encoded(QStringLiteral("file:///%2Ftmp"));
    reload();
    loadsRun();
    clearPosts();

    test::await(model->handleDroppedURLs({hostLike}));
    EXPECT_EQ(model->errorMessage(), QStringLiteral("tmp: Could not bookmark //var/tmp") + refusal);
    // The refused URL is not taken for a loose file either, so nothing is left waiting for the
    // user.
    EXPECT_TRUE(model->pendingFileDrops().isEmpty());

    // The two refusals replace the text of the drop before them, and the heading counts only this
    // batch.
    add({hostLike, encoded});
    EXPECT_EQ(model->errorMessage(),
        QStringLiteral("2 folders could not be added:\ntmp: Could not bookmark //var/tmp") + refusal
            + QStringLiteral("\ntmp: Could not bookmark //tmp") + refusal);
    EXPECT_TRUE(model->cards().isEmpty());
    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(loadsRun(), 0);
}

TEST_F(BoardAddingTest, ChosenFoldersAreAddedInThePanelsOrder)
{
    // B comes before A, so the order of the cards cannot have come from sorting the names.
    const QUrl first = newFolder(QStringLiteral("B"));
    const QUrl second = newFolder(QStringLiteral("A"));
    // One answer for one call. The second call further down finds none left, which counts as
    // cancelling the panel.
    openPanel->answers = {{first, second}};

    test::await(model->chooseFoldersToAdd());

    ASSERT_EQ(openPanel->requests.size(), 1);
    const OpenPanel::Request& request = openPanel->requests.first();
    EXPECT_EQ(request.prompt, QStringLiteral("Add"));
    EXPECT_EQ(request.message, QStringLiteral("Choose folders to track on the Plenko board."));
    EXPECT_EQ(request.directoryURL, std::nullopt);
    EXPECT_TRUE(request.allowsMultipleSelection);
    ASSERT_EQ(model->cards().size(), 2);
    EXPECT_EQ(model->cards().value(0).displayName, QStringLiteral("B"));
    EXPECT_EQ(model->cards().value(1).displayName, QStringLiteral("A"));
    // The first folder the panel returned is selected, not the one added last.
    EXPECT_EQ(model->selectedCardID(), model->cards().value(0).id);

    // Cancelled: nothing happens.
    clearPosts();
    loadsRun();
    test::await(model->chooseFoldersToAdd());
    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(loadsRun(), 0);
}

TEST_F(BoardAddingTest, DroppedFilesBecomePendingDropsPerFolderInPlainTextOrder)
{
    const QString docs = dir.makeFolder(QStringLiteral("drop/docs"));
    const QString archive = dir.makeFolder(QStringLiteral("drop/Archive"));
    // The names are chosen for the sort order: in plain text order capitals come before small
    // letters, so B.txt goes before a.txt and the folder Archive before docs.
    const QString a = dir.writeFile(QStringLiteral("drop/docs/a.txt"));
    const QString b = dir.writeFile(QStringLiteral("drop/docs/B.txt"));
    const QString c = dir.writeFile(QStringLiteral("drop/Archive/c.txt"));
    // Only a path; no file is written there. The drop has to leave it out without failing the
    // others.
    const QString gone = dir.filePath(QStringLiteral("drop/docs/gone.txt"));
    // An entry left from an earlier drop on Archive. The new drop replaces the list as a whole, so
    // old must not turn up beside c.txt.
    model->setPendingFileDrops({PendingFileDrop {QUrl::fromLocalFile(archive), {QStringLiteral("old")}}});
    clearPosts();

    test::await(model->handleDroppedURLs(
        {QUrl::fromLocalFile(a), QUrl::fromLocalFile(gone), QUrl::fromLocalFile(c), QUrl::fromLocalFile(b)}));

    EXPECT_EQ(model->pendingFileDrops(),
        (QList<PendingFileDrop> {PendingFileDrop {QUrl::fromLocalFile(archive), {QStringLiteral("c.txt")}},
            PendingFileDrop {QUrl::fromLocalFile(docs), {QStringLiteral("B.txt"), QStringLiteral("a.txt")}}}));
    EXPECT_TRUE(model->cards().isEmpty());
    // Files that wait for the user's decision are held in the model only; nothing is written or
    // announced for them.
    EXPECT_EQ(postCount(), 0);

    // Only folders: the pending drops stay.
    const QList<PendingFileDrop> pending = model->pendingFileDrops();
    // A drop without files has nothing to replace the waiting list with, so it must not empty it.
    test::await(model->handleDroppedURLs({QUrl::fromLocalFile(docs)}));
    EXPECT_EQ(model->cards().size(), 1);
    EXPECT_EQ(model->pendingFileDrops(), pending);
}

TEST_F(BoardAddingTest, ADroppedFolderIsAddedBeforeTheFilesArePending)
{
    const QString folder = dir.makeFolder(QStringLiteral("drop/Folder"));
    const QString file = dir.writeFile(QStringLiteral("drop/loose.txt"));
    std::optional<QString> selectedWhenPending;
    // -1 can be no count, so a signal that never came is told apart from a board that was still
    // empty.
    qsizetype cardsWhenPending = -1;
    // The model is read inside the signal, because after the drop both parts are done and their
    // order can no longer be seen.
    QObject::connect(model.get(), &BoardModel::pendingFileDropsChanged, [&] {
        selectedWhenPending = model->selectedCardID();
        cardsWhenPending = model->cards().size();
    });

    // The file is named first, so the folder is not handled first merely because of its place in
    // the list.
    test::await(model->handleDroppedURLs({QUrl::fromLocalFile(file), QUrl::fromLocalFile(folder)}));

    EXPECT_EQ(cardsWhenPending, 1);
    ASSERT_TRUE(selectedWhenPending);
    EXPECT_EQ(selectedWhenPending, model->cards().value(0).id);
    const PendingFileDrop expected {
        QUrl::fromLocalFile(dir.filePath(QStringLiteral("drop"))), {QStringLiteral("loose.txt")}};
    EXPECT_EQ(model->pendingFileDrops(), QList<PendingFileDrop> {expected});
}

} // namespace
