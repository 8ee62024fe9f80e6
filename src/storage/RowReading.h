#pragma once

#include "storage/RawValue.h"
#include "storage/RepositoryError.h"
#include "storage/SQLiteStatement.h"

namespace plenko {

class SQLiteConnection;

// A stored enumeration's raw text; a row whose text is NULL or no raw value is malformed, with the detail
// "unknown <what> '<text or NULL>'".
template <typename E>
E requiredEnumeration(
    const SQLiteStatement& statement, int column, const QString& table, const QString& id, const QString& what)
{
    const std::optional<QByteArrayView> text = statement.optionalUtf8(column);
    if (text) {
        if (const std::optional<E> value = fromRawValue<E>(*text))
            return *value;
    }
    throw RepositoryError::malformedRow(table, id,
        QStringLiteral("unknown ") + what + QStringLiteral(" '")
            + (text ? QString::fromUtf8(*text) : QStringLiteral("NULL")) + u'\'');
}

// An optional date that must be whole seconds within the years a date can show. Anything else the column
// holds (text, a real, bytes, a moment out of that range) reads as none, and is logged, rather than as some
// other date.
std::optional<Timestamp> optionalShowableDate(
    const SQLiteStatement& row, int column, const QString& table, const QString& id, const QString& what);

// The largest value a one-column max() query gives, plus 1.0; 0.0 when it gives none. New items go last.
double oneAfterLargest(SQLiteConnection& connection, const QString& sql, const SQLiteValue& key);

} // namespace plenko
