/*
 * Runs work on a real database file and checks what run() promises: operations execute one at a
 * time, in request order and off the main thread, and the result or exception comes back to the
 * awaiting caller on its own thread. Further tests check that a failed transaction changes
 * nothing, that changes are posted only where the database has a notifier, and that diagnostics
 * count the file together with its -wal and -shm companions.
 */
#include "storage/Database.h"
#include "storage/RepositoryError.h"
#include "storage/SQLiteError.h"
#include "storage/SQLiteStatement.h"
#include "storage/Transaction.h"
#include "support/DatabaseFixture.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>

using namespace plenko;
using plenko::test::await;

namespace {

class DatabaseTest : public test::DatabaseFixture { };

TEST_F(DatabaseTest, OperationsRunOneAtATimeInRequestOrderOffTheMainThread)
{
    // These are atomic because the lambdas would touch them concurrently if the one-at-a-time rule
    // broke. The order vector is plain: it relies on that rule, and is read here only after every
    // task has been awaited.
    std::atomic<int> running = 0;
    std::atomic<bool> overlapped = false;
    std::vector<int> order;
    std::vector<QCoro::Task<int>> tasks;
    QThread* const mainThread = QThread::currentThread();
    // All 50 requests are made before the first is awaited. Awaiting inside this loop would put
    // them in order by itself and prove nothing about the executor.
    for (int i = 0; i < 50; ++i) {
        tasks.push_back(database->run([i, &running, &overlapped, &order, mainThread](SQLiteConnection& connection) {
            // The increment yields the new value: 1 for an operation running alone, 2 or more if
            // another has not yet reached its decrement.
            if (++running > 1)
                overlapped = true;
            EXPECT_NE(QThread::currentThread(), mainThread);
            connection.scalarInt(QStringLiteral("SELECT count(*) FROM cards"));
            order.push_back(i);
            --running;
            return i;
        }));
    }
    // Nothing has waited yet: the main thread went on while the executor worked.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(await(std::move(tasks[i])), i);
        EXPECT_EQ(QThread::currentThread(), mainThread) << "callers resume on their own thread";
    }
    EXPECT_FALSE(overlapped);
    std::vector<int> expected(50);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
}

TEST_F(DatabaseTest, AnErrorThrownOnTheExecutorReachesTheCallerWithItsType)
{
    try {
        await(database->run(
            [](SQLiteConnection& connection) { connection.execute(QStringLiteral("SELECT * FROM nowhere")); }));
        // Reached only if nothing was thrown. The typed handler below is part of the check, since
        // an exception that had lost its type would not be caught there.
        FAIL() << "expected SQLiteError";
    } catch (const SQLiteError& error) {
        EXPECT_EQ(error.description(),
            QStringLiteral("SQLite error 1 (no such table: nowhere) while executing SELECT * FROM nowhere"));
    }
    try {
        // The return type is spelled out because a lambda that only throws would be deduced as
        // void; this way the error replaces an int result.
        await(database->run([](SQLiteConnection&) -> int {
            throw RepositoryError::notFound(QStringLiteral("cards"), QStringLiteral("X"));
        }));
        FAIL() << "expected RepositoryError";
    } catch (const RepositoryError& error) {
        EXPECT_EQ(error.description(), QStringLiteral("No row X in cards."));
    }
}

TEST_F(DatabaseTest, AFailedTransactionLeavesTheFileAsItWasAndReportsTheFirstError)
{
    await(database->run([](SQLiteConnection& connection) {
        connection.execute(QStringLiteral("INSERT INTO projects VALUES ('P', 'Work', '#2A78D6')"));
    }));
    // Taken once row P is stored, so the later comparison covers just the failed transaction.
    const QByteArray before = fileImage();
    try {
        await(database->run([](SQLiteConnection& connection) {
            // The update succeeds and renames P to "Changed"; the insert then reuses that name and
            // fails. The rollback therefore has real work to undo.
            inTransaction(connection, [&] {
                connection.execute(QStringLiteral("UPDATE projects SET name = 'Changed'"));
                connection.execute(QStringLiteral("INSERT INTO projects VALUES ('Q', 'Changed', '#000000')"));
            });
        }));
        FAIL() << "expected SQLiteError";
    } catch (const SQLiteError& error) {
        // SQLite's code for a constraint violation. Code and context together show that the
        // insert's own error is reported, not one from the cleanup after it.
        EXPECT_EQ(error.code, 19);
        EXPECT_EQ(error.context, QStringLiteral("executing INSERT INTO projects VALUES ('Q', 'Changed', '#000000')"));
    }
    EXPECT_EQ(fileImage(), before);
    EXPECT_EQ(inspect()->scalarText(QStringLiteral("SELECT name FROM projects")), QStringLiteral("Work"));
    // The connection is usable again: no transaction was left open.
    await(database->run([](SQLiteConnection& connection) { inTransaction(connection, [] {}); }));
}

