/*
 * Checks how a database is opened for reading beside a writer, where no file exists yet, and where
 * opening fails. Each test works on a path in its own temporary folder and looks at the
 * connection's access, at what its queries return, or at the error thrown.
 */
#include "storage/SQLiteConnection.h"
#include "storage/SQLiteError.h"
#include "support/SQLiteFixtures.h"
#include "support/TempDir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace plenko {
namespace {

TEST(OpenForReading, ReadsAnExistingDatabaseReadOnlyWhileTheWriterHoldsItsTransaction)
{
    test::TempDir temp;
    const QString path = temp.filePath(QStringLiteral("Plenko.sqlite"));
    {
        // Closed again, so the write-ahead log and its index are gone when the reader comes.
        test::openMigratedDatabase(path)->execute(QStringLiteral("CREATE TABLE sample (value INTEGER)"));
    }
    const auto reader = SQLiteConnection::openForReading(path);
    EXPECT_EQ(reader->access(), SQLiteConnection::Access::readOnly);

    const auto writer = test::openMigratedDatabase(path);
    writer->execute(QStringLiteral("INSERT INTO sample VALUES (1)"));
    // The transaction holds the write lock with row 2 uncommitted, so both readers, one opened
    // before it and one during it, must count 1.
    writer->execute(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO sample VALUES (2)"));
    const auto during = SQLiteConnection::openForReading(path);
    EXPECT_EQ(during->scalarInt(QStringLiteral("SELECT count(*) FROM sample")), 1);
    EXPECT_EQ(reader->scalarInt(QStringLiteral("SELECT count(*) FROM sample")), 1);
    writer->execute(QStringLiteral("COMMIT"));
    // The same connection now counts 2: each SELECT reads the state committed when it starts.
    EXPECT_EQ(during->scalarInt(QStringLiteral("SELECT count(*) FROM sample")), 2);
}

TEST(OpenForReading, AMissingFileIsCreatedEmptyAndStaysUnwritable)
{
    test::TempDir temp;
    const QString path = temp.filePath(QStringLiteral("Plenko.sqlite"));
    const auto connection = SQLiteConnection::openForReading(path);
    // Access reports readWrite, yet the CREATE TABLE below must fail with SQLITE_READONLY.
    EXPECT_EQ(connection->access(), SQLiteConnection::Access::readWrite);
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(connection->scalarInt(QStringLiteral("PRAGMA user_version")), 0);
    test::expectThrows<SQLiteError>([&] { connection->execute(QStringLiteral("CREATE TABLE cards (id TEXT)")); },
        [](const SQLiteError& error) { EXPECT_EQ(error.code, SQLITE_READONLY); });
    // SQLite writes no header until the first change, so the created file keeps zero bytes.
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST(OpenForReading, ThrowsWhatTheFallbackMet)
{
    test::TempDir temp;
    // These 4096 bytes lack the SQLite header, which gives SQLITE_NOTADB.
    const QString notADatabase = temp.writeFile(QStringLiteral("Plenko.sqlite"), QByteArray(4096, 'x'));
    test::expectThrows<SQLiteError>([&] { SQLiteConnection::openForReading(notADatabase); },
        [](const SQLiteError& error) { EXPECT_EQ(error.code, SQLITE_NOTADB); });

    // The parent folder does not exist, so creating the file fails too, and the error's context
    // must name the path.
    const QString nowhere = temp.filePath(QStringLiteral("no such folder/Plenko.sqlite"));
    test::expectThrows<SQLiteError>([&] { SQLiteConnection::openForReading(nowhere); },
        [&](const SQLiteError& error) {
            EXPECT_EQ(error.code, SQLITE_CANTOPEN);
            EXPECT_EQ(error.context, QStringLiteral("opening ") + nowhere);
        });
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

} // namespace
} // namespace plenko
