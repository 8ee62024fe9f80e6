/*
 * Runs one write statement and reads the connection's count of changed rows straight after the
 * step, before another write can replace it.
 */
#include "storage/SingleWrite.h"

#include "storage/SQLiteConnection.h"
#include "storage/SQLiteStatement.h"

#include <sqlite3.h>

namespace plenko {

qint64 singleWrite(SQLiteConnection& connection, const QString& sql, const QList<SQLiteValue>& values)
{
    SQLiteStatement statement(connection, sql);
    statement.bind(values);
    statement.step();
    return sqlite3_changes(connection.handle());
}

} // namespace plenko
