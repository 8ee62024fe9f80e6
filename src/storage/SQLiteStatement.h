#pragma once

#include "storage/SQLiteValue.h"
#include "storage/Timestamp.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

struct sqlite3_stmt;

namespace plenko {

class SQLiteConnection;

// One prepared statement, finalized when it goes; it keeps its connection open meanwhile.
class SQLiteStatement {
public:
    // Prepares the first statement of the text; throws SQLiteError (code 0 when it holds none).
    SQLiteStatement(SQLiteConnection& connection, const QString& sql);
    ~SQLiteStatement();
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    sqlite3_stmt* handle() const { return stmt; }
    const QString& sql() const { return text; }

    // Binds to parameters 1, 2, 3, … in order; the count must match the statement's parameters.
    void bind(const QList<SQLiteValue>& values);
    // True when a row is ready, false when done.
    bool step();
    // Reset and clear the bindings, for a statement used for several rows.
    void resetForReuse();

    // Column reads by the storage conventions.
    std::optional<QByteArray> columnData(int index) const;
    QString requiredText(int index) const;
    std::optional<QString> optionalText(int index) const;
    // The text as the library holds it, up to its first zero byte, valid until the next step; none when NULL.
    std::optional<QByteArrayView> optionalUtf8(int index) const;
    qint64 integer(int index) const;
    std::optional<qint64> optionalInteger(int index) const;
    // The integer the column holds as such; none for NULL, text, a real or bytes, which a read as an
    // integer would turn into some number.
    std::optional<qint64> storedInteger(int index) const;
    bool flag(int index) const;
    double real(int index) const;
    Timestamp date(int index) const;
    std::optional<Timestamp> optionalDate(int index) const;
    bool isNull(int index) const;

    // Whether a read would give exactly this value, told without making it: a row read again and again is mostly
    // what it was. Each is false also where the read itself decides (NULL, or an empty text or blob, whose null
    // and empty forms differ), so that such a column is left to the read.
    bool holdsText(int index, const QString& text) const;
    bool holdsOptionalText(int index, const std::optional<QString>& text) const;
    bool holdsData(int index, const QByteArray& bytes) const;

private:
    [[noreturn]] void fail(int code, const QString& context) const;

    sqlite3_stmt* stmt = nullptr;
    QString text;
    std::shared_ptr<SQLiteConnection> connection;
};

} // namespace plenko
