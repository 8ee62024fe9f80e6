/*
 * Gives each test a freshly migrated database file, whose Database takes its time from the
 * fixture's now and posts to the fake notification center. Further connections to the file are
 * configured alike but not migrated again.
 */
#include "support/DatabaseFixture.h"

#include "storage/Schema.h"

#include <QFile>

namespace plenko::test {

void DatabaseFixture::SetUp()
{
    path = dir.filePath(QStringLiteral("Plenko.sqlite"));
    auto connection = SQLiteConnection::open(path, SQLiteConnection::Access::readWrite);
    connection->configure();
    Schema::migrate(*connection);
    database = std::make_shared<Database>(connection, path,
        DatabaseChangeNotifier(DatabaseChangeNotifier::nameFor(QStringLiteral("test.group")), notifications),
        [this] { return now; });
}

std::shared_ptr<SQLiteConnection> DatabaseFixture::inspect() const
{
    auto connection = SQLiteConnection::open(path, SQLiteConnection::Access::readWrite);
    connection->configure();
    return connection;
}

QByteArray DatabaseFixture::fileImage() const
{
    auto connection = inspect();
    // Brings changes still in the write-ahead log into the main file, the only one read below.
    connection->execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace plenko::test
