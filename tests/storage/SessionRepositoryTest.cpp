/*
 * Checks how work sessions are stored, read, edited, started and stopped, by awaiting the database
 * calls and then looking at the result from several sides. Return values are compared with whole
 * sessions, ended_at is read back with plain SQL, and postCount() shows whether a call announced a
 * change. Failing calls are also held against a byte image of the file taken beforehand, so a
 * partial write would show. The fixture stores two cards first, because a session that names an
 * unknown card is refused. Times are small offsets from one fixed second, which keeps the expected
 * values short.
 */
#include "storage/Database.h"
#include "storage/RepositoryError.h"
#include "storage/SQLiteError.h"
#include "storage/SQLiteStatement.h"
#include "storage/Transaction.h"
#include "support/DatabaseFixture.h"
#include "support/SQLiteFixtures.h"
#include "support/StoredRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace plenko;
using plenko::test::await;
using plenko::test::expectThrows;

namespace {

const qint64 t0 = 1'800'000'000;

// A negative offset gives a time before t0, so at(-60) is second 1799999940.
Timestamp at(qint64 offset)
{
    return Timestamp::fromSecsSinceEpoch(t0 + offset);
}

// Without an end the session counts as running. The order of start and end is not checked here,
// which lets tests build a session from 60 to 59 and watch the table refuse it. Source,
// confidence, note, target and mood keep the defaults of TimeSession.
TimeSession session(const QString& id, const QString& cardID, qint64 start, std::optional<qint64> end = std::nullopt)
{
    TimeSession s;
    s.id = id;
    s.cardID = cardID;
    s.startedAt = at(start);
    if (end)
        s.endedAt = at(*end);
    return s;
}

class SessionRepositoryTest : public test::DatabaseFixture {
protected:
    // Two cards are needed so that a test can tell an open session on the same card from one on
    // another card.
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        auto connection = inspect();
        test::storeCard(*connection, QStringLiteral("C1"));
        test::storeCard(*connection, QStringLiteral("C2"));
    }

    void store(const QList<TimeSession>& sessions)
    {
        for (const TimeSession& s : sessions)
            await(database->insertSession(s));
        // Every insert posts once, so the count is reset here and a test that calls store() sees
        // only the posts of the call it examines. This happens for an empty list too.
        clearPosts();
    }

    // Each stored session's end as seconds after t0, "open" while it runs.
    std::map<QString, QString> ends() const
    {
        // Reads the rows with plain SQL instead of the repository's own fetch methods, so a
        // mistake in those cannot hide a wrong end.
        auto connection = inspect();
        SQLiteStatement statement(*connection, QStringLiteral("SELECT id, ended_at FROM time_sessions"));
        statement.bind({});
        std::map<QString, QString> result;
        while (statement.step()) {
            result[statement.requiredText(0)]
                = statement.isNull(1) ? QStringLiteral("open") : QString::number(statement.integer(1) - t0);
        }
        return result;
    }
};

// The two list reads run in opposite directions: all sessions come oldest start first (-500, 0,
// 2000, 3000), while the sessions of one card come newest first (3000, 0).
TEST_F(SessionRepositoryTest, SessionsReadBackWithEveryFieldInTheirOrder)
{
    TimeSession full = session("S1", "C1", 0, 1500);
    full.source = TimeSession::Source::automatic;
    full.confidence = 0.5;
    full.note = "wrote the draft";
    full.targetSeconds = 1500;
    full.mood = Mood::deep;
    const TimeSession later = session("S2", "C1", 3000);
    const TimeSession other = session("S3", "C2", 2000);
    const TimeSession oldOpen = session("S4", "C2", -500);
    // The insertion order differs from both expected orders, so a read that merely returned rows
    // as they were inserted would fail.
    for (const TimeSession& s : {later, full, other, oldOpen})
        await(database->insertSession(s));
    EXPECT_EQ(postCount(), 4);

    clearPosts();
    EXPECT_EQ(await(database->fetchAllSessions()), (QList<TimeSession> {oldOpen, full, other, later}));
    EXPECT_EQ(await(database->fetchSessions("C1")), (QList<TimeSession> {later, full}));
    EXPECT_TRUE(await(database->fetchSessions("nope")).isEmpty());
    EXPECT_EQ(await(database->fetchRunningSession()), later) << "the open session that began last";
    EXPECT_EQ(postCount(), 0);

    // Deleting an unknown identifier is no error and posts like a real delete, hence two posts.
    // With S2 gone, S3 at 2000 is the newest open session, ahead of S4 at -500.
    await(database->deleteSession("S2"));
    await(database->deleteSession("nope"));
    EXPECT_EQ(postCount(), 2);
    EXPECT_EQ(await(database->fetchRunningSession()), other);
}

