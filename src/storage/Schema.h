#pragma once

#include "storage/MigrationOutcome.h"

#include <QList>
#include <QString>

namespace plenko {

class SQLiteConnection;

class Schema {
public:
    struct Migration {
        qint64 version;
        QString name;
        QString sql;
    };

    static const QList<Migration>& migrations();
    static qint64 latestVersion();

    // Throws MigrationError::migrationsOutOfOrder.
    static void validateMigrationOrder(const QList<Migration>& table = migrations());
    // Brings an open, configured connection up to the latest version, one transaction per step.
    static MigrationOutcome migrate(SQLiteConnection& connection);
    // The runner over another table, for checking its transaction rules.
    static MigrationOutcome migrate(SQLiteConnection& connection, const QList<Migration>& table);
};

} // namespace plenko
