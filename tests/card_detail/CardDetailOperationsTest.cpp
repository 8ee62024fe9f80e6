/*
 * Drives the card detail model through its checklist, session, preview and workspace operations,
 * then compares the stored rows, the lists the model holds and the message it shows. SetUp adds
 * one card but does not load it, so a test calls load(card) before the model has anything to show,
 * and some leave that out to check the state without a card. The operations that write are
 * coroutines and are awaited before their results are checked. Failures are provoked from outside
 * the model, by SQL triggers, a bookmark flag or rows deleted behind its back. clearPosts() comes
 * just before the step under test, so that postCount() covers that step alone.
 */
#include "card_detail/CardDetailModel.h"

#include "CardDetailFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <limits>

using namespace plenko;

namespace {

class CardDetailOperationsTest : public test::CardDetailTest {
protected:
    void SetUp() override
    {
        CardDetailTest::SetUp();
        card = addCard(QStringLiteral("Alpha"));
    }

    // Searches the entries the model lists now, so a card must be loaded first. A name that is not
    // found records a failure without ending the test, and the caller goes on with a default
    // entry.
    FolderEntry entryNamed(const QString& name) const
    {
        for (const FolderEntry& entry : detail->entries()) {
            if (entry.name == name)
                return entry;
        }
        ADD_FAILURE() << "no entry " << name.toStdString();
        return {};
    }
    // Builds a UTC time, so results do not depend on the machine's time zone: at(5000, 250) is
    // 5000250 ms after the epoch.
    QDateTime at(qint64 seconds, int milliseconds = 0) const
    {
        return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + milliseconds, Qt::UTC);
    }
    // Makes one kind of write to a table fail from now on, while reads and other writes still
    // work. The trigger lives in the database schema, so it also stops writes made over the
    // model's own connection. It fires per row, so a statement that matches no row is not refused.
    // Its name holds the action but not the table, so an action can be refused once per database.
    void refuse(const QString& table, const QString& action) const
    {
        inspect()->execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, "
                                          "'refused by the test'); END")
                               .arg(action, table));
    }
    ChecklistItem withMissing(ChecklistItem item, bool missing) const
    {
        item.isMissing = missing;
        return item;
    }

    Card card;
};

TEST_F(CardDetailOperationsTest, AnEntryIsOnTheChecklistWhenAnItemHasItsName)
{
    addItem(card, QString::fromUtf8("R\u00e9sum\u00e9.pdf"), 0); // composed
    load(card);
    const auto entry = [](const QString& path, const QString& name) {
        return FolderEntry {QUrl::fromLocalFile(path), name, false};
    };
    // Decomposed, as some file systems spell it, and in another folder: names are the only key.
    const QString decomposed = QString::fromUtf8("Re\u0301sume\u0301.pdf");
    // Here the e is followed by a separate U+0301, while the item's name has the single character
    // U+00E9. They match only if names are compared by canonical equivalence and not code unit by
    // code unit.
    EXPECT_TRUE(detail->isOnChecklist(entry(QStringLiteral("/elsewhere/") + decomposed, decomposed)));
    // Accents still count: a plain e is a different name, so the match must not come from
    // stripping marks.
    EXPECT_FALSE(detail->isOnChecklist(entry(QStringLiteral("/elsewhere/resume.pdf"), QStringLiteral("resume.pdf"))));
}