// Source and mood are treated differently when their text is unknown: a strange mood reads as no
// mood, but a strange or NULL source makes the row unreadable. Both are matched with regard to
// case, so 'Deep' and 'Manual' are unknown.
TEST_F(SessionRepositoryTest, StoredSourceAndMoodTextsAreReadByTheirRules)
{
    // The texts are pasted into the INSERT as they stand, so they bring their own quotes and can
    // also be a bare NULL.
    struct Case {
        const char* source; // SQL literals
        const char* mood;
        std::optional<TimeSession::Source> expectedSource; // else the detail below
        std::optional<Mood> expectedMood;
        QString detail;
    };
    const QList<Case> cases = {
        {"'manual'", "'deep'", TimeSession::Source::manual, Mood::deep, {}},
        {"'auto'", "'interrupted'", TimeSession::Source::automatic, Mood::interrupted, {}},
        {"'auto'", "'sleepy'", TimeSession::Source::automatic, std::nullopt, {}},
        {"'manual'", "'Deep'", TimeSession::Source::manual, std::nullopt, {}},
        {"'Manual'", "NULL", std::nullopt, std::nullopt, "unknown source 'Manual'"},
        {"'automatic'", "'deep'", std::nullopt, std::nullopt, "unknown source 'automatic'"},
        {"NULL", "NULL", std::nullopt, std::nullopt, "unknown source 'NULL'"},
    };
    auto connection = inspect();
    // The columns are declared without constraints, so the table accepts texts and NULLs that a
    // stricter definition could refuse.
    test::relaxTable(*connection, "time_sessions",
        "id TEXT, card_id TEXT, started_at INTEGER, ended_at INTEGER, source TEXT, confidence REAL, note TEXT, "
        "target_seconds INTEGER, mood TEXT");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.mood);
        connection->execute("DELETE FROM time_sessions");
        // S0 is well formed, already ended and starts ten seconds earlier, which puts S1 at index
        // 1 of fetchAllSessions(). S1 stays open so that the running-session read and the stop
        // reach it as well.
        connection->execute(
            QStringLiteral("INSERT INTO time_sessions VALUES ('S0', 'C1', %1, %2, 'manual', 1.0, "
                           "NULL, NULL, NULL), ('S1', 'C1', %3, NULL, %4, NULL, NULL, 25, %5)")
                .arg(QString::number(t0 - 10), QString::number(t0 - 5), QString::number(t0), c.source, c.mood));
        if (c.expectedSource) {
            TimeSession expected = session("S1", "C1", 0);
            expected.source = *c.expectedSource;
            expected.mood = c.expectedMood;
            expected.confidence = 0.0; // NULL reads as 0.0
            expected.targetSeconds = 25;
            // value(1) gives a default session if the list is too short, so the comparison fails
            // without an index out of range.
            EXPECT_EQ(await(database->fetchAllSessions()).value(1), expected);
            EXPECT_EQ(await(database->fetchRunningSession()), expected);
            continue;
        }
        const QString description = "Row S1 in time_sessions could not be read: " + c.detail;
        // Each of these calls has to read S1. The stop is among them because it returns the
        // session it ended, so an unreadable row must undo its write as well.
        const std::function<void()> reads[] = {
            [&] { await(database->fetchAllSessions()); },
            [&] { await(database->fetchSessions("C1")); },
            [&] { await(database->fetchRunningSession()); },
            [&] { await(database->stopRunningSession(at(60))); },
        };
        clearPosts();
        for (const auto& read : reads) {
            expectThrows<RepositoryError>(
                read, [&](const RepositoryError& error) { EXPECT_EQ(error.description(), description); });
        }
        EXPECT_EQ(postCount(), 0);
        EXPECT_EQ(ends().at("S1"), "open") << "the stop rolled back";
    }
}

