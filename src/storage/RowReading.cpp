/*
 * Reads single values through a prepared statement: a date column that must pass type and range
 * checks, and the next free sort position.
 */
#include "storage/RowReading.h"

#include "storage/StorageLog.h"

namespace plenko {

std::optional<Timestamp> optionalShowableDate(
    const SQLiteStatement& row, int column, const QString& table, const QString& id, const QString& what)
{
    if (row.isNull(column))
        return std::nullopt;
    // A stored 12.5 stops here instead of being read as second 12.
    if (const std::optional<qint64> seconds = row.storedInteger(column)) {
        const Timestamp date = Timestamp::fromSecsSinceEpoch(*seconds);
        if (date.isShowable())
            return date;
    }
    qCWarning(storageLog).noquote() << QStringLiteral("Row %1 in %2: %3 '%4' is no date, read as none")
                                           .arg(id, table, what, row.optionalText(column).value_or(QString()));
    return std::nullopt;
}

double oneAfterLargest(SQLiteConnection& connection, const QString& sql, const SQLiteValue& key)
{
    SQLiteStatement statement(connection, sql);
    statement.bind({key});
    // max() over no rows still yields one row, holding NULL, so both tests are needed; a largest
    // 4.0 gives 5.0.
    if (statement.step() && !statement.isNull(0))
        return statement.real(0) + 1.0;
    return 0.0;
}

} // namespace plenko
