/*
 * Checks how cards are stored, read, moved and written back through Database, against a SQLite
 * file that a second connection can open too. A typical test seeds the cards table, which also
 * resets the post counter, awaits a database call, then compares the rows read back and the number
 * of posts. Connections from inspect() stand in for another program: they plant triggers, locks,
 * malformed rows or outside changes. Failures are compared by their exact text, so rewording an
 * error or a statement in the storage code shows up here. Later tests cover reuse of an earlier
 * read, where list sharing rather than mere equality is checked.
 */
#include "storage/CardResolution.h"
#include "storage/Database.h"
#include "storage/FractionalIndex.h"
#include "storage/RepositoryError.h"
#include "storage/SQLiteError.h"
#include "storage/SecurityScopedBookmark.h"
#include "support/CardRows.h"
#include "support/DatabaseFixture.h"
#include "support/FakeFilePlatform.h"
#include "support/LogCapture.h"
#include "support/Printers.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace plenko;
using plenko::test::await;
using Availability = CardResolution::Availability;

namespace {

using test::makeCard;

// Adds card helpers to the shared fixture, which supplies the database, the file path, the clock
// value now and the post counter. The helpers block on a task with await, so a step has finished
// before the next one starts.
class CardRepositoryTest : public test::DatabaseFixture {
protected:
    // Replaces every card with these, and forgets the posts that took.
    void store(const QList<Card>& cards)
    {
        // Emptying the table first lets the cases of one test reuse identifiers such as A, which
        // would otherwise fail the unique constraint on cards.id. Other tables are not emptied
        // directly, so a project added earlier is still there.
        await(database->run(
            [](SQLiteConnection& connection) { connection.execute(QStringLiteral("DELETE FROM cards")); }));
        for (const Card& card : cards)
            await(database->insertCard(card));
        // Must come last: an insert posts once, so storing three cards would otherwise leave a
        // count of three before the write under test has run.
        clearPosts();
    }

    // An unknown identifier gives an empty optional rather than an exception. Callers that
    // dereference the result directly rely on having stored that card themselves.
    std::optional<Card> stored(const QString& id) { return await(database->fetchCard(id)); }

    // A connection of its own on a cards table without the schema's checks, for rows they would refuse.
    std::shared_ptr<SQLiteConnection> withoutChecks()
    {
        auto inspector = inspect();
        inspector->execute(QStringLiteral(
            "PRAGMA foreign_keys = OFF; DROP TABLE cards;"
            "CREATE TABLE cards (id TEXT, bookmark BLOB, display_path TEXT, display_name TEXT, status TEXT,"
            " priority TEXT, project_id TEXT, deadline INTEGER, sort_order REAL, is_missing INTEGER,"
            " created_at INTEGER, status_changed_at INTEGER, last_seen_file_count INTEGER, finder_tag TEXT,"
            " title TEXT, goal TEXT)"));
        return inspector;
    }

    // The identifiers and sort orders of one column, in order.
    QList<std::pair<QString, double>> column(CardStatus status)
    {
        QList<std::pair<QString, double>> entries;
        // The result relies on fetchCards returning cards by ascending sort order across statuses;
        // filtering keeps that order. Nothing is sorted here, so a wrong order in the read stays
        // visible to the caller.
        for (const Card& card : await(database->fetchCards())) {
            if (card.status == status)
                entries.append({card.id, card.sortOrder});
        }
        return entries;
    }