// The edit differs from the stored row in card, source, confidence, target and mood too, and the
// expected session keeps the original value of each of these.
TEST_F(SessionRepositoryTest, AnEditChangesOnlyTheTimesAndTheNote)
{
    TimeSession original = session("S1", "C1", 0, 600);
    original.targetSeconds = 1500;
    original.mood = Mood::focused;
    store({original});

    TimeSession edit = session("S1", "C2", -60, 900);
    edit.note = "reviewed";
    edit.source = TimeSession::Source::automatic;
    edit.confidence = 0.25;
    await(database->updateSession(edit));
    EXPECT_EQ(postCount(), 1);
    TimeSession expected = original;
    expected.startedAt = at(-60);
    expected.endedAt = at(900);
    expected.note = "reviewed";
    EXPECT_EQ(await(database->fetchAllSessions()), QList<TimeSession> {expected});

    // An absent value is written as NULL and does not mean "leave as it was": the end at 900 and
    // the note "reviewed" both disappear.
    edit.endedAt.reset();
    edit.note.reset();
    await(database->updateSession(edit));
    EXPECT_EQ(ends().at("S1"), "open") << "an absent end opens the session again";
    EXPECT_EQ(await(database->fetchRunningSession())->note, std::nullopt);

    clearPosts();
    const QByteArray before = fileImage();
    expectThrows<RepositoryError>([&] { await(database->updateSession(session("gone", "C1", 0))); },
        [](const RepositoryError& error) {
            EXPECT_EQ(error.kind, RepositoryError::Kind::notFound);
            EXPECT_EQ(error.description(), "No row gone in time_sessions.");
        });
    // S1 exists, so this is not the notFound case: the end lies one second before the start and
    // SQLite itself rejects the UPDATE.
    expectThrows<SQLiteError>([&] { await(database->updateSession(session("S1", "C1", 100, 99))); },
        [](const SQLiteError& error) {
            EXPECT_EQ(
                error.context, "stepping UPDATE time_sessions SET started_at = ?, ended_at = ?, note = ? WHERE id = ?");
        });
    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(fileImage(), before);
}

TEST_F(SessionRepositoryTest, AFailedInsertPostsNothingAndLeavesTheFileAsItWas)
{
    store({session("S1", "C1", 0, 60)});
    TimeSession noTarget = session("S3", "C1", 0);
    noTarget.targetSeconds = 0;
    const QList<std::pair<const char*, TimeSession>> cases = {
        {"no such card", session("S2", "nope", 0)},
        {"ends before it starts", session("S2", "C1", 60, 59)},
        {"identifier taken", session("S1", "C2", 0)},
        {"target of no seconds", noTarget},
    };
    // The cases may reuse the identifier S2 because none of them stores anything. The image is
    // taken anew for each case, so a failure is reported under the case that caused it.
    for (const auto& [name, s] : cases) {
        SCOPED_TRACE(name);
        const QByteArray before = fileImage();
        expectThrows<SQLiteError>([&] { await(database->insertSession(s)); },
            [](const SQLiteError& error) {
                // The statement text is shortened to 120 characters: the first 117, which end just
                // after "VALUES ", and three dots. Adding or renaming a column moves the cut and
                // changes this text.
                EXPECT_EQ(error.context,
                    "stepping INSERT INTO time_sessions (id, card_id, started_at, ended_at, source, confidence, "
                    "note, target_seconds, mood) VALUES ...");
            });
        EXPECT_EQ(postCount(), 0);
        EXPECT_EQ(fileImage(), before);
    }
}

