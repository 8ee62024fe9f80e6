#pragma once

#include "storage/SQLiteValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct sqlite3;

namespace plenko {

// The one owner of a library connection; it closes when the last reference (statements included) goes.
class SQLiteConnection {
    struct Passkey { };

public:
    enum class Access { readWrite, readOnly };

    // Opens the file and sets a 5000 ms busy timeout; throws SQLiteError.
    static std::shared_ptr<SQLiteConnection> open(const QString& path, Access access);
    // For a process that only reads: read-only, else read-write with query_only (which creates an empty
    // file when there is none), each probed with a read. Throws the fallback's SQLiteError.
    static std::shared_ptr<SQLiteConnection> openForReading(const QString& path);

    SQLiteConnection(Passkey, sqlite3* handle, QString path, Access access);
    ~SQLiteConnection();
    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;

    sqlite3* handle() const { return db; }
    const QString& path() const { return filePath; }
    Access access() const { return accessMode; }

    // Foreign keys on; for read-write also the WAL journal (verified) and synchronous NORMAL.
    void configure();
    // Runs the text with sqlite3_exec; it may hold several statements.
    void execute(const QString& sql);

    std::optional<qint64> scalarInt(const QString& sql, const QList<SQLiteValue>& values = {});
    std::optional<QString> scalarText(const QString& sql, const QList<SQLiteValue>& values = {});
    QStringList queryStrings(const QString& sql, const QList<SQLiteValue>& values = {});

    // The connection's message, else the library's text for the code, else "unknown error".
    QString messageFor(int code) const;

    // Shares ownership with whoever holds this connection (statements keep it open).
    std::shared_ptr<SQLiteConnection> shared() const { return self.lock(); }

private:
    // "PRAGMA journal_mode = WAL", tried again while another connection holds the file busy.
    std::optional<QString> journalModeWal();

    sqlite3* db;
    QString filePath;
    Access accessMode;
    std::weak_ptr<SQLiteConnection> self;
};

} // namespace plenko
