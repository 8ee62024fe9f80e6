/*
 * Exercises a C++ layer over SQLite against real database files: opening and configuring
 * connections, binding and reading statements, and shortening SQL for messages. The fixture's
 * tests start with an open connection and an empty table t, while the shortening test needs no
 * database. A statement is prepared, bound with all its values at once, stepped to a row and then
 * read by column index; the connection's one-call queries wrap that path. Failures arrive as
 * SQLiteError, and its code, message and context are compared word for word, so rewording any of
 * them breaks tests here.
 */
#include "storage/SQLiteConnection.h"
#include "storage/SQLiteError.h"
#include "storage/SQLiteStatement.h"
#include "storage/SummarizedSQL.h"
#include "support/SQLiteFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <vector>

using namespace plenko;
using plenko::test::expectThrows;

namespace {

// gtest builds a new fixture object for each test, so rows and settings left by one test do not
// reach the next.
class SQLiteLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection
            = SQLiteConnection::open(dir.filePath(QStringLiteral("t.sqlite")), SQLiteConnection::Access::readWrite);
        // Column e is the one that refuses NULL. Its default lets the inserts below leave it out,
        // and the failure test binds NULL to it on purpose.
        connection->execute(
            QStringLiteral("CREATE TABLE t (a INTEGER, b REAL, c TEXT, d BLOB, e TEXT NOT NULL DEFAULT '')"));
    }

    // Declared before the connection because members are destroyed in reverse order: the fixture
    // lets go of its connection before the directory object is destroyed.
    test::TempDir dir;
    std::shared_ptr<SQLiteConnection> connection;
};

TEST_F(SQLiteLayerTest, OpensWithTheBusyTimeoutAndTheRequestedAccess)
{
    EXPECT_EQ(connection->scalarInt(QStringLiteral("PRAGMA busy_timeout")), 5000);
    EXPECT_EQ(connection->access(), SQLiteConnection::Access::readWrite);

    // The reader opens the same file, where SetUp has already created t. Without the table the
    // insert would fail as an unknown table and not as a write on a read-only connection.
    auto reader = SQLiteConnection::open(connection->path(), SQLiteConnection::Access::readOnly);
    EXPECT_EQ(reader->scalarInt(QStringLiteral("PRAGMA busy_timeout")), 5000);
    expectThrows<SQLiteError>([&] { reader->execute(QStringLiteral("INSERT INTO t (a) VALUES (1)")); },
        [](const SQLiteError& e) {
            EXPECT_EQ(e.code, SQLITE_READONLY);
            EXPECT_EQ(e.context, QStringLiteral("executing INSERT INTO t (a) VALUES (1)"));
        });
}

TEST_F(SQLiteLayerTest, FailedOpenReportsTheLibraryMessageAndThePathAsGiven)
{
    // SQLite creates a missing file but not missing folders, so this fails even with write access.
    const QString path = dir.filePath(QStringLiteral("no/such/folder/x.sqlite"));
    expectThrows<SQLiteError>([&] { SQLiteConnection::open(path, SQLiteConnection::Access::readWrite); },
        [&](const SQLiteError& e) {
            EXPECT_EQ(e.code, SQLITE_CANTOPEN);
            EXPECT_EQ(e.message, QStringLiteral("unable to open database file"));
            EXPECT_EQ(e.context, QStringLiteral("opening ") + path);
            // The description is put together from the three fields: the code, the message in
            // brackets, then the context after "while".
            EXPECT_EQ(e.description(),
                QStringLiteral("SQLite error 14 (unable to open database file) while opening ") + path);
        });
    // A read-only open never creates the file.
    expectThrows<SQLiteError>([&] {
        // The folder exists this time, so the missing file alone makes the open fail.
        SQLiteConnection::open(dir.filePath(QStringLiteral("absent.sqlite")), SQLiteConnection::Access::readOnly);
    });
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("absent.sqlite"))));
}