// Each open session gets the later of the new start and its own start as its end. With the new
// start at 0, one open since -300 ends at 0 and one open since 500 ends at 500.
TEST_F(SessionRepositoryTest, AStartEndsEveryOpenSessionAndNeverBeforeItBegan)
{
    struct Case {
        const char* name;
        QList<TimeSession> before;
        std::map<QString, QString> ends; // besides the new session, which is open
    };
    const QList<Case> cases = {
        {"nothing open", {}, {}},
        {"open on the same card", {session("A", "C1", -300)}, {{"A", "0"}}},
        {"open on another card", {session("A", "C2", -300)}, {{"A", "0"}}},
        {"two left open", {session("A", "C1", -300), session("B", "C2", -200)}, {{"A", "0"}, {"B", "0"}}},
        {"ended ones stay", {session("A", "C1", -300, -250)}, {{"A", "-250"}}},
        {"open since this very second", {session("A", "C1", 0)}, {{"A", "0"}}},
        // The clock was set back: the later session ends at its own start, adding no time.
        {"open since after the new start", {session("A", "C1", 500), session("B", "C2", -100)},
            {{"A", "500"}, {"B", "0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database and reuse the identifiers A, B and NEW, so the table has to
        // be emptied before each.
        inspect()->execute("DELETE FROM time_sessions");
        store(c.before);
        TimeSession fresh = session("NEW", "C1", 0);
        fresh.targetSeconds = 1500;
        // The callable holds its own copy of the new session because it is handed over to run().
        // The transaction is opened here, around replaceRunningSession(), so that ending the old
        // sessions and inserting the new one take effect together.
        auto start = [fresh](SQLiteConnection& connection) {
            inTransaction(connection, [&] { Database::replaceRunningSession(connection, at(0), fresh); });
        };
        await(database->run(std::move(start)));
        std::map<QString, QString> expected = c.ends;
        expected["NEW"] = "open";
        EXPECT_EQ(ends(), expected);
        EXPECT_EQ(await(database->fetchRunningSession()), fresh);
        EXPECT_EQ(postCount(), 0) << "the timer posts after its own COMMIT";
    }

    // A start that fails leaves the open session running.
    const QByteArray before = fileImage();
    // NEW from the last case is still open here. Card "nope" does not exist, so the insert fails,
    // and an end at 900 already given to NEW has to be rolled back with it.
    auto failing = [](SQLiteConnection& connection) {
        inTransaction(
            connection, [&] { Database::replaceRunningSession(connection, at(900), session("LOST", "nope", 900)); });
    };
    expectThrows<SQLiteError>([&] { await(database->run(std::move(failing))); });
    EXPECT_EQ(fileImage(), before);
    EXPECT_EQ(ends().at("NEW"), "open");
}

// Unlike a start, a stop ends a single session, the open one that began last, and leaves older
// open ones running. The end is the later of the requested time and the session's start: a request
// for -60 on a session begun at 0 gives 0.
TEST_F(SessionRepositoryTest, AStopEndsTheNewestOpenSessionNoEarlierThanItsStart)
{
    // An absent result means that nothing was open. The stop then returns no session, and the
    // check below also expects no post.
    struct Case {
        const char* name;
        QList<TimeSession> before;
        qint64 requested;
        std::optional<TimeSession> result;
        std::map<QString, QString> ends;
    };
    const QList<Case> cases = {
        {"a running session", {session("A", "C1", 0)}, 90, session("A", "C1", 0, 90), {{"A", "90"}}},
        {"asked to end before it began", {session("A", "C1", 0)}, -60, session("A", "C1", 0, 0), {{"A", "0"}}},
        {"nothing open", {session("A", "C1", 0, 30)}, 90, std::nullopt, {{"A", "30"}}},
        {"two open", {session("A", "C1", -100), session("B", "C2", 0)}, 90, session("B", "C2", 0, 90),
            {{"A", "open"}, {"B", "90"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inspect()->execute("DELETE FROM time_sessions");
        store(c.before);
        EXPECT_EQ(await(database->stopRunningSession(at(c.requested))), c.result);
        EXPECT_EQ(postCount(), c.result ? 1 : 0);
        EXPECT_EQ(ends(), c.ends);
    }

    // Stopping again finds nothing of the session just ended.
    inspect()->execute("DELETE FROM time_sessions");
    store({session("A", "C1", 0)});
    // The rest makes sense only if this stop ended a session, so a failure here leaves the test at
    // once.
    ASSERT_TRUE(await(database->stopRunningSession(at(10))));
    clearPosts();
    // The second stop must not move the end from 10 to 20.
    EXPECT_EQ(await(database->stopRunningSession(at(20))), std::nullopt);
    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(ends().at("A"), "10");
}

} // namespace
