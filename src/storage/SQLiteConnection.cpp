/*
 * Opens a SQLite database and turns failing library calls into SQLiteError with the library's
 * message. A connection comes from open or openForReading; configure then sets it up and has to
 * run outside a transaction. After that, execute runs plain SQL text, while the query helpers each
 * prepare, bind and step a SQLiteStatement of their own. Those statements take a strong reference
 * through self, so the handle outlives them.
 */
#include "storage/SQLiteConnection.h"

#include "storage/SQLiteError.h"
#include "storage/SQLiteStatement.h"
#include "storage/SummarizedSQL.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace plenko {

namespace {

int openFlags(SQLiteConnection::Access access)
{
    return access == SQLiteConnection::Access::readWrite
        ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX
        : SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX;
}

constexpr int busyTimeoutMilliseconds = 5000;

QString libraryText(int code)
{
    const char* text = sqlite3_errstr(code);
    return text ? QString::fromUtf8(text) : QStringLiteral("unknown error");
}

} // namespace

std::shared_ptr<SQLiteConnection> SQLiteConnection::open(const QString& path, Access access)
{
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &handle, openFlags(access), nullptr);
    if (result != SQLITE_OK || !handle) {
        QString message;
        if (const char* text = handle ? sqlite3_errmsg(handle) : nullptr)
            message = QString::fromUtf8(text);
        else
            message = libraryText(result);
        // SQLite can hand back a handle even when opening fails. It still has to be closed, and
        // the message is copied first because closing frees it.
        if (handle)
            sqlite3_close_v2(handle);
        throw SQLiteError(result, message, QStringLiteral("opening ") + path);
    }
    sqlite3_busy_timeout(handle, busyTimeoutMilliseconds);
    auto connection = std::make_shared<SQLiteConnection>(Passkey {}, handle, path, access);
    // A weak reference, since a strong one would keep the connection alive for ever; until it is
    // set, shared() gives null.
    connection->self = connection;
    return connection;
}

std::shared_ptr<SQLiteConnection> SQLiteConnection::openForReading(const QString& path)
{
    // Opening does not yet read the file, so an unusable database shows itself at this first read,
    // while the fallback can still be tried.
    const QString probe = QStringLiteral("PRAGMA user_version");
    try {
        auto connection = open(path, Access::readOnly);
        connection->scalarInt(probe);
        return connection;
    } catch (const SQLiteError&) {
        // Read-only cannot open a file that does not exist yet, nor every WAL database; what the fallback
        // meets is what the caller hears.
    }
    auto connection = open(path, Access::readWrite);
    connection->execute(QStringLiteral("PRAGMA query_only = 1"));
    connection->scalarInt(probe);
    return connection;
}

SQLiteConnection::SQLiteConnection(Passkey, sqlite3* handle, QString path, Access access)
    : db(handle)
    , filePath(std::move(path))
    , accessMode(access)
{
}

SQLiteConnection::~SQLiteConnection()
{
    sqlite3_close_v2(db);
}

QString SQLiteConnection::messageFor(int code) const
{
    if (const char* text = sqlite3_errmsg(db))
        return QString::fromUtf8(text);
    return libraryText(code);
}

void SQLiteConnection::configure()
{
    execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    if (accessMode != Access::readWrite)
        return;
    const QString mode = journalModeWal().value_or(QStringLiteral("unknown"));
    if (mode.toLower() != QStringLiteral("wal")) {
        throw SQLiteError(1, QStringLiteral("journal_mode is '") + mode + QStringLiteral("' after requesting WAL"),
            QStringLiteral("configuring ") + filePath);
    }
    execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
}

std::optional<QString> SQLiteConnection::journalModeWal()
{
    // The library does not call the busy handler for this change of journal mode, so a second process
    // opening a new file at the same moment would fail at once: wait for it within the busy timeout.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(busyTimeoutMilliseconds);
    std::chrono::milliseconds pause(1);
    for (;;) {
        try {
            return scalarText(QStringLiteral("PRAGMA journal_mode = WAL"));
        } catch (const SQLiteError& error) {
            // The low byte holds the primary code, so the extended busy code 261 gives 261 & 0xFF
            // = 5, which is SQLITE_BUSY. Other errors, and a pause that would end past the
            // deadline, go to the caller.
            if ((error.code & 0xFF) != SQLITE_BUSY || Clock::now() + pause > deadline)
                throw;
        }
        std::this_thread::sleep_for(pause);
        // The pauses run 1, 2, 4, 8, 16 and then 25 ms, as 32 is cut to 25.
        pause = std::min(pause * 2, std::chrono::milliseconds(25));
    }
}

void SQLiteConnection::execute(const QString& sql)
{
    char* errorText = nullptr;
    // Statements run in turn up to the first failure; what the earlier ones did stays unless the
    // caller holds a transaction.
    const int result = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &errorText);
    QString execMessage;
    if (errorText) {
        execMessage = QString::fromUtf8(errorText);
        sqlite3_free(errorText);
    }
    if (result != SQLITE_OK) {
        throw SQLiteError(
            result, errorText ? execMessage : messageFor(result), QStringLiteral("executing ") + summarizedSQL(sql));
    }
}

std::optional<qint64> SQLiteConnection::scalarInt(const QString& sql, const QList<SQLiteValue>& values)
{
    SQLiteStatement statement(*this, sql);
    statement.bind(values);
    // No row and a NULL in the first column both give nullopt, so a caller cannot tell them apart.
    if (statement.step() && !statement.isNull(0))
        return statement.integer(0);
    return std::nullopt;
}

std::optional<QString> SQLiteConnection::scalarText(const QString& sql, const QList<SQLiteValue>& values)
{
    SQLiteStatement statement(*this, sql);
    statement.bind(values);
    if (!statement.step())
        return std::nullopt;
    return statement.optionalText(0);
}

QStringList SQLiteConnection::queryStrings(const QString& sql, const QList<SQLiteValue>& values)
{
    SQLiteStatement statement(*this, sql);
    statement.bind(values);
    QStringList rows;
    while (statement.step()) {
        // NULL rows are left out, so the list can be shorter than the result.
        if (std::optional<QString> text = statement.optionalText(0))
            rows.append(*text);
    }
    return rows;
}

} // namespace plenko