TEST_F(SQLiteLayerTest, BindsEveryKindAndReadsItBackByTheColumnRules)
{
    SQLiteStatement insert(*connection, QStringLiteral("INSERT INTO t (a, b, c, d) VALUES (?, ?, ?, ?)"));
    // The extremes show what must survive: the smallest 64-bit integer, text outside ASCII, and a
    // blob that starts with a zero byte. The blob's length is given as 3 because a zero-terminated
    // reading would make it empty.
    insert.bind({SQLiteValue::integer(std::numeric_limits<qint64>::min()), SQLiteValue::real(2.5),
        SQLiteValue::text(QStringLiteral("héllo ✓")), SQLiteValue::blob(QByteArray("\0\1\2", 3))});
    // An insert gives no rows, so step reports false on success; failure is told by an exception,
    // not by this result.
    EXPECT_FALSE(insert.step());
    // SQLite rejects new bindings on a statement that was stepped and not yet reset, so this has
    // to come before the second bind.
    insert.resetForReuse();
    insert.bind({SQLiteValue::null(), SQLiteValue::null(), SQLiteValue::null(), SQLiteValue::blob(QByteArray())});
    EXPECT_FALSE(insert.step());

    // The typeof column shows how d was stored, which the value read back could not prove by
    // itself.
    SQLiteStatement select(*connection, QStringLiteral("SELECT a, b, c, d, typeof(d) FROM t ORDER BY rowid"));
    select.bind({});
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.integer(0), std::numeric_limits<qint64>::min());
    EXPECT_EQ(select.real(1), 2.5);
    EXPECT_EQ(select.requiredText(2), QStringLiteral("héllo ✓"));
    EXPECT_EQ(select.columnData(3), QByteArray("\0\1\2", 3));

    ASSERT_TRUE(select.step());
    // The second row has NULL in a, b and c. The optional readers report it as absent, while the
    // plain ones fall back to 0, 0.0, false or a default value, so a caller that must tell NULL
    // from zero needs the optional form.
    EXPECT_EQ(select.optionalInteger(0), std::nullopt);
    EXPECT_EQ(select.integer(0), 0);
    EXPECT_EQ(select.real(1), 0.0);
    EXPECT_FALSE(select.flag(0));
    EXPECT_EQ(select.date(0), Timestamp());
    EXPECT_EQ(select.optionalDate(0), std::nullopt);
    // Qt treats a null and an empty QString as equal, so this line accepts either; the optional
    // read below is what tells NULL apart.
    EXPECT_EQ(select.requiredText(2), QString());
    EXPECT_EQ(select.optionalText(2), std::nullopt);
    EXPECT_EQ(select.columnData(2), std::nullopt) << "a NULL column reads as absent";
    // An empty byte string is stored as a zero-length blob, not as NULL, and reads back as empty bytes.
    EXPECT_EQ(select.requiredText(4), QStringLiteral("blob"));
    // Stops the test here if the value is absent, since the next line dereferences it.
    ASSERT_TRUE(select.columnData(3).has_value());
    EXPECT_TRUE(select.columnData(3)->isEmpty());
    EXPECT_FALSE(select.step());
}

// A column holds a value exactly when reading it gives that value; where the read alone tells a null text from
// an empty one (NULL, an empty text or blob), the column is left to the read.
TEST_F(SQLiteLayerTest, AColumnHoldsAValueExactlyWhenTheReadGivesIt)
{
    // Rows 3 to 5 are the hard texts: one ends in a byte that is not valid UTF-8, one starts with
    // a UTF-8 byte order mark, and one has a zero byte in the middle. Comparing raw bytes could
    // disagree with the decoded read on such texts. Rows 6 and 7 hold the empty text and NULL.
    connection->execute(
        QStringLiteral("INSERT INTO t (rowid, c, d) VALUES"
                       " (1, 'plain', x'0102'), (2, 'caf\u00E9 \u2713', x''), (3, CAST(x'6361669F' AS TEXT), NULL),"
                       " (4, CAST(x'EFBBBF6D61726B' AS TEXT), x'00'), (5, CAST(x'610062' AS TEXT), x'0102'),"
                       " (6, '', NULL), (7, NULL, NULL)"));
    SQLiteStatement select(*connection, QStringLiteral("SELECT c, d FROM t ORDER BY rowid"));
    const QByteArray blobs[] = {QByteArray("\1\2", 2), QByteArray(1, '\0'), QByteArray(), QByteArray("\1\2\3", 3)};
    int rows = 0;
    while (select.step()) {
        ++rows;
        // The ordinary read is the reference; the holds functions must agree with whatever it
        // returns, including for badly encoded bytes.
        const std::optional<QString> read = select.optionalText(0);
        // True when the column is NULL or empty. In that case holdsText must answer false even for
        // an empty candidate, which sends the caller to the read.
        const bool decides = !read || read->isEmpty();
        // "plainer" extends the text of row 1, and "a" is what row 5 would look like if the
        // comparison stopped at its zero byte.
        QList<std::optional<QString>> candidates {std::nullopt, QString(), QStringLiteral(""), QStringLiteral("plain"),
            QStringLiteral("plainer"), QStringLiteral("a")};
        // Adds the exact text, one character more and one fewer, to catch a comparison that looks
        // at a prefix only. The minimum keeps chopped within the length when the text is empty, as
        // it may not remove more than there is.
        if (read)
            candidates.append({*read, *read + u'x', read->chopped(std::min<qsizetype>(1, read->size()))});
        for (const std::optional<QString>& candidate : candidates) {
            SCOPED_TRACE(std::to_string(rows) + ": " + candidate.value_or(QStringLiteral("(none)")).toStdString());
            if (candidate) {
                EXPECT_EQ(select.holdsText(0, *candidate), !decides && select.requiredText(0) == *candidate);
            }
            // A NULL column matches only the absent candidate. An empty text matches no candidate
            // at all, so row 6 expects false throughout and row 7 expects true once.
            EXPECT_EQ(select.holdsOptionalText(0, candidate), read ? !decides && read == candidate : !candidate);
        }
        const std::optional<QByteArray> data = select.columnData(1);
        // An empty blob is never reported as held, not even against an empty candidate, so row 2
        // gives false for all four blobs just as the NULL rows do.
        for (const QByteArray& blob : blobs)
            EXPECT_EQ(select.holdsData(1, blob), data && !data->isEmpty() && *data == blob) << rows;
    }
    // Without this count, a loop that ended early would pass with its checks not run.
    EXPECT_EQ(rows, 7);
}

