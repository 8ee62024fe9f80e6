#pragma once

#include "storage/SQLiteValue.h"

#include <QList>
#include <QString>

namespace plenko {

class SQLiteConnection;

// Prepares the statement, binds the values, steps it once and releases it; gives the number of rows the
// statement changed. Any failure is the SQLiteError of the failing call.
qint64 singleWrite(SQLiteConnection& connection, const QString& sql, const QList<SQLiteValue>& values);

} // namespace plenko