    // The readable text of what the task threw, or nothing.
    template <typename T>
    std::optional<QString> failureOf(QCoro::Task<T>&& task)
    {
        // Catches anything, so SQLite errors and repository errors both come back as text. A task
        // that succeeds gives an empty optional, which never equals an expected message, so an
        // unexpected success fails the comparison too.
        try {
            await(std::move(task));
        } catch (...) {
            return describe(std::current_exception());
        }
        return std::nullopt;
    }
};

TEST_F(CardRepositoryTest, StoresAndReadsBackEveryField)
{
    // This card carries a value in the optional fields as well, including text with line breaks
    // and a character outside ASCII, so a column dropped or swapped by the insert or the read
    // makes the whole-card comparison fail.
    Card full = makeCard(QStringLiteral("FULL"), CardStatus::waiting, 2.5);
    full.priority = Priority::thisWeek;
    // The project row has to exist before the card is inserted, because project_id is an enforced
    // foreign key.
    await(database->run([](SQLiteConnection& connection) {
        connection.execute(QStringLiteral("INSERT INTO projects VALUES ('P', 'Work', '#2A78D6')"));
    }));
    full.projectID = QStringLiteral("P");
    full.deadline = Timestamp::fromSecsSinceEpoch(1'800'086'400);
    full.isMissing = true;
    full.lastSeenFileCount = 17;
    full.finderTag = QStringLiteral("Plenko: Waiting");
    full.title = QStringLiteral("Titel ✓");
    full.goal = QStringLiteral("# Goal\n\nShip it.");
    Card bare = makeCard(QStringLiteral("BARE"), CardStatus::complete, -1.0);
    bare.bookmark.clear(); // a zero-length blob, not NULL
    const Card middle = makeCard(QStringLiteral("MIDDLE"), CardStatus::notStarted, 0.5);

    // Stored in the order 2.5, -1.0, 0.5, so neither insertion order nor grouping by status could
    // give the expected list by chance.
    store({full, bare, middle});
    // Ascending sort order, statuses interleaved.
    EXPECT_EQ(await(database->fetchCards()), (QList<Card> {bare, middle, full}));
    EXPECT_EQ(stored(QStringLiteral("FULL")), full);
    EXPECT_EQ(stored(QStringLiteral("BARE")), bare);
    EXPECT_EQ(stored(QStringLiteral("NOPE")), std::nullopt);

    // The next order is the largest one in that status plus one: 2.5 gives 3.5. The two results of
    // 0.0 below differ in origin: complete holds -1.0, and in progress is empty and starts at
    // zero.
    EXPECT_EQ(await(database->nextSortOrder(CardStatus::waiting)), 3.5);
    EXPECT_EQ(await(database->nextSortOrder(CardStatus::complete)), 0.0);
    EXPECT_EQ(await(database->nextSortOrder(CardStatus::inProgress)), 0.0);
    EXPECT_EQ(postCount(), 0) << "reads never post";
}

TEST_F(CardRepositoryTest, RelinkingForgetsTheTagWrittenOnTheOldFolder)
{
    Card tagged = makeCard(QStringLiteral("A"), CardStatus::inProgress);
    tagged.finderTag = QStringLiteral("Plenko: In Progress");
    store({tagged});
    await(database->relinkCard(tagged.id, QUrl::fromLocalFile(QStringLiteral("/elsewhere/A")), QByteArray("moved")));
    const std::optional<Card> relinked = stored(tagged.id);
    // Stops the test here if the card is gone, since the lines below dereference the optional.
    ASSERT_TRUE(relinked);
    EXPECT_EQ(relinked->finderTag, std::nullopt) << "so that the next mirror pass tags the new folder";
    EXPECT_EQ(relinked->displayPath, QStringLiteral("/elsewhere/A"));
}

TEST_F(CardRepositoryTest, EveryWriteStoresItsValueAndPostsWhereItShould)
{
    // The name holds spaces and a percent sign because these are the characters a URL rewrites:
    // taken in encoded form, it would be stored as New%20100%25%20folder.
    const QString folder = QStringLiteral("/Volumes/Work/New 100% folder");
    // The write is a function rather than a ready task, so nothing reaches the database until the
    // loop has prepared the table for that case. The check receives card A as read back
    // afterwards, which is empty once the card has been deleted.
    struct Case {
        const char* what;
        std::function<QCoro::Task<>(Database&)> write;
        int posts;
        std::function<void(const std::optional<Card>&)> check; // of card A afterwards
    };
    // Posts follow what concerns the board. An update whose identifier matches no row still posts
    // once, as the entry for NOPE expects, while the seen file count and the Finder tag are stored
    // silently. Write-backs post only when a row really changes. A new write method belongs in
    // this table with its expected count.
    const std::vector<Case> cases = {
        {"insertCard", [](Database& db) { return db.insertCard(makeCard(QStringLiteral("B"))); }, 1,
            [this](
                const std::optional<Card>&) { EXPECT_EQ(stored(QStringLiteral("B")), makeCard(QStringLiteral("B"))); }},
        {"moveCard", [](Database& db) { return db.moveCard(QStringLiteral("A"), CardStatus::inProgress, 0); }, 1,
            [this](const std::optional<Card>& a) {
                // The target column is empty, so index 0 gives the order 0.0. The time of the
                // status change comes from the fixture's clock and not from the system, which is
                // why it can be compared exactly.
                EXPECT_EQ(a->status, CardStatus::inProgress);
                EXPECT_EQ(a->sortOrder, 0.0);
                EXPECT_EQ(a->statusChangedAt, Timestamp(now));
            }},
        {"relinkCard",
            [folder](Database& db) {
                return db.relinkCard(QStringLiteral("A"), QUrl::fromLocalFile(folder), QByteArray("new bookmark"));
            },
            1,
            [folder](const std::optional<Card>& a) {
                // The display name is not passed in; it is taken from the last component of the
                // new folder's path.
                EXPECT_EQ(a->bookmark, QByteArray("new bookmark"));
                EXPECT_EQ(a->displayPath, folder) << "the plain path, not percent-encoded";
                EXPECT_EQ(a->displayName, QStringLiteral("New 100% folder"));
                EXPECT_FALSE(a->isMissing);
            }},
        {"setPriority", [](Database& db) { return db.setPriority(Priority::today, QStringLiteral("A")); }, 1,
            [](const std::optional<Card>& a) { EXPECT_EQ(a->priority, Priority::today); }},
        {"setPriority of no card", [](Database& db) { return db.setPriority(Priority::now, QStringLiteral("NOPE")); },
            1, [](const std::optional<Card>& a) { EXPECT_EQ(a->priority, Priority::later); }},
        {"setProject", [](Database& db) { return db.setProject(QStringLiteral("P"), QStringLiteral("A")); }, 1,
            [](const std::optional<Card>& a) { EXPECT_EQ(a->projectID, QStringLiteral("P")); }},
        {"setProject none", [](Database& db) { return db.setProject(std::nullopt, QStringLiteral("A")); }, 1,
            [](const std::optional<Card>& a) { EXPECT_EQ(a->projectID, std::nullopt); }},
        {"setDeadline",
            [](Database& db) {
                // Deadlines are kept in whole seconds and the rest is cut off, not rounded:
                // 1,800,000,001,999 milliseconds becomes 1,800,000,001 seconds, although
                // 1,800,000,002 is nearer.
                return db.setDeadline(
                    Timestamp(QDateTime::fromMSecsSinceEpoch(1'800'000'001'999, Qt::UTC)), QStringLiteral("A"));
            },
            1,
            [](const std::optional<Card>& a) { EXPECT_EQ(a->deadline, Timestamp::fromSecsSinceEpoch(1'800'000'001)); }},
        {"setDeadline none", [](Database& db) { return db.setDeadline(std::nullopt, QStringLiteral("A")); }, 1,
            [](const std::optional<Card>& a) { EXPECT_EQ(a->deadline, std::nullopt); }},
        {"setCardText",
            [](Database& db) {
                return db.setCardText(QStringLiteral("Goal"), Database::CardTextColumn::goal, QStringLiteral("A"));
            },
            1, [](const std::optional<Card>& a) { EXPECT_EQ(a->goal, QStringLiteral("Goal")); }},
        {"deleteCard", [](Database& db) { return db.deleteCard(QStringLiteral("A")); }, 1,
            [](const std::optional<Card>& a) { EXPECT_EQ(a, std::nullopt); }},
        {"setLastSeenFileCount", [](Database& db) { return db.setLastSeenFileCount(42, QStringLiteral("A")); }, 0,
            [](const std::optional<Card>& a) { EXPECT_EQ(a->lastSeenFileCount, 42); }},
        {"setFinderTag",
            [](Database& db) { return db.setFinderTag(QStringLiteral("Plenko: Complete"), QStringLiteral("A")); }, 0,
            [](const std::optional<Card>& a) { EXPECT_EQ(a->finderTag, QStringLiteral("Plenko: Complete")); }},
        {"setFinderTag none", [](Database& db) { return db.setFinderTag(std::nullopt, QStringLiteral("A")); }, 0,
            [](const std::optional<Card>& a) { EXPECT_EQ(a->finderTag, std::nullopt); }},
        {"applyResolutions that change a card",
            [](Database& db) {
                Card a = makeCard(QStringLiteral("A"));
                // The values after the path are the refreshed bookmark, the failure text and the
                // bookmark that was resolved. The last equals the stored one, so the resolution
                // counts as current, and the missing flag is the one thing that differs from the
                // row.
                return db.applyResolutions({{a.id,
                    CardResolution {a.id, std::nullopt, Availability::missing, a.displayName, a.displayPath,
                        std::nullopt, QStringLiteral("gone"), a.bookmark}}});
            },
            1, [](const std::optional<Card>& a) { EXPECT_TRUE(a->isMissing); }},
        {"applyResolutions that change nothing",
            [](Database& db) {
                Card a = makeCard(QStringLiteral("A"));
                // Name, path, bookmark and missing flag agree with the stored row, so the
                // write-back has nothing to do and must stay silent.
                return db.applyResolutions({{a.id,
                    CardResolution {a.id, QUrl::fromLocalFile(a.displayPath), Availability::available, a.displayName,
                        a.displayPath, std::nullopt, std::nullopt, a.bookmark}}});
            },
            0, [](const std::optional<Card>& a) { EXPECT_EQ(a, makeCard(QStringLiteral("A"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The project outlives a case, since store clears only cards. OR IGNORE makes the repeated
        // insert from the second case onwards a no-op instead of a constraint failure, and the row
        // is there when setProject needs it.
        await(database->run([](SQLiteConnection& connection) {
            connection.execute(QStringLiteral("INSERT OR IGNORE INTO projects VALUES ('P', 'Work', '#2A78D6')"));
        }));
        // A fresh card A and a zeroed counter before each write make the cases independent of
        // their order, so the one that deletes the card does not disturb those after it.
        store({makeCard(QStringLiteral("A"))});
        await(c.write(*database));
        EXPECT_EQ(postCount(), c.posts);
        c.check(stored(QStringLiteral("A")));
    }
}

TEST_F(CardRepositoryTest, ADatabaseWithoutANotifierWritesAndPostsNothing)
{
    auto connection = SQLiteConnection::open(path, SQLiteConnection::Access::readWrite);
    connection->configure();
    // A second Database on the same file, with an empty notifier and the fixture's clock. It needs
    // its own connection, opened and configured by hand just above.
    Database silent(connection, path, std::nullopt, [this] { return now; });
    await(silent.insertCard(makeCard(QStringLiteral("A"))));
    await(silent.moveCard(QStringLiteral("A"), CardStatus::complete, 0));
    // Read through the fixture's own database, which shows that the silent writes were committed
    // to the shared file and not merely visible on the connection that made them.
    EXPECT_EQ(stored(QStringLiteral("A"))->status, CardStatus::complete);
    EXPECT_EQ(postCount(), 0);
}

TEST_F(CardRepositoryTest, SetCardTextStoresTheTrimmedTextOrNullInItsOwnColumnOnly)
{
    struct Case {
        std::optional<QString> text;
        std::optional<QString> stored;
    };
    // Only the two ends are trimmed, so the blank line inside the second text survives. Text that
    // is nothing but whitespace, an empty string and no text at all end up alike as NULL, so a
    // reader never meets an empty title or goal stored this way.
    const std::vector<Case> cases = {
        {QStringLiteral("  Launch plan \n"), QStringLiteral("Launch plan")},
        {QStringLiteral("Line one\n\nline two"), QStringLiteral("Line one\n\nline two")},
        {QStringLiteral(" \n\t\r\n "), std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        for (const auto column : {Database::CardTextColumn::title, Database::CardTextColumn::goal}) {
            Card card = makeCard(QStringLiteral("A"));
            // Both columns start with old text. A write that hit the wrong column, or that skipped
            // storing NULL, would leave or remove one of these values and be noticed.
            card.title = QStringLiteral("old title");
            card.goal = QStringLiteral("old goal");
            store({card});
            await(database->setCardText(c.text, column, card.id));
            const bool title = column == Database::CardTextColumn::title;
            const std::optional<Card> after = stored(card.id);
            // For the title pass the title must be the expected text and the goal still "old
            // goal"; for the goal pass the roles are reversed.
            EXPECT_EQ(after->title, title ? c.stored : card.title)
                << c.text.value_or(QStringLiteral("(none)")).toStdString();
            EXPECT_EQ(after->goal, title ? card.goal : c.stored)
                << c.text.value_or(QStringLiteral("(none)")).toStdString();
            // Clearing a text counts as a change like any other and posts once.
            EXPECT_EQ(postCount(), 1);
        }
    }
}

TEST_F(CardRepositoryTest, DeletingACardTakesItsLinksChecklistAndSessions)
{
    store({makeCard(QStringLiteral("A")), makeCard(QStringLiteral("B"), CardStatus::notStarted, 1.0)});
    auto inspector = inspect();
    // Both cards carry the same tag, so the link of B can show that the delete is confined to card
    // A. The tag is inserted before the links that name it.
    inspector->execute(
        QStringLiteral("INSERT INTO tags (id, name) VALUES ('T', 'urgent');"
                       "INSERT INTO card_tags VALUES ('A', 'T'), ('B', 'T');"
                       "INSERT INTO checklist_items VALUES ('I', 'A', X'01', 'notes.md', 0, 0, 0.0);"
                       "INSERT INTO time_sessions (id, card_id, started_at, source) VALUES ('S', 'A', 1, 'manual');"));
    await(database->deleteCard(QStringLiteral("A")));
    // Two links less the one of card A leaves one. The delete names just the card, and the
    // dependent rows go with it.
    EXPECT_EQ(inspector->scalarInt(QStringLiteral("SELECT count(*) FROM card_tags")), 1);
    EXPECT_EQ(inspector->scalarInt(QStringLiteral("SELECT count(*) FROM checklist_items")), 0);
    EXPECT_EQ(inspector->scalarInt(QStringLiteral("SELECT count(*) FROM time_sessions")), 0);
    // The tag is shared data and stays, even though one of its links has gone.
    EXPECT_EQ(inspector->scalarInt(QStringLiteral("SELECT count(*) FROM tags")), 1);
    EXPECT_EQ(postCount(), 1);
}

TEST_F(CardRepositoryTest, AFailedWritePostsNothingAndLeavesTheFileAsItWas)
{
    // A case gives the rows to start from, optional SQL that makes the write fail, the write, and
    // the complete error text expected.
    struct Case {
        const char* what;
        QList<Card> cards;
        QString setupSQL; // run on a second connection before the file is looked at
        std::function<QCoro::Task<>(Database&)> write;
        QString description;
    };
    // The identifier B is free in the case that uses this card, so the unknown project is the sole
    // reason for the refusal.
    Card unknownProject = makeCard(QStringLiteral("B"));
    unknownProject.projectID = QStringLiteral("NO PROJECT");
    // A and B hold neighbouring doubles, with no value strictly between them. Moving X to index 1
    // therefore has to renumber the column before it can place the card, and so has already
    // changed rows when the trigger refuses.
    const QList<Card> exhaustedColumn = {makeCard(QStringLiteral("A"), CardStatus::notStarted, 1.0),
        makeCard(QStringLiteral("B"), CardStatus::notStarted, std::nextafter(1.0, 2.0)),
        makeCard(QStringLiteral("X"), CardStatus::inProgress, 0.0)};
    // The SQL quoted in an error is shortened: the insert statement is cut so that it takes 120
    // characters with its three dots, while the shorter updates appear whole. Changing the column
    // list of such a statement, or the order of its columns, changes these strings as well.
    const std::vector<Case> cases = {
        {"a duplicate identifier", {makeCard(QStringLiteral("A"))}, QString(),
            [](Database& db) { return db.insertCard(makeCard(QStringLiteral("A"))); },
            QStringLiteral("SQLite error 19 (UNIQUE constraint failed: cards.id) while stepping INSERT INTO cards (id, "
                           "bookmark, display_path, display_name, status, priority, project_id, deadline, sort_order, "
                           "is_m...")},
        {"a card in an unknown project", {makeCard(QStringLiteral("A"))}, QString(),
            [unknownProject](Database& db) { return db.insertCard(unknownProject); },
            QStringLiteral("SQLite error 19 (FOREIGN KEY constraint failed) while stepping INSERT INTO cards (id, "
                           "bookmark, display_path, display_name, status, priority, project_id, deadline, sort_order, "
                           "is_m...")},
        {"an unknown project", {makeCard(QStringLiteral("A"))}, QString(),
            [](Database& db) { return db.setProject(QStringLiteral("NO PROJECT"), QStringLiteral("A")); },
            QStringLiteral("SQLite error 19 (FOREIGN KEY constraint failed) while stepping UPDATE cards SET project_id "
                           "= ? WHERE id = ?")},
        {"moving a card that is gone", {makeCard(QStringLiteral("A"))}, QString(),
            [](Database& db) { return db.moveCard(QStringLiteral("GONE"), CardStatus::complete, 0); },
            QStringLiteral("No row GONE in cards.")},
        {"a move refused after the column was renumbered", exhaustedColumn,
            QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF status ON cards BEGIN SELECT RAISE(ABORT, "
                           "'refused'); END"),
            [](Database& db) { return db.moveCard(QStringLiteral("X"), CardStatus::notStarted, 1); },
            QStringLiteral("SQLite error 19 (refused) while stepping UPDATE cards SET status = ?, sort_order = ?, "
                           "status_changed_at = ? WHERE id = ?")},
        {"a write-back refused at its second card",
            {makeCard(QStringLiteral("A")), makeCard(QStringLiteral("B"), CardStatus::notStarted, 1.0)},
            QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON cards WHEN NEW.id = 'B' BEGIN SELECT RAISE(ABORT, "
                           "'refused'); END"),
            [](Database& db) {
                // Both cards are reported missing, so both need an update, but the trigger aborts
                // for B alone. Whatever was already written for A has to be undone with it,
                // because the write-back is one transaction.
                QHash<QString, CardResolution> resolutions;
                for (const QString& id : {QStringLiteral("A"), QStringLiteral("B")}) {
                    const Card card = makeCard(id);
                    resolutions.insert(id,
                        CardResolution {id, std::nullopt, Availability::missing, card.displayName, card.displayPath,
                            std::nullopt, QStringLiteral("gone"), card.bookmark});
                }
                return db.applyResolutions(resolutions);
            },
            QStringLiteral("SQLite error 19 (refused) while stepping UPDATE cards SET bookmark = ?, display_path = ?, "
                           "display_name = ?, is_missing = ? WHERE id = ?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.cards);
        auto inspector = inspect();
        // A trigger planted by the previous case is still in the file, since store removes rows
        // only. It fires on UPDATE, so it did not hinder the deletes and inserts of store, but it
        // would refuse or misdirect the next case.
        inspector->execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse"));
        if (!c.setupSQL.isEmpty())
            inspector->execute(c.setupSQL);
        // Taken after the setup SQL, so that creating the trigger is not mistaken for a change
        // made by the failed write. Comparing the file itself also reveals a leftover renumbering,
        // which the error text would not.
        const QByteArray before = fileImage();
        EXPECT_EQ(failureOf(c.write(*database)), c.description);
        EXPECT_EQ(postCount(), 0);
        EXPECT_EQ(fileImage(), before);
    }
}

// While another connection holds the write lock, any "BEGIN IMMEDIATE" would wait and then fail as busy.
TEST_F(CardRepositoryTest, AMoveOfAMissingCardAndAWriteBackOfNothingOpenNoTransaction)
{
    const Card card = makeCard(QStringLiteral("A"));
    store({card});
    auto writer = inspect();
    writer->execute(QStringLiteral("BEGIN IMMEDIATE"));
    // The card is looked up before a write transaction is asked for. In the reverse order this
    // would report a busy database instead of the absent row.
    EXPECT_EQ(failureOf(database->moveCard(QStringLiteral("GONE"), CardStatus::complete, 0)),
        QStringLiteral("No row GONE in cards."));
    // The resolution agrees with the row, so reading is enough. An attempt to take the write lock
    // would throw out of await and fail the test.
    await(database->applyResolutions({{card.id,
        CardResolution {card.id, QUrl::fromLocalFile(card.displayPath), Availability::available, card.displayName,
            card.displayPath, std::nullopt, std::nullopt, card.bookmark}}}));
    writer->execute(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(postCount(), 0);
}

TEST_F(CardRepositoryTest, AMalformedRowFailsTheReadWithItsRepositoryError)
{
    // Rows the schema's checks would refuse, written into a table without them.
    auto inspector = withoutChecks();
    // Five values are bound: identifier, bookmark, status, priority and sort order. The eleven
    // literals fill the other columns by position in the table built by withoutChecks, so the two
    // lists have to be changed together.
    const QString insertSQL = QStringLiteral(
        "INSERT INTO cards VALUES (?, ?, '/p', 'p', ?, ?, NULL, NULL, ?, 0, 0, 0, NULL, NULL, NULL, NULL)");
    auto insertRow = [&](const QString& id, const SQLiteValue& bookmark, const SQLiteValue& status,
                         const SQLiteValue& priority, double sortOrder) {
        // scalarInt serves here to run a statement with bound values; its result is of no interest
        // for an insert. Binding lets a case pass NULL or a blob where text is expected.
        inspector->scalarInt(
            insertSQL, {SQLiteValue::text(id), bookmark, status, priority, SQLiteValue::real(sortOrder)});
    };

    struct Case {
        SQLiteValue bookmark;
        SQLiteValue status;
        SQLiteValue priority;
        QString detail;
    };
    const SQLiteValue bytes = SQLiteValue::blob("b");
    const SQLiteValue null = SQLiteValue::null();
    const auto text = [](const char* value) { return SQLiteValue::text(QString::fromUtf8(value)); };
    // The order of the checks is part of the contract: bookmark, then status, then priority, and
    // the first fault found is the one reported. Matching is exact to the letter case, so
    // 'Complete' is as unknown as 'archived', and NULL is named in the message rather than read as
    // a default.
    const std::vector<Case> cases = {
        {bytes, text("archived"), text("later"), QStringLiteral("unknown status 'archived'")},
        {bytes, text("Complete"), text("later"), QStringLiteral("unknown status 'Complete'")},
        {bytes, null, text("later"), QStringLiteral("unknown status 'NULL'")},
        {bytes, text("waiting"), text("someday"), QStringLiteral("unknown priority 'someday'")},
        {bytes, text("waiting"), null, QStringLiteral("unknown priority 'NULL'")},
        {null, text("waiting"), text("later"), QStringLiteral("bookmark is NULL")},
        {null, text("archived"), text("someday"), QStringLiteral("bookmark is NULL")}, // the first fault
        {bytes, text("archived"), text("someday"), QStringLiteral("unknown status 'archived'")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail.toStdString());
        inspector->execute(QStringLiteral("DELETE FROM cards"));
        // The good row sorts first, so the read has already decoded a card when it meets the bad
        // one. It must still fail as a whole and not hand back a shortened list.
        insertRow(QStringLiteral("GOOD"), bytes, text("waiting"), text("now"), 0.0);
        insertRow(QStringLiteral("BAD"), c.bookmark, c.status, c.priority, 1.0);
        const QString expected = QStringLiteral("Row BAD in cards could not be read: ") + c.detail;

        // Caught by type here, unlike in the checks below, because the kind, table, identifier and
        // detail are tested as separate fields in addition to the composed text.
        try {
            await(database->fetchCards());
            ADD_FAILURE() << "fetchCards gave a list";
        } catch (const RepositoryError& error) {
            EXPECT_EQ(error.kind, RepositoryError::Kind::malformedRow);
            EXPECT_EQ(error.table, QStringLiteral("cards"));
            EXPECT_EQ(error.id, QStringLiteral("BAD"));
            EXPECT_EQ(error.detail, c.detail);
            EXPECT_EQ(error.description(), expected);
        }
        EXPECT_EQ(failureOf(database->fetchCard(QStringLiteral("BAD"))), expected);
        // Reading one card is not affected by a malformed row elsewhere in the table.
        EXPECT_EQ(stored(QStringLiteral("GOOD"))->status, CardStatus::waiting);
        EXPECT_EQ(failureOf(database->moveCard(QStringLiteral("BAD"), CardStatus::complete, 0)), expected);
        // Even an empty set of resolutions reads the stored cards first, so a malformed row
        // surfaces here too.
        EXPECT_EQ(failureOf(database->applyResolutions({})), expected);
        EXPECT_EQ(postCount(), 0);
    }

    // A zero-length bookmark is bytes, and a missing flag counts only when it is exactly 1.
    inspector->execute(QStringLiteral("DELETE FROM cards"));
    insertRow(QStringLiteral("ODD"), SQLiteValue::blob(QByteArray()), text("complete"), text("this_week"), 0.0);
    inspector->execute(QStringLiteral("UPDATE cards SET is_missing = 2"));
    const std::optional<Card> odd = stored(QStringLiteral("ODD"));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->bookmark, QByteArray());
    EXPECT_FALSE(odd->isMissing);
    // In the table this priority is spelled this_week, with an underscore.
    EXPECT_EQ(odd->priority, Priority::thisWeek);
}

TEST_F(CardRepositoryTest, MovingPlacesTheCardBetweenItsNewNeighbours)
{
    // Not started: A 0.0, B 1.0, C 2.0. In progress: D 3.0, E 4.0. Waiting: empty.
    const QList<Card> board = {makeCard(QStringLiteral("A"), CardStatus::notStarted, 0.0),
        makeCard(QStringLiteral("B"), CardStatus::notStarted, 1.0),
        makeCard(QStringLiteral("C"), CardStatus::notStarted, 2.0),
        makeCard(QStringLiteral("D"), CardStatus::inProgress, 3.0),
        makeCard(QStringLiteral("E"), CardStatus::inProgress, 4.0)};
    // The index is the target position asked for, and the sort order is what the moved card should
    // hold afterwards.
    struct Case {
        const char* what;
        QString id;
        CardStatus status;
        qint64 index;
        double sortOrder;
    };
    // The index counts places while the moving card still stands in its old one. A at 0.0 sent to
    // index 2 lands before C, halfway between 1.0 and 2.0, so 1.5; had it been taken out first,
    // index 2 would mean the end. The top is the first order less one (3.0 gives 2.0), the end is
    // the last plus one (4.0 gives 5.0), and an index outside the column is brought to the nearer
    // end.
    const std::vector<Case> cases = {
        {"into an empty column", QStringLiteral("A"), CardStatus::waiting, 0, 0.0},
        {"into an empty column, any index", QStringLiteral("A"), CardStatus::waiting, 7, 0.0},
        {"to the top", QStringLiteral("A"), CardStatus::inProgress, 0, 2.0},
        {"to before the top", QStringLiteral("A"), CardStatus::inProgress, -1, 2.0},
        {"between", QStringLiteral("A"), CardStatus::inProgress, 1, 3.5},
        {"to the end", QStringLiteral("A"), CardStatus::inProgress, 2, 5.0},
        {"past the end", QStringLiteral("A"), CardStatus::inProgress, 40, 5.0},
        {"down its own column past the end", QStringLiteral("B"), CardStatus::notStarted, 3, 3.0},
        {"down its own column", QStringLiteral("A"), CardStatus::notStarted, 2, 1.5},
        {"onto its own place", QStringLiteral("B"), CardStatus::notStarted, 1, 1.0},
        {"onto its own place at the top", QStringLiteral("A"), CardStatus::notStarted, 0, 0.0},
        {"onto its own place at the end", QStringLiteral("C"), CardStatus::notStarted, 2, 2.0},
        {"up its own column", QStringLiteral("C"), CardStatus::notStarted, 1, 0.5},
        {"to the top of its own column", QStringLiteral("C"), CardStatus::notStarted, 0, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(board);
        // The clock moves on before each move, so a status time rewritten by a move within the
        // same column would differ from the stored one and be caught.
        now = now.addSecs(60);
        const Card before = *stored(c.id);
        await(database->moveCard(c.id, c.status, c.index));
        EXPECT_EQ(postCount(), 1);

        Card expected = before;
        expected.status = c.status;
        expected.sortOrder = c.sortOrder;
        if (c.status != before.status)
            expected.statusChangedAt = now; // only when it enters another column
        // The expected board is the starting one with a single card replaced, then put in reading
        // order. Comparing the whole list, not just the moved card, is what shows that the
        // neighbours keep their orders.
        QList<Card> cards = board;
        for (Card& card : cards) {
            if (card.id == c.id)
                card = expected;
        }
        std::sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) { return a.sortOrder < b.sortOrder; });
        EXPECT_EQ(await(database->fetchCards()), cards) << "no other row is written";
    }
}

// No room between the neighbours, two cards of one order (two writers once added them at the same
// time) and orders that are not finite all renumber the column once, and the move succeeds.
TEST_F(CardRepositoryTest, AColumnWithNoRoomOrOutOfOrderIsRenumberedAndTheMoveSucceeds)
{
    // This is the smallest double above 1.0. The mean of the two rounds to one of them, so a card
    // placed between them would share a neighbour's order.
    const double afterOne = std::nextafter(1.0, 2.0);
    const double inf = std::numeric_limits<double>::infinity();
    using Column = QList<std::pair<QString, double>>;
    // One column before and after the move, given as identifiers with their orders, so both the
    // sequence and the exact numbers are checked.
    struct Case {
        const char* what;
        Column start; // of the not-started column; X stands in progress
        QString id;
        qint64 index;
        Column column;
    };
    const Column noRoom {{QStringLiteral("A"), 1.0}, {QStringLiteral("B"), afterOne}, {QStringLiteral("C"), 5.0}};
    // Renumbering assigns 0.0, 1.0, 2.0 and so on in the current order, and then the usual placing
    // rules apply: X at index 1 gets 0.5, at the end 2.0, at the top -1.0. Infinity needs this
    // because adding or subtracting one leaves it unchanged, so no order beyond it exists. When C
    // moves within its own column it is first given 2.0 and then 0.5, which leaves no card at 2.0.
    const std::vector<Case> cases = {
        {"no room, from another column", noRoom, QStringLiteral("X"), 1,
            {{QStringLiteral("A"), 0.0}, {QStringLiteral("X"), 0.5}, {QStringLiteral("B"), 1.0},
                {QStringLiteral("C"), 2.0}}},
        // Renumbered with the moving card in its old place, then placed again.
        {"no room, within the column", noRoom, QStringLiteral("C"), 1,
            {{QStringLiteral("A"), 0.0}, {QStringLiteral("C"), 0.5}, {QStringLiteral("B"), 1.0}}},
        {"equal neighbours", {{QStringLiteral("A"), 1.0}, {QStringLiteral("B"), 1.0}, {QStringLiteral("C"), 5.0}},
            QStringLiteral("X"), 1,
            {{QStringLiteral("A"), 0.0}, {QStringLiteral("X"), 0.5}, {QStringLiteral("B"), 1.0},
                {QStringLiteral("C"), 2.0}}},
        {"an infinite last order", {{QStringLiteral("A"), 1.0}, {QStringLiteral("B"), inf}}, QStringLiteral("X"), 2,
            {{QStringLiteral("A"), 0.0}, {QStringLiteral("B"), 1.0}, {QStringLiteral("X"), 2.0}}},
        {"an infinite neighbour", {{QStringLiteral("A"), 1.0}, {QStringLiteral("B"), inf}}, QStringLiteral("X"), 1,
            {{QStringLiteral("A"), 0.0}, {QStringLiteral("X"), 0.5}, {QStringLiteral("B"), 1.0}}},
        {"a negative infinite first order", {{QStringLiteral("A"), -inf}, {QStringLiteral("B"), 1.0}},
            QStringLiteral("X"), 0,
            {{QStringLiteral("X"), -1.0}, {QStringLiteral("A"), 0.0}, {QStringLiteral("B"), 1.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<Card> cards;
        for (const auto& [id, order] : c.start)
            cards.append(makeCard(id, CardStatus::notStarted, order));
        // X is present in every case, also where C is the card that moves; it then stays in
        // progress and does not appear in the column compared below.
        cards.append(makeCard(QStringLiteral("X"), CardStatus::inProgress, 0.0));
        store(cards);
        await(database->moveCard(c.id, CardStatus::notStarted, c.index));
        EXPECT_EQ(column(CardStatus::notStarted), c.column);
        // Renumbering and moving count as one change, so observers hear of it once.
        EXPECT_EQ(postCount(), 1);
    }
}

// The order is read inside the insert's own write transaction; a column whose last order leaves no room
// after it is renumbered first, so no card is ever stored with its neighbour's order or a non-finite one.
TEST_F(CardRepositoryTest, InsertingAtTheEndPlacesTheCardLastInItsColumn)
{
    const double inf = std::numeric_limits<double>::infinity();
    using Column = QList<std::pair<QString, double>>;
    struct Case {
        const char* what;
        Column start;
        Column column;
    };
    // The usual step is the largest order plus one, so 7.5 gives 8.5, and an empty column starts
    // at 0.0. At 1e300 neighbouring doubles lie much more than one apart, so adding one gives the
    // same number back; the column is then renumbered, A to 0.0, and the new card follows at 1.0.
    const std::vector<Case> cases = {
        {"an empty column", {}, {{QStringLiteral("N"), 0.0}}},
        {"after the largest", {{QStringLiteral("A"), -2.0}, {QStringLiteral("B"), 7.5}},
            {{QStringLiteral("A"), -2.0}, {QStringLiteral("B"), 7.5}, {QStringLiteral("N"), 8.5}}},
        {"after an infinite order", {{QStringLiteral("A"), 3.0}, {QStringLiteral("B"), inf}},
            {{QStringLiteral("A"), 0.0}, {QStringLiteral("B"), 1.0}, {QStringLiteral("N"), 2.0}}},
        {"after an order too large to step past", {{QStringLiteral("A"), 1e300}},
            {{QStringLiteral("A"), 0.0}, {QStringLiteral("N"), 1.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This card has a higher order than most cases use, but in another status. If the largest
        // order were taken over the whole table, the new card in the empty column would get 101.0
        // instead of 0.0.
        QList<Card> cards {makeCard(QStringLiteral("OTHER"), CardStatus::complete, 100.0)};
        for (const auto& [id, order] : c.start)
            cards.append(makeCard(id, CardStatus::notStarted, order));
        store(cards);
        // The order of -5.0 carried by the card is ignored. The call returns the order it chose,
        // so a caller can learn it without another read.
        const double placed
            = await(database->insertCardAtEnd(makeCard(QStringLiteral("N"), CardStatus::notStarted, -5.0)));
        EXPECT_EQ(column(CardStatus::notStarted), c.column);
        EXPECT_EQ(placed, c.column.constLast().second);
        EXPECT_EQ(stored(QStringLiteral("OTHER"))->sortOrder, 100.0) << "other columns are untouched";
        EXPECT_EQ(postCount(), 1);
    }
}

TEST_F(CardRepositoryTest, LongRunsOfMovesIntoOneSlotKeepEveryColumnStrictlyAscending)
{
    QList<Card> cards;
    QStringList order; // the column as the moves should leave it
    // The waiting cards lie between the others by sort order, at 0.5, 1.5 and so on. A renumbering
    // that did not restrict itself to one status would therefore disturb them.
    for (int i = 0; i < 8; ++i) {
        cards.append(makeCard(QStringLiteral("N%1").arg(i), CardStatus::notStarted, i + 1.0));
        order.append(cards.last().id);
        cards.append(makeCard(QStringLiteral("W%1").arg(i), CardStatus::waiting, i + 0.5));
    }
    store(cards);
    const QList<std::pair<QString, double>> waiting = column(CardStatus::waiting);

    constexpr int moves = 2000;
    int renumberings = 0;
    for (int move = 0; move < moves; ++move) {
        // The last card goes to index 1, always between the first card and the one placed last time.
        const QString moving = order.takeLast();
        // The plain list repeats the move without any numbers, which gives an independent
        // statement of where the cards should stand.
        order.insert(1, moving);
        await(database->moveCard(moving, CardStatus::notStarted, 1));

        // Read and checked after every single move, with assertions that stop at once, so the
        // message names the first move that went wrong.
        const QList<std::pair<QString, double>> entries = column(CardStatus::notStarted);
        QStringList ids;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            ids.append(entries[i].first);
            if (i > 0) {
                // Equal orders fail as well: two cards with the same order would leave their
                // sequence undefined.
                ASSERT_LT(entries[i - 1].second, entries[i].second) << "move " << move << ", position " << i;
            }
        }
        ASSERT_EQ(ids, order) << "move " << move;

        // Just renumbered: 0.0, 1.0, 2.0, … for the others, the moved card between the first two.
        bool renumbered = entries[1].second == 0.5;
        // Eight cards are renumbered 0.0 to 7.0, and then the last one moves to 0.5. That leaves
        // 0.0 at position 0 and i - 1 from position 2 on, for example 6.0 at position 7. The next
        // move puts 0.25 at position 1, so the same renumbering is not counted twice.
        for (qsizetype i = 0; renumbered && i < entries.size(); ++i) {
            if (i != 1)
                renumbered = entries[i].second == double(i == 0 ? 0 : i - 1);
        }
        renumberings += renumbered ? 1 : 0;
    }
    // The gap halves with each move. Above 1.0 a double has 52 binary places, so the room is used
    // up after some fifty moves. After the renumbering the first card stands at 0.0, where doubles
    // reach down to about 2 to the power of -1074, which allows over a thousand halvings. The
    // second renumbering falls a little after move 1,100, and a third would need about 2,200
    // moves.
    EXPECT_EQ(renumberings, 2) << "about 50 moves from 1.0 towards 1.5 and about 1,070 from 0.0 towards 0.5";
    EXPECT_EQ(column(CardStatus::waiting), waiting) << "other columns are untouched";
    EXPECT_EQ(postCount(), moves);
    for (const Card& card : await(database->fetchCards()))
        EXPECT_EQ(card.statusChangedAt, test::cardStatusChangedAt) << "no card changed its column";
}

TEST_F(CardRepositoryTest, WritingBackResolutionsStoresOnlyWhatChanged)
{
    // Each card stands for one outcome, named by its identifier, and the resolutions below differ
    // from the stored row in just the respect being tested.
    Card same = makeCard(QStringLiteral("SAME"));
    Card gone = makeCard(QStringLiteral("GONE"), CardStatus::notStarted, 1.0);
    Card back = makeCard(QStringLiteral("BACK"), CardStatus::notStarted, 2.0);
    back.isMissing = true;
    Card renamed = makeCard(QStringLiteral("RENAMED"), CardStatus::notStarted, 3.0);
    Card stale = makeCard(QStringLiteral("STALE"), CardStatus::notStarted, 4.0);
    Card relinked = makeCard(QStringLiteral("RELINKED"), CardStatus::notStarted, 5.0);
    store({same, gone, back, renamed, stale, relinked});

    // Builds a resolution that agrees with the card in everything stored. The cases start from it
    // and alter what they need.
    const auto available = [](const Card& card) {
        return CardResolution {card.id, QUrl::fromLocalFile(card.displayPath), Availability::available,
            card.displayName, card.displayPath, std::nullopt, std::nullopt, card.bookmark};
    };
    QHash<QString, CardResolution> resolutions;
    // Inserting under an identifier that is already present replaces the earlier resolution, which
    // the second pass at the end of this test relies on.
    const auto add = [&](CardResolution resolution) { resolutions.insert(resolution.cardID, resolution); };
    add(available(same));
    CardResolution missing = available(gone);
    missing.availability = Availability::missing;
    missing.locationURL.reset();
    missing.failure = CardResolution::goneText();
    add(missing);
    // The stored card is flagged as missing. A folder that cannot be used right now is still not a
    // missing one, so the flag has to be cleared even though a failure text is given.
    CardResolution unreachable = available(back);
    unreachable.availability = Availability::unreachable;
    unreachable.failure = QStringLiteral("A file is at this path, not a folder.");
    add(unreachable);
    CardResolution moved = available(renamed);
    moved.displayName = QStringLiteral("Renamed folder");
    moved.displayPath = QStringLiteral("/elsewhere/Renamed folder");
    add(moved);
    // A refreshed bookmark replaces the stored one, while name and path stay as they were.
    CardResolution refreshed = available(stale);
    refreshed.refreshedBookmark = QByteArray("fresh bookmark");
    add(refreshed);
    // The resolved bookmark is not the one stored, so this result describes a folder the card no
    // longer points to. Its different name must therefore be ignored.
    CardResolution outdated = available(relinked);
    outdated.displayName = QStringLiteral("Old folder");
    outdated.resolvedBookmark = "an earlier bookmark";
    add(outdated);
    // A resolution without a row, as when a card has been deleted in the meantime, is passed over:
    // it neither fails the write-back nor brings the card back.
    add(available(makeCard(QStringLiteral("NO CARD"))));

    await(database->applyResolutions(resolutions));
    EXPECT_EQ(postCount(), 1) << "one commit, one notification";
    // The stored copies are brought up to date by hand to form the expected list. SAME and
    // RELINKED are left as they are, since nothing may be written for them.
    gone.isMissing = true;
    back.isMissing = false; // unreachable is not missing
    renamed.displayName = moved.displayName;
    renamed.displayPath = moved.displayPath;
    stale.bookmark = "fresh bookmark";
    EXPECT_EQ(await(database->fetchCards()), (QList<Card> {same, gone, back, renamed, stale, relinked}));
    EXPECT_EQ(stored(QStringLiteral("NO CARD")), std::nullopt);

    // Applied again, nothing differs from what is stored: no transaction, no notification.
    clearPosts();
    // The row now holds the fresh bookmark. Left as it was, this resolution would be set aside as
    // one of an earlier bookmark; rewritten like this, it is current and agrees with the row,
    // which is the case to be tested.
    refreshed.refreshedBookmark.reset();
    refreshed.resolvedBookmark = stale.bookmark;
    add(refreshed);
    const QByteArray image = fileImage();
    await(database->applyResolutions(resolutions));
    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(fileImage(), image);
}

// The load resolves first and writes back later; a relink stored in between must survive the write-back.
TEST_F(CardRepositoryTest, AResolutionOfAnEarlierBookmarkDoesNotUndoARelink)
{
    test::FakeFilePlatform fakes(dir.filePath(QStringLiteral("data/Trash")));
    fakes.mounts->extra = {dir.path()};
    const FilePlatform platform = fakes.platform();
    // The folder must already exist, because its bookmark is created from it here. The name is
    // taken from the path, as it is when a card is relinked.
    const auto cardFor = [&](const QString& id, const QString& folder, double sortOrder) {
        Card card = makeCard(id, CardStatus::notStarted, sortOrder);
        card.bookmark = SecurityScopedBookmark::create(platform, QUrl::fromLocalFile(folder));
        card.displayPath = folder;
        card.displayName = QFileInfo(folder).fileName();
        return card;
    };
    const Card kept = cardFor(QStringLiteral("KEPT"), dir.makeFolder(QStringLiteral("Draft")), 0.0);
    const Card relinked = cardFor(QStringLiteral("RELINKED"), dir.makeFolder(QStringLiteral("Sketch")), 1.0);
    store({kept, relinked});
    // Both folders are renamed after their bookmarks were made and stored, so resolving finds them
    // at a path the rows do not have yet.
    ASSERT_TRUE(QDir().rename(kept.displayPath, dir.filePath(QStringLiteral("Final"))));
    ASSERT_TRUE(QDir().rename(relinked.displayPath, dir.filePath(QStringLiteral("Sketch 2"))));
    const QHash<QString, CardResolution> resolutions = CardResolution::resolveAll(platform, {kept, relinked});
    // Guards the test itself: if this resolution had nothing to write, the relink would survive
    // for that reason alone.
    ASSERT_TRUE(resolutions[QStringLiteral("RELINKED")].needsWriteBack(relinked));

    // Meanwhile the user points the card at another folder.
    const QString other = dir.makeFolder(QStringLiteral("Elsewhere"));
    const QByteArray otherBookmark = SecurityScopedBookmark::create(platform, QUrl::fromLocalFile(other));
    // Has to come between resolving and writing back, since that is the overlap being tested. Its
    // own post is cleared afterwards, so the count below belongs to the write-back.
    await(database->relinkCard(relinked.id, QUrl::fromLocalFile(other), otherBookmark));
    clearPosts();

    await(database->applyResolutions(resolutions));
    const std::optional<Card> after = stored(relinked.id);
    // The resolution was made from the bookmark of the Sketch folder, which no longer matches the
    // stored one, so none of its values may be taken over.
    EXPECT_EQ(after->bookmark, otherBookmark);
    EXPECT_EQ(after->displayPath, other);
    EXPECT_EQ(after->displayName, QStringLiteral("Elsewhere"));
    // The card whose bookmark is unchanged takes its resolution.
    EXPECT_EQ(stored(kept.id)->displayPath, dir.filePath(QStringLiteral("Final")));
    // Because the folder had moved, resolving also produced a new bookmark, and it is stored
    // together with the new path.
    EXPECT_EQ(stored(kept.id)->bookmark, resolutions[kept.id].refreshedBookmark);
    EXPECT_EQ(postCount(), 1);

    // Resolved afresh from what is stored now, the relinked card is as it should be.
    const CardResolution fresh = CardResolution::resolve(platform, *after);
    EXPECT_EQ(fresh.availability, Availability::available);
    EXPECT_FALSE(fresh.needsWriteBack(*after));
}

// A later read of a load serves the first read's rows only while nothing has written since.
TEST_F(CardRepositoryTest, AReadIsReusedOnlyWhileNothingHasWritten)
{
    store({makeCard(QStringLiteral("A")), makeCard(QStringLiteral("B"), CardStatus::notStarted, 1.0)});
    struct Case {
        const char* what;
        std::function<void()> write; // none: nothing writes
    };
    // The ways the file can change are tried separately: through this connection, through another
    // one, and by a schema change that touches no row. The table is not refilled between cases, so
    // the read at the top of the loop starts from what the previous case left.
    const std::vector<Case> cases = {
        {"nothing", {}},
        {"this connection", [&] { await(database->setPriority(Priority::now, QStringLiteral("A"))); }},
        {"another connection",
            [&] { inspect()->execute(QStringLiteral("UPDATE cards SET priority = 'next' WHERE id = 'B'")); }},
        {"another connection's schema change",
            [&] { inspect()->execute(QStringLiteral("CREATE INDEX cards_title ON cards (title)")); }},
    };
    for (const Case& c : cases) {
        const CardRead read = await(database->readCards());
        EXPECT_EQ(read.cards, await(database->fetchCards())) << c.what;
        if (c.write)
            c.write();
        // Passing the earlier read asks for its rows again. They may be handed back only if they
        // are still what the file holds.
        const QList<Card> again = await(database->fetchCards(read));
        EXPECT_EQ(again, await(database->fetchCards())) << c.what;
        // Shared storage tells reuse apart from a second read that merely gives equal cards. After
        // a write the list must be a new one.
        EXPECT_EQ(again.isSharedWith(read.cards), !c.write) << c.what;
    }
}

// A read given the cards known before gives what a read afresh gives, whatever changed since; the rows that hold
// a known card are that card, and when every row holds the known card at its place, the list is the known one.
TEST_F(CardRepositoryTest, AReadGivenTheKnownCardsIsAReadAfreshSharingWhatItHolds)
{
    QList<Card> cards;
    // Four statuses are handed out in turn, so CARD-4 has the same one as CARD-0, and the orders
    // run from 0 to 5.
    for (int i = 0; i < 6; ++i)
        cards.append(makeCard(QStringLiteral("CARD-%1").arg(i), allCases<CardStatus>()[i % 4], i));
    cards[1].projectID = QStringLiteral("P");
    cards[1].deadline = Timestamp::fromSecsSinceEpoch(1'800'000'000);
    cards[2].title = QStringLiteral("caf\u00E9 \u2713");
    cards[2].goal = QStringLiteral("A goal");
    cards[3].finderTag = QStringLiteral("Plenko: Waiting");
    cards[3].lastSeenFileCount = 12;
    cards[4].isMissing = true;
    // Text outside ASCII, here with U+FEFF inside a path, must compare equal to what is stored;
    // otherwise an unchanged row would not be recognised as the known card.
    cards[5].displayPath = QStringLiteral("/work/caf\u00E9/\uFEFFmark");
    struct Case {
        const char* what;
        const char* sql; // none: nothing changes
        bool logs = false;
    };
    // The changes cover values of different types, cards that come, go or change places, and a
    // deadline that cannot be shown. The new card's order of -1 puts it before CARD-0, and 5 -
    // sort_order swaps 0 and 5. After the first card is deleted, the others sit one place earlier
    // and must still be recognised.
    const std::vector<Case> cases = {
        {"nothing", nullptr},
        {"the last card's title", "UPDATE cards SET title = 'New' WHERE id = 'CARD-5'"},
        {"the first card's path", "UPDATE cards SET display_path = '/work/elsewhere' WHERE id = 'CARD-0'"},
        {"a card's bookmark", "UPDATE cards SET bookmark = x'01' WHERE id = 'CARD-2'"},
        {"a card's project taken away", "UPDATE cards SET project_id = NULL WHERE id = 'CARD-1'"},
        {"a card's count", "UPDATE cards SET last_seen_file_count = 13 WHERE id = 'CARD-3'"},
        {"a card's flag", "UPDATE cards SET is_missing = 0 WHERE id = 'CARD-4'"},
        {"a card inserted first",
            "INSERT INTO cards SELECT 'NEW', bookmark, display_path, display_name, status, priority, NULL, NULL, -1,"
            " 0, created_at, status_changed_at, NULL, NULL, NULL, NULL FROM cards WHERE id = 'CARD-0'"},
        {"the first card deleted", "DELETE FROM cards WHERE id = 'CARD-0'"},
        {"the last card deleted", "DELETE FROM cards WHERE id = 'CARD-5'"},
        {"every card deleted", "DELETE FROM cards"},
        {"a card moved to the end", "UPDATE cards SET sort_order = 10 WHERE id = 'CARD-1'"},
        {"two cards swapped", "UPDATE cards SET sort_order = 5 - sort_order WHERE id IN ('CARD-0', 'CARD-5')"},
        {"a deadline no date can show", "UPDATE cards SET deadline = 253402300800 WHERE id = 'CARD-1'", true},
    };
    // Needed before the loop, since the second card refers to this project and the foreign key
    // would refuse it.
    inspect()->execute(QStringLiteral("INSERT INTO projects (id, name, color) VALUES ('P', 'P', '#8E8E93')"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(cards);
        const QList<Card> known = await(database->readCards()).cards;
        // Confirms that the first read matches the cards stored, because the comparisons below
        // take it as the known state.
        ASSERT_EQ(known, cards);
        if (c.sql)
            inspect()->execute(QString::fromUtf8(c.sql));
        // Read before the log capture begins, so a warning about the deadline found below comes
        // from the read that was given the known cards.
        const QList<Card> afresh = await(database->fetchCards());
        const test::LogCapture log("plenko.storage");
        const QList<Card> read = await(database->readCards(known)).cards;
        EXPECT_EQ(read, afresh);
        // The same list comes back only when nothing changed; a single differing row is enough for
        // a new one.
        EXPECT_EQ(read.isSharedWith(known), !c.sql);
        EXPECT_EQ(log.contains({QStringLiteral("deadline")}), c.logs);
        for (const Card& card : read) {
            // Looks for a known card with equal values, wherever it now stands. If there is one,
            // the identifier must share its storage, which shows that the known card was reused
            // and not decoded again into an equal copy. A changed card has no match and is
            // skipped.
            const auto same = std::find(known.begin(), known.end(), card);
            if (same != known.end()) {
                EXPECT_TRUE(card.id.isSharedWith(same->id)) << card.id.toStdString() << " is the known card";
            }
        }
    }

    // Known cards of another board, or none: a read afresh.
    store(cards);
    // None of the stored rows matches this card, so it must leave no trace in the result.
    EXPECT_EQ(await(database->readCards({makeCard(QStringLiteral("OTHER"))})).cards, cards);
    EXPECT_EQ(await(database->readCards({})).cards, cards);
}

// A row known as a good card that has since become malformed fails the read as a read afresh does.
TEST_F(CardRepositoryTest, AKnownCardWhoseRowIsNowMalformedFailsTheRead)
{
    auto inspector = withoutChecks();
    for (const char* fault : {"status = 'archived'", "priority = NULL", "bookmark = NULL"}) {
        SCOPED_TRACE(fault);
        // The faulty row will be the middle one, so the read has a known good card before it and
        // another after it. The values follow the column order of the table built by
        // withoutChecks.
        inspector->execute(QStringLiteral(
            "DELETE FROM cards; INSERT INTO cards VALUES"
            " ('GOOD', x'01', '/p', 'p', 'waiting', 'now', NULL, NULL, 0, 0, 0, 0, NULL, NULL, NULL, NULL),"
            " ('BAD', x'01', '/q', 'q', 'waiting', 'now', NULL, NULL, 1, 0, 0, 0, NULL, NULL, NULL, NULL),"
            " ('LAST', x'01', '/r', 'r', 'waiting', 'now', NULL, NULL, 2, 0, 0, 0, NULL, NULL, NULL, NULL)"));
        // Has to be read while the three rows are still good; the fault is introduced afterwards.
        const QList<Card> known = await(database->readCards()).cards;
        ASSERT_EQ(known.size(), 3);
        inspector->execute(QStringLiteral("UPDATE cards SET %1 WHERE id = 'BAD'").arg(QString::fromUtf8(fault)));
        const std::optional<QString> afresh = failureOf(database->fetchCards());
        // Without this, two reads that both succeeded would each give an empty result and compare
        // as equal.
        ASSERT_TRUE(afresh);
        EXPECT_EQ(failureOf(database->readCards(known)), afresh);
    }
}

// While nothing has written since the first read, the places found to need a write-back as the cards were
// resolved stand for the comparison; once something has, the rows as stored now are compared.
TEST_F(CardRepositoryTest, TheWriteBacksFoundAsTheCardsWereResolvedHoldOnlyWhileNothingHasWritten)
{
    const Card kept = makeCard(QStringLiteral("A"));
    const Card renamed = makeCard(QStringLiteral("B"), CardStatus::notStarted, 1.0);
    store({kept, renamed});
    const auto resolutionOf = [](const Card& card, const QString& name) {
        const QString path = QStringLiteral("/work/") + name;
        return CardResolution {card.id, QUrl::fromLocalFile(path), Availability::available, name, path, std::nullopt,
            std::nullopt, card.bookmark};
    };
    QHash<QString, CardResolution> resolutions {
        {kept.id, resolutionOf(kept, kept.displayName)}, {renamed.id, resolutionOf(renamed, QStringLiteral("New"))}};

    const CardRead read = await(database->readCards());
    // The list holds positions in the cards of the read, so 1 stands for B. Nothing has written
    // since that read, so the position is taken as it is.
    await(database->applyResolutions(resolutions, read, QList<qsizetype> {1}));
    EXPECT_EQ(stored(renamed.id)->displayName, QStringLiteral("New"));
    EXPECT_EQ(stored(kept.id), kept);
    EXPECT_EQ(postCount(), 1);

    // Another write since the read: the list (here claiming nothing) gives way to the rows as stored.
    clearPosts();
    const CardRead earlier = await(database->readCards());
    // Built from the row as it is now, so its bookmark is current and the new name is a real
    // difference that has to be written.
    resolutions[renamed.id] = resolutionOf(*stored(renamed.id), QStringLiteral("Newer"));
    // The change concerns the other card and has nothing to do with the resolution. Any write
    // since the read is enough to make the list of positions out of date.
    inspect()->execute(QStringLiteral("UPDATE cards SET priority = 'now' WHERE id = 'A'"));
    await(database->applyResolutions(resolutions, earlier, QList<qsizetype> {}));
    EXPECT_EQ(stored(renamed.id)->displayName, QStringLiteral("Newer"));
    EXPECT_EQ(postCount(), 1);
}

// Another process may change a row between the load's first read and its write-back; the write-back compares
// with the row as it is then.
TEST_F(CardRepositoryTest, TheWriteBackComparesWithTheRowsAsStoredNow)
{
    const Card card = makeCard(QStringLiteral("A"));
    store({card});
    const CardRead read = await(database->readCards());
    const CardResolution resolution {card.id, QUrl::fromLocalFile(card.displayPath), Availability::available,
        card.displayName, card.displayPath, std::nullopt, std::nullopt, card.bookmark};

    // Nothing has been written since the read, so its rows can be used for the comparison, and
    // they equal the resolution.
    await(database->applyResolutions({{card.id, resolution}}, read));
    EXPECT_EQ(postCount(), 0) << "the first read's rows hold, and they agree";

    inspect()->execute(QStringLiteral("UPDATE cards SET display_name = 'Elsewhere' WHERE id = 'A'"));
    // The same read is passed again, though it is out of date now. Compared with its rows there
    // would be nothing to do, and the name 'Elsewhere' would stay; compared with the file, the
    // name differs and is put back.
    await(database->applyResolutions({{card.id, resolution}}, read));
    EXPECT_EQ(stored(card.id), card);
    EXPECT_EQ(postCount(), 1);
}

// Another program, or an older one, may have stored anything in the deadline column; what is no date that
// can be shown reads as no deadline rather than as a wrong one.
TEST_F(CardRepositoryTest, ADeadlineThatIsNoDateInRangeReadsAsNoneAndIsLogged)
{
    // Each case is an SQL literal and the seconds it should read as, if any. The limits are tried
    // one second to either side: 253402300799 is still in the year 9999, and -62135596800 is the
    // first second of the year 1. Integer affinity turns '1767225600' and 1767225600.0 into
    // integers, but leaves the date text, the fraction and the blob in their own types, which are
    // refused.
    const struct {
        const char* stored;
        std::optional<qint64> read;
    } cases[] = {
        {"'2026-03-01'", std::nullopt},
        {"9223372036854775807", std::nullopt},
        {"-9223372036854775808", std::nullopt},
        {"253402300800", std::nullopt}, // the first second of the year 10000
        {"-62135596801", std::nullopt}, // the last second before the year 1
        {"1767225600.5", std::nullopt},
        {"x'0102'", std::nullopt},
        {"253402300799", 253402300799},
        {"-62135596800", -62135596800},
        {"'1767225600'", 1767225600}, // the column's integer affinity stores these as integers
        {"1767225600.0", 1767225600},
    };
    store({makeCard(QStringLiteral("A"))});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Written as raw SQL through another connection, because a Timestamp could not carry
        // values such as text or a blob.
        inspect()->execute(QStringLiteral("UPDATE cards SET deadline = %1").arg(QString::fromLatin1(c.stored)));
        // Begins after the update and before the reads, and ends with the case, so a warning
        // cannot be credited to the wrong value.
        const test::LogCapture log("plenko.storage");
        const std::optional<Card> card = stored(QStringLiteral("A"));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->deadline, c.read ? std::optional(Timestamp::fromSecsSinceEpoch(*c.read)) : std::nullopt);
        // Reading one card and reading the list have to agree on the deadline.
        EXPECT_EQ(await(database->fetchCards()).value(0).deadline, card->deadline);
        // The warning names the row and the column, and it appears exactly when the stored value
        // was refused; a deadline that can be shown is read without a word.
        EXPECT_EQ(log.contains({QStringLiteral("Row A in cards"), QStringLiteral("deadline")}), !c.read);
    }
}

} // namespace
