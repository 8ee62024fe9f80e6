/*
 * Sets up the Database object from a connection, path, optional notifier and clock, and gathers a
 * diagnostic report. The report is built inside a job on the connection and combines SQLite's own
 * answers with what the file system says about the database files.
 */
#include "storage/Database.h"

#include "core/SaturatingArithmetic.h"
#include "storage/Schema.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace plenko {

Database::Database(std::shared_ptr<SQLiteConnection> connection, QString path,
    std::optional<DatabaseChangeNotifier> changeNotifier, Clock clock)
    : connection(std::move(connection))
    , filePath(std::move(path))
    , notifier(std::move(changeNotifier))
    , now(std::move(clock))
{
}

// Without a notifier this does nothing. It takes the notifier as an argument so that a job can
// post from a captured copy, without the Database object.
void Database::post(const std::optional<DatabaseChangeNotifier>& notifier)
{
    if (notifier)
        notifier->post();
}

QCoro::Task<DatabaseDiagnostics> Database::diagnostics()
{
    auto job = [path = filePath](SQLiteConnection& connection) { return diagnostics(connection, path); };
    DatabaseDiagnostics report = co_await run(std::move(job));
    co_return report;
}

DatabaseDiagnostics Database::diagnostics(SQLiteConnection& connection, const QString& path)
{
    DatabaseDiagnostics report;
    report.path = path;
    report.tables = connection.queryStrings(QStringLiteral("SELECT name FROM sqlite_master\n"
                                                           "WHERE type = 'table' AND name NOT LIKE 'sqlite_%'\n"
                                                           "ORDER BY name"));
    report.fileExists = QFileInfo::exists(path);
    // In WAL mode recent commits can sit in the -wal file until a checkpoint, so the main file
    // alone would understate the size. Absent files add nothing.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QFileInfo file(path + QLatin1String(suffix));
        if (file.exists())
            report.onDiskBytes = saturatingAdd(report.onDiskBytes, file.size());
    }
    report.journalMode
        = connection.scalarText(QStringLiteral("PRAGMA journal_mode")).value_or(QStringLiteral("unknown"));
    // An absent answer compares unequal to 1 and so reads as disabled.
    report.foreignKeysEnabled = connection.scalarInt(QStringLiteral("PRAGMA foreign_keys")) == 1;
    report.schemaVersion = connection.scalarInt(QStringLiteral("PRAGMA user_version")).value_or(0);
    report.expectedSchemaVersion = Schema::latestVersion();
    // Asks the library in use at run time, which may differ from the header compiled against.
    report.sqliteVersion = QString::fromUtf8(sqlite3_libversion());
    return report;
}

} // namespace plenko
