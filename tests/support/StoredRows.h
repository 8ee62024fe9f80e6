#pragma once

#include "storage/SQLiteConnection.h"

#include <QString>

namespace plenko::test {

// Stores a bare card row straight through a connection, for tests of the tables that refer to cards.
inline void storeCard(SQLiteConnection& connection, const QString& id, const QString& projectID = QString())
{
    connection.execute(QStringLiteral("INSERT INTO cards (id, bookmark, display_path, display_name, status, priority,"
                                      " project_id, sort_order, created_at, status_changed_at)"
                                      " VALUES ('%1', x'00', '/f/%1', '%1', 'not_started', 'later', %2, 0, 0, 0)")
                           .arg(id, projectID.isEmpty() ? QStringLiteral("NULL") : u'\'' + projectID + u'\''));
}

// Replaces a table by one of the same columns without any constraint, so that a test can store the rows
// an older or damaged file might hold.
inline void relaxTable(SQLiteConnection& connection, const QString& table, const QString& columns)
{
    connection.execute(QStringLiteral("DROP TABLE %1; CREATE TABLE %1 (%2);").arg(table, columns));
}

} // namespace plenko::test