TEST_F(SQLiteLayerTest, FlagsAreTrueOnlyForExactlyOne)
{
    // The values 2 and -1 would be true under the usual C++ conversion, so they show that the flag
    // compares with 1.
    for (const auto& [stored, expected] :
        std::vector<std::pair<int, bool>> {{0, false}, {1, true}, {2, false}, {-1, false}}) {
        SQLiteStatement select(*connection, QStringLiteral("SELECT ?"));
        select.bind({SQLiteValue::integer(stored)});
        ASSERT_TRUE(select.step());
        EXPECT_EQ(select.flag(0), expected) << stored;
    }
}

TEST_F(SQLiteLayerTest, BindingTheWrongNumberOfValuesBindsNothing)
{
    const QString sql = QStringLiteral("INSERT INTO t (a, c) VALUES (?, ?)");
    // One value too few, then two values' worth of places filled by three, so both directions of a
    // mismatch are covered.
    for (const QList<SQLiteValue>& values : {QList<SQLiteValue> {SQLiteValue::integer(1)},
             QList<SQLiteValue> {SQLiteValue::integer(1), SQLiteValue::integer(2), SQLiteValue::integer(3)}}) {
        SQLiteStatement statement(*connection, sql);
        expectThrows<SQLiteError>([&] { statement.bind(values); },
            [&](const SQLiteError& e) {
                EXPECT_EQ(e.code, 21);
                EXPECT_EQ(e.message, QStringLiteral("2 parameter(s) to bind, %1 value(s) given").arg(values.size()));
                EXPECT_EQ(e.context, QStringLiteral("binding ") + sql);
            });
        EXPECT_EQ(sqlite3_sql(statement.handle()), sql.toStdString());
        // The expanded text shows each unbound parameter as NULL. Seeing NULL twice proves that
        // the count is checked before the first value is bound. SQLite allocates this string and
        // it must be released with sqlite3_free, hence the deleter.
        const std::unique_ptr<char, decltype(&sqlite3_free)> expanded(
            sqlite3_expanded_sql(statement.handle()), &sqlite3_free);
        EXPECT_STREQ(expanded.get(), "INSERT INTO t (a, c) VALUES (NULL, NULL)");
    }
}

TEST_F(SQLiteLayerTest, PreparingNothingFailsWithCodeZero)
{
    // SQLite itself reports success for text without a statement and hands back no statement. The
    // layer turns that into an error, which is why the code is 0.
    for (const QString& sql : {QString(), QStringLiteral("-- only a comment")}) {
        expectThrows<SQLiteError>([&] { SQLiteStatement(*connection, sql); },
            [&](const SQLiteError& e) {
                EXPECT_EQ(e.code, 0);
                EXPECT_EQ(e.context, QStringLiteral("preparing ") + summarizedSQL(sql));
            });
    }
    expectThrows<SQLiteError>([&] { SQLiteStatement(*connection, QStringLiteral("SELEC 1")); },
        [](const SQLiteError& e) {
            EXPECT_EQ(e.code, SQLITE_ERROR);
            EXPECT_EQ(e.message, QStringLiteral("near \"SELEC\": syntax error"));
            EXPECT_EQ(e.context, QStringLiteral("preparing SELEC 1"));
        });
}

