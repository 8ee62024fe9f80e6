/*
 * Wraps one SQLite statement through its life: prepare, bind, step, read columns, and reset or
 * finalize. Column reads use the row the last successful step left ready, and the text views point
 * into the library's memory. Failures of preparing, binding and stepping are thrown as SQLiteError
 * with a summary of the SQL, while column reads report no error and let SQLite convert types.
 */
#include "storage/SQLiteStatement.h"

#include "platform/StrictUtf8.h"
#include "storage/SQLiteConnection.h"
#include "storage/SQLiteError.h"
#include "storage/SummarizedSQL.h"

#include <sqlite3.h>

namespace plenko {

SQLiteStatement::SQLiteStatement(SQLiteConnection& owner, const QString& sql)
    : text(sql)
    , connection(owner.shared())
{
    const int result = sqlite3_prepare_v2(owner.handle(), sql.toUtf8().constData(), -1, &stmt, nullptr);
    // Text with nothing but blanks or comments prepares with SQLITE_OK and a null statement, so
    // both are tested. The destructor does not run when a constructor throws, hence the finalize
    // here.
    if (result != SQLITE_OK || !stmt) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
        throw SQLiteError(result, owner.messageFor(result), QStringLiteral("preparing ") + summarizedSQL(sql));
    }
}

SQLiteStatement::~SQLiteStatement()
{
    // Runs before the connection member is released, so the library connection is still open at
    // this point; finalizing null does nothing.
    sqlite3_finalize(stmt);
}

void SQLiteStatement::fail(int code, const QString& context) const
{
    throw SQLiteError(code, connection->messageFor(code), context);
}

void SQLiteStatement::bind(const QList<SQLiteValue>& values)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    // SQLite would leave a parameter without a value as NULL and say nothing, so a count that
    // differs is refused before anything is bound.
    if (values.size() != expected) {
        throw SQLiteError(SQLITE_MISUSE,
            QStringLiteral("%1 parameter(s) to bind, %2 value(s) given")
                .arg(QString::number(expected), QString::number(values.size())),
            QStringLiteral("binding ") + summarizedSQL(text));
    }
    // Parameters are numbered from 1, while the column indexes of the reads below start at 0.
    int index = 1;
    for (const SQLiteValue& value : values) {
        const int result = std::visit(
            [&](const auto& payload) -> int {
                using T = std::decay_t<decltype(payload)>;
                if constexpr (std::is_same_v<T, qint64>) {
                    return sqlite3_bind_int64(stmt, index, payload);
                } else if constexpr (std::is_same_v<T, double>) {
                    return sqlite3_bind_double(stmt, index, payload);
                } else if constexpr (std::is_same_v<T, QString>) {
                    // The UTF-8 bytes are a temporary that ends with this statement, so
                    // SQLITE_TRANSIENT makes the library take its own copy.
                    return sqlite3_bind_text(stmt, index, payload.toUtf8().constData(), -1, SQLITE_TRANSIENT);
                } else if constexpr (std::is_same_v<T, QByteArray>) {
                    // An empty array is stored as a blob of length zero, distinct from NULL;
                    // columnData gives it back as an empty array.
                    if (payload.isEmpty())
                        return sqlite3_bind_zeroblob(stmt, index, 0);
                    return sqlite3_bind_blob64(stmt, index, payload.constData(),
                        static_cast<sqlite3_uint64>(payload.size()), SQLITE_TRANSIENT);
                } else {
                    return sqlite3_bind_null(stmt, index);
                }
            },
            value.payload());
        if (result != SQLITE_OK) {
            fail(result, QStringLiteral("binding parameter %1 of %2").arg(QString::number(index), summarizedSQL(text)));
        }
        ++index;
    }
}

bool SQLiteStatement::step()
{
    const int result = sqlite3_step(stmt);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // Nothing is returned after this because fail always throws.
    fail(result, QStringLiteral("stepping ") + summarizedSQL(text));
}