TEST_F(DatabaseTest, PostsThroughItsNotifierOnlyWhenItHasOne)
{
    // The notifier is fetched on the calling thread and captured by value, so the operation does
    // not reach back into the database object from the executor.
    await(database->run([notifier = database->changeNotifier()](SQLiteConnection&) { Database::post(notifier); }));
    EXPECT_EQ(notifications->posts(), QStringList {"test.group.databaseDidChange"});

    // Built without a notifier: posting through it must do nothing, so the count below stays at
    // the 1 from the first post.
    Database silent(inspect(), path, std::nullopt);
    await(silent.run([notifier = silent.changeNotifier()](SQLiteConnection&) { Database::post(notifier); }));
    EXPECT_EQ(postCount(), 1);
}

TEST_F(DatabaseTest, DiagnosticsReportTheFileItsCompanionsAndTheSchema)
{
    const DatabaseDiagnostics report = await(database->diagnostics());
    EXPECT_EQ(report.path, path);
    EXPECT_TRUE(report.fileExists);
    EXPECT_EQ(report.journalMode, QStringLiteral("wal"));
    EXPECT_TRUE(report.foreignKeysEnabled);
    EXPECT_EQ(report.schemaVersion, 8);
    EXPECT_EQ(report.expectedSchemaVersion, 8);
    EXPECT_EQ(
        report.tables, (QStringList {"card_tags", "cards", "checklist_items", "projects", "tags", "time_sessions"}));
    EXPECT_FALSE(report.sqliteVersion.isEmpty());
    const qint64 expectedBytes
        = QFileInfo(path).size() + QFileInfo(path + "-wal").size() + QFileInfo(path + "-shm").size();
    EXPECT_EQ(report.onDiskBytes, expectedBytes);
    // An empty companion would make its share of the sum, and the effect of removing it below,
    // impossible to see.
    EXPECT_GT(QFileInfo(path + "-shm").size(), 0);

    // A companion that is missing counts 0 bytes.
    ASSERT_TRUE(QFile::remove(path + "-shm"));
    const DatabaseDiagnostics without = await(database->diagnostics());
    EXPECT_EQ(without.onDiskBytes, QFileInfo(path).size() + QFileInfo(path + "-wal").size());
    EXPECT_EQ(postCount(), 0) << "diagnostics only read";
}

// Sparse files can be as large as the range on some file systems: three of them add up past it.
TEST_F(DatabaseTest, DiagnosticsSizesAddUpToAtMostTheLargestCount)
{
    QTemporaryDir sparse(QStringLiteral("/dev/shm/plenko-test-XXXXXX"));
    const QString file = sparse.filePath(QStringLiteral("Plenko.sqlite"));
    // The empty suffix stands for the database file itself. Each file gets 2^62 bytes, so two
    // already make 2^63, one more than a qint64 can hold, and the third goes further; the sum has
    // to stop at the maximum instead of wrapping to a negative number.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        QFile companion(file + QLatin1String(suffix));
        // The cast comes before the shift because shifting a 32-bit int by 62 is undefined.
        if (!sparse.isValid() || !companion.open(QIODevice::WriteOnly) || !companion.resize(qint64(1) << 62))
            GTEST_SKIP() << "no file system here holds a file of 2^62 bytes";
    }
    // The sizes come from the path passed in, not from the file that the connection has open.
    EXPECT_EQ(Database::diagnostics(*inspect(), file).onDiskBytes, std::numeric_limits<qint64>::max());
}

} // namespace