TEST_F(SQLiteLayerTest, StepAndExecuteFailuresNameTheStatement)
{
    SQLiteStatement insert(*connection, QStringLiteral("INSERT INTO t (e) VALUES (?)"));
    // The column default applies when e is left out of the insert, not when NULL is given for it,
    // so this breaks the constraint.
    insert.bind({SQLiteValue::null()});
    expectThrows<SQLiteError>([&] { insert.step(); },
        [](const SQLiteError& e) {
            EXPECT_EQ(e.code, SQLITE_CONSTRAINT);
            EXPECT_EQ(e.message, QStringLiteral("NOT NULL constraint failed: t.e"));
            EXPECT_EQ(e.context, QStringLiteral("stepping INSERT INTO t (e) VALUES (?)"));
        });
    // The first statement is fine and the second fails. The context still quotes the whole text,
    // with the line break and indentation folded into one space.
    expectThrows<SQLiteError>([&] { connection->execute(QStringLiteral("SELECT 1;\n  DROP TABLE nowhere;")); },
        [](const SQLiteError& e) {
            EXPECT_EQ(e.code, SQLITE_ERROR);
            EXPECT_EQ(e.message, QStringLiteral("no such table: nowhere"));
            EXPECT_EQ(e.context, QStringLiteral("executing SELECT 1; DROP TABLE nowhere;"));
        });
}

TEST_F(SQLiteLayerTest, OneColumnQueries)
{
    connection->execute(QStringLiteral("INSERT INTO t (a, c) VALUES (NULL, 'x'), (7, NULL), (8, 'y')"));
    // A row holding NULL and no row at all both give an absent result, so a caller cannot tell the
    // two apart through scalarInt.
    EXPECT_EQ(connection->scalarInt(QStringLiteral("SELECT a FROM t WHERE rowid = 1")), std::nullopt);
    EXPECT_EQ(connection->scalarInt(QStringLiteral("SELECT a FROM t WHERE rowid = 99")), std::nullopt);
    EXPECT_EQ(
        connection->scalarInt(QStringLiteral("SELECT a FROM t WHERE c = ?"), {SQLiteValue::text(QStringLiteral("y"))}),
        8);
    EXPECT_EQ(connection->scalarText(QStringLiteral("SELECT c FROM t WHERE rowid = 2")), std::nullopt);
    // Column a holds an integer; reading it as text lets SQLite convert it to "7".
    EXPECT_EQ(connection->scalarText(QStringLiteral("SELECT a FROM t WHERE rowid = 2")), QStringLiteral("7"));
    // Row 2 has NULL in c and is left out, so the list can be shorter than the number of rows.
    EXPECT_EQ(connection->queryStrings(QStringLiteral("SELECT c FROM t ORDER BY rowid")),
        (QStringList {QStringLiteral("x"), QStringLiteral("y")}));
    // A parameter without a value is refused with the same code as a wrong count in bind, where
    // SQLite alone would run the query with NULL.
    expectThrows<SQLiteError>([&] { connection->queryStrings(QStringLiteral("SELECT ?")); },
        [](const SQLiteError& e) { EXPECT_EQ(e.code, 21); });
}