void SQLiteStatement::resetForReuse()
{
    // A reset keeps the old bindings, so they are cleared separately and no value carries over to
    // the next row. The result is not examined: reset repeats the error of the last step, which
    // step has already thrown.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

bool SQLiteStatement::isNull(int index) const
{
    return sqlite3_column_type(stmt, index) == SQLITE_NULL;
}

std::optional<QByteArray> SQLiteStatement::columnData(int index) const
{
    const void* bytes = sqlite3_column_blob(stmt, index);
    if (bytes) {
        const int count = sqlite3_column_bytes(stmt, index);
        if (count < 1)
            return QByteArray();
        return QByteArray(static_cast<const char*>(bytes), count);
    }
    // The library gives a null pointer both for NULL and for a blob of length zero; only the
    // column type tells them apart.
    if (isNull(index))
        return std::nullopt;
    return QByteArray();
}

QString SQLiteStatement::requiredText(int index) const
{
    const unsigned char* value = sqlite3_column_text(stmt, index);
    // NULL becomes a null QString here, where optionalText gives no value.
    return value ? QString::fromUtf8(reinterpret_cast<const char*>(value)) : QString();
}

std::optional<QString> SQLiteStatement::optionalText(int index) const
{
    const std::optional<QByteArrayView> text = optionalUtf8(index);
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(*text);
}

std::optional<QByteArrayView> SQLiteStatement::optionalUtf8(int index) const
{
    // The library gives no text for NULL, so a look at the type first would change nothing.
    const unsigned char* value = sqlite3_column_text(stmt, index);
    if (!value)
        return std::nullopt;
    return QByteArrayView(reinterpret_cast<const char*>(value));
}

qint64 SQLiteStatement::integer(int index) const
{
    return sqlite3_column_int64(stmt, index);
}

std::optional<qint64> SQLiteStatement::optionalInteger(int index) const
{
    if (isNull(index))
        return std::nullopt;
    return integer(index);
}

std::optional<qint64> SQLiteStatement::storedInteger(int index) const
{
    // The type is looked at before any read, since the type is undefined once a read has converted
    // the value.
    if (sqlite3_column_type(stmt, index) != SQLITE_INTEGER)
        return std::nullopt;
    return integer(index);
}

bool SQLiteStatement::flag(int index) const
{
    // Only 1 is true: 0, 2 and NULL, which reads as 0, are all false.
    return integer(index) == 1;
}

double SQLiteStatement::real(int index) const
{
    return sqlite3_column_double(stmt, index);
}

Timestamp SQLiteStatement::date(int index) const
{
    return Timestamp::fromSecsSinceEpoch(integer(index));
}

std::optional<Timestamp> SQLiteStatement::optionalDate(int index) const
{
    // Without this test NULL would read as 0 and so become the epoch.
    if (isNull(index))
        return std::nullopt;
    return date(index);
}

bool SQLiteStatement::holdsText(int index, const QString& text) const
{
    const std::optional<QByteArrayView> utf8 = optionalUtf8(index);
    return utf8 && !utf8->isEmpty() && fromUtf8Gives(*utf8, text);
}

bool SQLiteStatement::holdsOptionalText(int index, const std::optional<QString>& text) const
{
    const std::optional<QByteArrayView> utf8 = optionalUtf8(index);
    // NULL matches an absent value, the one case where a column without text counts as held.
    if (!utf8)
        return !text;
    return text && !utf8->isEmpty() && fromUtf8Gives(*utf8, *text);
}

bool SQLiteStatement::holdsData(int index, const QByteArray& bytes) const
{
    // The pointer is fetched before the size, the order SQLite asks for, so that the count belongs
    // to the blob form.
    const void* data = sqlite3_column_blob(stmt, index);
    const int count = sqlite3_column_bytes(stmt, index);
    return data && count > 0 && QByteArrayView(static_cast<const char*>(data), count) == bytes;
}

} // namespace plenko
