#pragma once

#include <QString>
#include <QStringList>

namespace plenko {

// The read-only report of the diagnostics window.
struct DatabaseDiagnostics {
    QString path;
    bool fileExists = false;
    qint64 onDiskBytes = 0;
    QString journalMode;
    bool foreignKeysEnabled = false;
    qint64 schemaVersion = 0;
    qint64 expectedSchemaVersion = 0;
    QStringList tables;
    QString sqliteVersion;

    bool operator==(const DatabaseDiagnostics&) const = default;
};

} // namespace plenko