TEST_F(SQLiteLayerTest, ConfigureTurnsOnForeignKeysAndTheWriteAheadLog)
{
    connection->configure();
    // Foreign key enforcement is a setting of the connection and is not saved in the file, so each
    // connection has to be configured for itself.
    EXPECT_EQ(connection->scalarInt(QStringLiteral("PRAGMA foreign_keys")), 1);
    EXPECT_EQ(connection->scalarText(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    EXPECT_EQ(connection->scalarInt(QStringLiteral("PRAGMA synchronous")), 1);

    // This file is never configured for writing, so it keeps the rollback journal that SQLite
    // reports as "delete".
    auto fresh = SQLiteConnection::open(dir.filePath(QStringLiteral("ro.sqlite")), SQLiteConnection::Access::readWrite);
    fresh->execute(QStringLiteral("CREATE TABLE x (a)"));
    fresh.reset();
    auto reader = SQLiteConnection::open(dir.filePath(QStringLiteral("ro.sqlite")), SQLiteConnection::Access::readOnly);
    // A read-only connection cannot switch the journal, so configure must succeed here without
    // insisting on the write-ahead log.
    reader->configure();
    EXPECT_EQ(reader->scalarInt(QStringLiteral("PRAGMA foreign_keys")), 1);
    EXPECT_EQ(reader->scalarText(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
}

TEST_F(SQLiteLayerTest, ConfigureRefusesAJournalThatStaysOtherThanWal)
{
    // A database in memory cannot use a write-ahead log; SQLite keeps the old mode and reports no
    // error, so configure has to look at the mode it got.
    auto memory = SQLiteConnection::open(QStringLiteral(":memory:"), SQLiteConnection::Access::readWrite);
    expectThrows<SQLiteError>([&] { memory->configure(); },
        [](const SQLiteError& e) {
            EXPECT_EQ(e.code, 1);
            EXPECT_EQ(e.message, QStringLiteral("journal_mode is 'memory' after requesting WAL"));
            EXPECT_EQ(e.context, QStringLiteral("configuring :memory:"));
        });
    // The value 2 is full syncing and 1, seen after a successful configure, is normal. The journal
    // therefore has to be checked before the sync level is lowered.
    EXPECT_EQ(memory->scalarInt(QStringLiteral("PRAGMA synchronous")), 2) << "synchronous must not be changed";
}

// A read may stand in for a later one only while the stamp is unchanged, so every write must move it.
TEST_F(SQLiteLayerTest, TheChangeStampMovesWithEveryWriteAndOnlyThen)
{
    connection->configure();
    connection->execute(QStringLiteral("INSERT INTO t (a) VALUES (1)"));
    auto other = SQLiteConnection::open(connection->path(), SQLiteConnection::Access::readWrite);
    struct Case {
        const char* what;
        std::function<void()> act;
        bool moves;
    };
    // The cases run in order on the same file: the index that one connection creates is the one
    // the other drops, so they cannot be reordered freely.
    const std::vector<Case> cases = {
        {"a read", [&] { connection->scalarInt(QStringLiteral("SELECT count(*) FROM t")); }, false},
        {"another connection's read", [&] { other->scalarInt(QStringLiteral("SELECT count(*) FROM t")); }, false},
        {"an update of a row", [&] { connection->execute(QStringLiteral("UPDATE t SET a = a + 1")); }, true},
        {"another connection's commit", [&] { other->execute(QStringLiteral("INSERT INTO t (a) VALUES (5)")); }, true},
        {"a change of the schema", [&] { connection->execute(QStringLiteral("CREATE INDEX t_a ON t (a)")); }, true},
        {"another connection's change of the schema", [&] { other->execute(QStringLiteral("DROP INDEX t_a")); }, true},
    };
    for (const Case& c : cases) {
        // Both stamps come from the same connection, also when the other one writes, so a count of
        // this connection's own changes would not be enough.
        const SQLiteConnection::ChangeStamp before = connection->changeStamp();
        c.act();
        EXPECT_EQ(connection->changeStamp() != before, c.moves) << c.what;
    }
}

TEST(SummarizedSQL, FoldsLinesAndCutsAt120Characters)
{
    struct Case {
        QString sql;
        QString summary;
    };
    const QString long120 = QString(120, u'x');
    const QString long121 = QString(121, u'x');
    // Breaks between lines, of whatever kind, become one space; blank lines and the space at a
    // line's edges go, but runs inside a line stay. The limit includes the dots: 121 characters
    // are cut to 117 plus three, which makes 120, while exactly 120 stay whole.
    const std::vector<Case> cases = {
        {QStringLiteral("SELECT 1"), QStringLiteral("SELECT 1")},
        {QStringLiteral("\n    SELECT id,\n\t  name\r\n  FROM cards   \r\n\n  WHERE a = 1\n"),
            QStringLiteral("SELECT id, name FROM cards WHERE a = 1")},
        {QStringLiteral("a\u000Bb\u000Cc\u0085d\u2028e\u2029f\rg"), QStringLiteral("a b c d e f g")},
        {QStringLiteral("  inner   spaces stay  "), QStringLiteral("inner   spaces stay")},
        {QStringLiteral("\u00A0a\u3000"), QStringLiteral("a")},
        {QStringLiteral(" \n\t\n"), QString()},
        {long120, long120},
        {long121, QString(117, u'x') + QStringLiteral("...")},
        // Characters are what the user sees: a letter with a combining accent counts once.
        {QString(130, u'x').replace(0, 1, QStringLiteral("e\u0301")),
            QStringLiteral("e\u0301") + QString(116, u'x') + QStringLiteral("...")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(summarizedSQL(c.sql), c.summary) << c.sql.toStdString();
}

} // namespace