TEST_F(CardDetailOperationsTest, AddingAFileEntryPutsItLastOnTheChecklist)
{
    writeFile(QStringLiteral("Alpha"), QStringLiteral("a.txt"));
    writeFile(QStringLiteral("Alpha"), QStringLiteral("b.txt"));
    load(card);
    // Start and end are equal, which the model refuses with sessionOrderText().
    test::await(detail->addSession(at(10), at(10))); // leaves a message, which adding does not clear
    // Loading opened the folder's scope, so the log is emptied here for the last check to cover
    // the two adds alone.
    bookmarks->clearLog();
    clearPosts();

    // b.txt goes first so that the order of adding can be told apart from the order of names.
    test::await(detail->addToChecklist(entryNamed(QStringLiteral("b.txt"))));
    test::await(detail->addToChecklist(entryNamed(QStringLiteral("a.txt"))));

    const QList<ChecklistItem> items = storedItems(card);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(detail->items(), items);
    EXPECT_EQ(postCount(), 2);
    const ChecklistItem& first = items[0];
    // Parsing the id and writing it out again gives the same text only if it already is an
    // uppercase UUID without braces. Text that is no UUID would come back as the null one and
    // differ.
    EXPECT_EQ(first.id, QUuid::fromString(first.id).toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(first.cardID, card.id);
    EXPECT_EQ(first.displayName, QStringLiteral("b.txt"));
    EXPECT_FALSE(first.isDone);
    EXPECT_FALSE(first.isMissing);
    // The first item on an empty checklist gets 0.0 and the next one 1.0, which puts it last.
    EXPECT_EQ(first.sortOrder, 0.0);
    EXPECT_EQ(items[1].displayName, QStringLiteral("a.txt"));
    EXPECT_EQ(items[1].sortOrder, 1.0);
    // Resolving the stored bookmark has to lead back to the file itself, not to the card's folder.
    EXPECT_EQ(SecurityScopedBookmark::resolve(files.platform(), first.bookmark).url,
        QUrl::fromLocalFile(folderOf(QStringLiteral("Alpha")) + QStringLiteral("/b.txt")));
    EXPECT_TRUE(detail->isOnChecklist(entryNamed(QStringLiteral("a.txt"))));
    EXPECT_EQ(detail->errorMessage(), CardDetailModel::sessionOrderText());
    EXPECT_EQ(bookmarks->log(), QStringList()) << "no scope is opened for the file itself";
}

TEST_F(CardDetailOperationsTest, AFolderEntryOrAModelWithoutACardAddsNothing)
{
    dir.makeFolder(QStringLiteral("folders/Alpha/Sub"));
    writeFile(QStringLiteral("Alpha"), QStringLiteral("a.txt"));
    // Written out by hand, because the model has no entries to look up until a card is loaded.
    const FolderEntry file {QUrl::fromLocalFile(folderOf(QStringLiteral("Alpha")) + QStringLiteral("/a.txt")),
        QStringLiteral("a.txt"), false};
    test::await(detail->addToChecklist(file));
    EXPECT_EQ(storedItems(card), QList<ChecklistItem>()) << "no card shown yet";

    load(card);
    // A folder is passed over without a row and without a message; it does not count as an error.
    test::await(detail->addToChecklist(entryNamed(QStringLiteral("Sub"))));
    EXPECT_EQ(storedItems(card), QList<ChecklistItem>());
    EXPECT_EQ(detail->errorMessage(), std::nullopt);
}

TEST_F(CardDetailOperationsTest, AFailedAddStoresNothingAndShowsTheError)
{
    writeFile(QStringLiteral("Alpha"), QStringLiteral("a.txt"));
    const QString path = folderOf(QStringLiteral("Alpha")) + QStringLiteral("/a.txt");

    load(card);
    // Set after load, so that the add is the step that meets the failure.
    files.bookmarks->failsToCreate = true;
    test::await(detail->addToChecklist(entryNamed(QStringLiteral("a.txt"))));
    EXPECT_EQ(detail->errorMessage(),
        QStringLiteral("Could not bookmark ") + path + QStringLiteral(": Bookmarks cannot be made just now."));
    // Bookmarks work again for the second half, so the next failure has to come from the database.
    files.bookmarks->failsToCreate = false;

    // The card's row went meanwhile: the item cannot refer to it.
    test::await(database->deleteCard(card.id));
    // The model still lists the entry although the card's row is gone, so the add gets as far as
    // the insert. The new message has to replace the bookmark one; its start is enough to show
    // where it came from.
    test::await(detail->addToChecklist(entryNamed(QStringLiteral("a.txt"))));
    EXPECT_TRUE(detail->errorMessage().value_or(QString()).startsWith(QStringLiteral("SQLite error")))
        << detail->errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(storedItems(card), QList<ChecklistItem>());
    EXPECT_EQ(detail->items(), QList<ChecklistItem>());
}

TEST_F(CardDetailOperationsTest, TickingStoresTheNegationOfTheGivenCopyAndShowsTheStoredFlag)
{
    const ChecklistItem item = addItem(card, QStringLiteral("a.txt"), 0);
    load(card);
    clearPosts();

    // The copy says done while the row says not done. Negating the copy stores false, so the row
    // stays as it was; negating the stored flag would have stored true.
    ChecklistItem outdated = item;
    outdated.isDone = true;
    test::await(detail->toggleDone(outdated));
    EXPECT_FALSE(storedItems(card).value(0).isDone);
    EXPECT_EQ(detail->items(), QList<ChecklistItem> {item});

    // Now the copy agrees with the row, so its false becomes true in the table and in the list.
    test::await(detail->toggleDone(item));
    ChecklistItem done = item;
    done.isDone = true;
    EXPECT_EQ(storedItems(card), QList<ChecklistItem> {done});
    EXPECT_EQ(detail->items(), QList<ChecklistItem> {done});
    // Both ticks post, including the first, which left the flag with the value it had.
    EXPECT_EQ(postCount(), 2);
}

TEST_F(CardDetailOperationsTest, RemovingAnItemLeavesTheOthers)
{
    const ChecklistItem kept = addItem(card, QStringLiteral("a.txt"), 0);
    const ChecklistItem removed = addItem(card, QStringLiteral("b.txt"), 1);
    load(card);
    clearPosts();

    // The remaining item is compared whole, so removing its neighbour must not alter any of its
    // fields.
    test::await(detail->removeFromChecklist(removed));
    EXPECT_EQ(storedItems(card), QList<ChecklistItem> {kept});
    EXPECT_EQ(detail->items(), QList<ChecklistItem> {kept});
    EXPECT_EQ(postCount(), 1);
    EXPECT_TRUE(QFile::exists(folderOf(QStringLiteral("Alpha")) + QStringLiteral("/b.txt"))) << "the file stays";
}

TEST_F(CardDetailOperationsTest, AFailedChecklistWriteKeepsTheList)
{
    const ChecklistItem item = addItem(card, QStringLiteral("a.txt"), 0);
    load(card);
    // The triggers go in once the item is stored and the card loaded, so they hit just the two
    // operations below.
    refuse(QStringLiteral("checklist_items"), QStringLiteral("UPDATE"));
    refuse(QStringLiteral("checklist_items"), QStringLiteral("DELETE"));

    test::await(detail->toggleDone(item));
    EXPECT_TRUE(detail->errorMessage().value_or(QString()).contains(QStringLiteral("refused by the test")));
    // Without this, the check after the removal could pass on the message left by the tick.
    detail->dismissError();
    EXPECT_EQ(detail->errorMessage(), std::nullopt);

    test::await(detail->removeFromChecklist(item));
    EXPECT_TRUE(detail->errorMessage().value_or(QString()).contains(QStringLiteral("refused by the test")));
    EXPECT_EQ(detail->items(), QList<ChecklistItem> {item});
    EXPECT_EQ(storedItems(card), QList<ChecklistItem> {item});
}

TEST_F(CardDetailOperationsTest, WithoutACardATickIsStoredButNothingIsRead)
{
    const ChecklistItem item = addItem(card, QStringLiteral("a.txt"), 0);
    // The card was never loaded. The write needs nothing but the item it is given, whereas reading
    // the list back needs a shown card, so the list stays empty.
    test::await(detail->toggleDone(item));
    EXPECT_TRUE(storedItems(card).value(0).isDone);
    EXPECT_EQ(detail->items(), QList<ChecklistItem>());
}

TEST_F(CardDetailOperationsTest, AHandEnteredSessionIsStoredInWholeSecondsAndListedByItsStart)
{
    const TimeSession earlier = addSession(card, 1000, 2000);
    load(card);
    clearPosts();

    // Times are cut down, not rounded: 5000.250 becomes 5000 and 5090.750 becomes 5090, where
    // rounding would give 5091.
    test::await(detail->addSession(at(5000, 250), at(5090, 750)));
    const QList<TimeSession> sessions = storedSessions(card);
    ASSERT_EQ(sessions.size(), 2);
    // The latest start comes first, so the session from 5000 stands ahead of the one from 1000.
    const TimeSession& added = sessions[0];
    EXPECT_EQ(added.id, QUuid::fromString(added.id).toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(added.cardID, card.id);
    EXPECT_EQ(added.startedAt, Timestamp::fromSecsSinceEpoch(5000));
    EXPECT_EQ(added.endedAt, Timestamp::fromSecsSinceEpoch(5090));
    EXPECT_EQ(added.source, TimeSession::Source::manual);
    EXPECT_EQ(added.confidence, 1.0);
    EXPECT_EQ(added.note, std::nullopt);
    EXPECT_EQ(added.targetSeconds, std::nullopt);
    EXPECT_EQ(added.mood, std::nullopt);
    EXPECT_EQ(detail->sessions(), (QList<TimeSession> {added, earlier}));
    // The new session lasts 5090 - 5000 = 90 seconds and the earlier one 1000, which makes 1090.
    EXPECT_EQ(detail->totalTrackedSeconds(), 1090.0);
    EXPECT_EQ(postCount(), 1);

    // Under a second apart as given, the same second once floored: still later, so accepted.
    test::await(detail->addSession(at(7000, 100), at(7000, 900)));
    // The order check looks at the times as given, 7000.100 and 7000.900, before they are cut to
    // 7000. Checking afterwards would refuse this session as ending when it starts.
    EXPECT_EQ(storedSessions(card).size(), 3);
    EXPECT_EQ(detail->errorMessage(), std::nullopt);
}

TEST_F(CardDetailOperationsTest, ASessionThatDoesNotEndAfterItStartsIsRefused)
{
    const TimeSession stored = addSession(card, 1000, 2000);
    load(card);
    clearPosts();

    // One end equals the start and the other lies a second before it; both are refused.
    for (const qint64 end : {qint64(5000), qint64(4999)}) {
        // Cleared each round, so that every refusal has to set the message itself.
        detail->dismissError();
        test::await(detail->addSession(at(5000), at(end)));
        EXPECT_EQ(detail->errorMessage(), QStringLiteral("A session has to end after it starts.")) << end;
    }
    // An edit without an end is refused too, with the same message, although a stored session may
    // have none. The other two copies end at 1000 and at 999 against a start of 1000.
    TimeSession open = stored;
    open.endedAt.reset();
    TimeSession endsAtItsStart = stored;
    endsAtItsStart.endedAt = stored.startedAt;
    TimeSession endsBeforeItsStart = stored;
    endsBeforeItsStart.endedAt = stored.startedAt.addSecs(-1);
    for (const TimeSession& edited : {open, endsAtItsStart, endsBeforeItsStart}) {
        detail->dismissError();
        test::await(detail->updateSession(edited));
        EXPECT_EQ(detail->errorMessage(), QStringLiteral("A session has to end after it starts."));
    }
    EXPECT_EQ(storedSessions(card), QList<TimeSession> {stored});
    // No post shows that the refusal comes before any write, not after one that is undone.
    EXPECT_EQ(postCount(), 0);
}

TEST_F(CardDetailOperationsTest, EditingASessionWritesItsTimesAndNoteButNotItsMood)
{
    TimeSession session = addSession(card, 1000, 2000);
    load(card);

    TimeSession edited = session;
    edited.startedAt = Timestamp::fromSecsSinceEpoch(1500);
    edited.endedAt = Timestamp::fromSecsSinceEpoch(3000);
    edited.note = QStringLiteral("Reviewed the draft");
    edited.mood = Mood::focused;
    test::await(detail->updateSession(edited));

    // The expected row is the edit without its mood: the times and the note are written, while the
    // mood given here is ignored and the row keeps having none.
    TimeSession expected = edited;
    expected.mood.reset();
    EXPECT_EQ(storedSessions(card), QList<TimeSession> {expected});
    EXPECT_EQ(detail->sessions(), QList<TimeSession> {expected});
    EXPECT_EQ(detail->errorMessage(), std::nullopt);
}

TEST_F(CardDetailOperationsTest, EditingASessionDeletedMeanwhileSaysSoAndDropsIt)
{
    const TimeSession kept = addSession(card, 100, 200);
    const TimeSession deleted = addSession(card, 1000, 2000);
    load(card);
    // Deleted directly in the database, so the model still lists the session when the edit
    // arrives.
    test::await(database->deleteSession(deleted.id));

    TimeSession edited = deleted;
    edited.note = QStringLiteral("too late");
    test::await(detail->updateSession(edited));
    // An update that finds no row gets a message of its own instead of a database error, and the
    // sessions are read again so that the stale one goes.
    EXPECT_EQ(detail->errorMessage(), QStringLiteral("That session has already been deleted."));
    EXPECT_EQ(detail->sessions(), QList<TimeSession> {kept});
}

TEST_F(CardDetailOperationsTest, AnEditThatFailsOtherwiseShowsItsErrorAndReadsTheSessionsAgain)
{
    const TimeSession session = addSession(card, 1000, 2000);
    load(card);
    refuse(QStringLiteral("time_sessions"), QStringLiteral("UPDATE"));
    // Stored after load, so the model does not know of it yet. Its presence in the list below
    // proves that the sessions were read again although the update failed. The trigger refuses
    // updates alone, so this insert goes through.
    const TimeSession addedMeanwhile = addSession(card, 3000, 4000);

    TimeSession edited = session;
    edited.note = QStringLiteral("refused");
    test::await(detail->updateSession(edited));
    EXPECT_TRUE(detail->errorMessage().value_or(QString()).contains(QStringLiteral("refused by the test")));
    EXPECT_EQ(detail->sessions(), (QList<TimeSession> {addedMeanwhile, session}));
}

// When the re-read after an edit fails, its error shows only where no message is shown already.
TEST_F(CardDetailOperationsTest, AFailedReadAfterAnEditKeepsAnEarlierMessage)
{
    const TimeSession session = addSession(card, 1000, 2000);
    load(card);
    // The session being edited is put in beside the unreadable one, under its own id, so that the
    // update finds its row. The edit then succeeds, and just the reading that follows it fails.
    storeUnreadableSession(card)->execute(
        QStringLiteral("INSERT INTO time_sessions VALUES ('%1', '%2', 1000, 2000, 'manual', 1.0, NULL, NULL, NULL)")
            .arg(session.id, card.id));

    test::await(detail->updateSession(session));
    EXPECT_EQ(detail->errorMessage(), unreadableSessionText());
    EXPECT_EQ(detail->sessions(), QList<TimeSession> {session}) << "the list as it was";

    // Refused because it ends when it starts, which replaces the reading error with the message
    // about order.
    test::await(detail->addSession(at(5), at(5))); // an earlier message
    test::await(detail->updateSession(session));
    // The second edit meets the same reading error but leaves the message that is already there. A
    // successful write does not clear it either.
    EXPECT_EQ(detail->errorMessage(), CardDetailModel::sessionOrderText());
}

TEST_F(CardDetailOperationsTest, DeletingASessionReadsTheSessionsAgain)
{
    const TimeSession kept = addSession(card, 100, 200);
    const TimeSession deleted = addSession(card, 1000, 2000);
    load(card);
    clearPosts();

    // The result tells the caller whether the session is gone: true here, false below when the
    // trigger stops the delete.
    EXPECT_TRUE(test::await(detail->deleteSession(deleted)));
    EXPECT_EQ(storedSessions(card), QList<TimeSession> {kept});
    EXPECT_EQ(detail->sessions(), QList<TimeSession> {kept});
    EXPECT_EQ(postCount(), 1);

    // Added after the first delete, which it would have refused as well.
    refuse(QStringLiteral("time_sessions"), QStringLiteral("DELETE"));
    EXPECT_FALSE(test::await(detail->deleteSession(kept))) << "the row is still there";
    EXPECT_TRUE(detail->errorMessage().value_or(QString()).contains(QStringLiteral("refused by the test")));
    // A failed delete must not take the session off the list, since its row is still stored.
    EXPECT_EQ(detail->sessions(), QList<TimeSession> {kept});
}

TEST_F(CardDetailOperationsTest, TheTrackedTimeCountsEndedSessionsOnly)
{
    load(card);
    EXPECT_EQ(detail->totalTrackedSeconds(), 0.0);

    addSession(card, 5000, std::nullopt);
    load(card);
    EXPECT_EQ(detail->totalTrackedSeconds(), 0.0) << "a running session adds nothing";

    addSession(card, 100, 200);
    addSession(card, 300, 450);
    load(card);
    // 200 - 100 = 100 and 450 - 300 = 150 make 250. The running session from 5000 is still stored
    // and adds nothing.
    EXPECT_EQ(detail->totalTrackedSeconds(), 250.0);
}

TEST_F(CardDetailOperationsTest, ASessionSpanningTheWholeRangeCountsAsTheLongestTime)
{
    // The difference between these two ends is 2^64 - 1, which does not fit into qint64. Plain
    // subtraction would overflow, so the result has to stop at the largest value.
    addSession(card, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    load(card);
    EXPECT_EQ(detail->totalTrackedSeconds(), double(std::numeric_limits<qint64>::max()));
}

TEST_F(CardDetailOperationsTest, WithoutACardSessionEditsStoreNothing)
{
    const TimeSession session = addSession(card, 1000, 2000);
    // The times are in order, so what keeps this session from being stored is the lack of a shown
    // card. None of the three calls leaves a message.
    test::await(detail->addSession(at(5000), at(6000)));
    TimeSession edited = session;
    edited.note = QStringLiteral("no card shown");
    test::await(detail->updateSession(edited));
    test::await(detail->deleteSession(session));

    EXPECT_EQ(storedSessions(card), QList<TimeSession> {session});
    EXPECT_EQ(detail->errorMessage(), std::nullopt);
    EXPECT_EQ(detail->sessions(), QList<TimeSession>());
}

TEST_F(CardDetailOperationsTest, PreviewingTheSelectedItem)
{
    const ChecklistItem item = addItem(card, QStringLiteral("a.txt"), 0);
    ChecklistItem lost = addItem(card, QStringLiteral("b.txt"), 1);
    // Spoiled in the table before load, so that the model's own list holds the bookmark that
    // cannot be resolved.
    inspect()->execute(QStringLiteral("UPDATE checklist_items SET bookmark = x'00' WHERE id = '%1'").arg(lost.id));
    lost.bookmark = QByteArray(1, '\0');
    load(card);
    const QUrl earlier = QUrl::fromLocalFile(QStringLiteral("/shown/before.txt"));
    const QUrl file = QUrl::fromLocalFile(folderOf(QStringLiteral("Alpha")) + QStringLiteral("/a.txt"));

    // A known starting value tells a preview that was left alone from one that was cleared.
    detail->setPreviewURL(earlier);
    detail->previewSelectedItem();
    EXPECT_EQ(detail->previewURL(), earlier) << "nothing selected";
    detail->setSelectedItemID(QStringLiteral("NOT-ON-THE-LIST"));
    detail->previewSelectedItem();
    EXPECT_EQ(detail->previewURL(), earlier) << "the selection is no longer on the list";

    detail->setSelectedItemID(item.id);
    detail->previewSelectedItem();
    EXPECT_EQ(detail->previewURL(), file);

    detail->setSelectedItemID(lost.id);
    detail->previewSelectedItem();
    // Unlike a missing selection, a listed item that cannot be resolved clears the preview, so the
    // earlier file does not stay on show for it.
    EXPECT_EQ(detail->previewURL(), std::nullopt) << "a bookmark that does not resolve";

    // The selection is still on the other item here, so the preview has to come from the argument.
    detail->preview(item); // a row's own preview, selected or not
    EXPECT_EQ(detail->previewURL(), file);
    EXPECT_EQ(detail->errorMessage(), std::nullopt);
    // Resolving files for preview must not leave scopes open beyond the one that loading the card
    // opened.
    EXPECT_EQ(openScopes(), 1) << "only the folder's scope is held";
}

TEST_F(CardDetailOperationsTest, OpeningAndRevealingGoThroughTheWorkspace)
{
    const ChecklistItem item = addItem(card, QStringLiteral("a.txt"), 0);
    // Has the same id as the good item and differs in its bookmark alone. If the model looked the
    // item up by id, it would find the bookmark that works and open the file a second time.
    ChecklistItem lost = item;
    lost.bookmark = QByteArrayLiteral("not a bookmark");
    load(card);
    const QUrl file = QUrl::fromLocalFile(folderOf(QStringLiteral("Alpha")) + QStringLiteral("/a.txt"));

    detail->open(item);
    detail->revealInFinder(item);
    detail->open(lost);
    detail->revealInFinder(lost);
    // One entry in each list means that the unresolvable copy never reached the workspace. It is
    // dropped without a message.
    EXPECT_EQ(workspace->opened, QList<QUrl> {file});
    EXPECT_EQ(workspace->revealed, QList<QList<QUrl>> {{file}});
    EXPECT_EQ(detail->errorMessage(), std::nullopt);
    EXPECT_EQ(openScopes(), 1);
}

TEST_F(CardDetailOperationsTest, AnOperationWhoseModelIsReleasedMeanwhileEndsQuietly)
{
    writeFile(QStringLiteral("Alpha"), QStringLiteral("a.txt"));
    const TimeSession session = addSession(card, 1000, 2000);
    load(card);
    const FolderEntry entry = entryNamed(QStringLiteral("a.txt"));

    // QCoro tasks start when called and run to their first suspension, so three operations are
    // under way when the model is destroyed. They are awaited afterwards and have to finish
    // without touching it.
    QCoro::Task<> adding = detail->addSession(at(5000), at(6000));
    QCoro::Task<> editing = detail->updateSession(session);
    QCoro::Task<> promoting = detail->addToChecklist(entry);
    detail.reset();
    test::await(std::move(adding));
    test::await(std::move(editing));
    test::await(std::move(promoting));
    // The stored session and the added one make two: releasing the model does not cancel a write
    // that has started.
    EXPECT_EQ(storedSessions(card).size(), 2) << "the write had begun";
    // The folder's scope, held while the card is loaded, has to be given back when the model goes.
    EXPECT_EQ(openScopes(), 0);
}

} // namespace
