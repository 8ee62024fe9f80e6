/*
 * Opens a database file for reading and writing, configures the connection and only then migrates
 * the schema over it.
 */
#include "support/SQLiteFixtures.h"

#include "storage/Schema.h"

namespace plenko::test {

std::shared_ptr<SQLiteConnection> openMigratedDatabase(const QString& path)
{
    auto connection = SQLiteConnection::open(path, SQLiteConnection::Access::readWrite);
    connection->configure();
    Schema::migrate(*connection);
    return connection;
}

} // namespace plenko::test
