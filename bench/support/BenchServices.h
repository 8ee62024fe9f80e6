/*
 * Gives a benchmark a real SQLite database in a folder of its choosing and a services bundle over
 * it. The database is opened and migrated while the struct is being constructed, so a finished
 * BenchServices is ready for inserts. Its change notifications end in a centre that drops them.
 */
#pragma once

#include "platform/NotificationCenter.h"
#include "storage/AppGroupContainer.h"
#include "storage/Database.h"
#include "storage/DatabaseChangeNotifier.h"
#include "storage/PlenkoServices.h"
#include "storage/SQLiteConnection.h"
#include "storage/Schema.h"

#include <QDir>
#include <QString>
#include <QUrl>

#include <memory>

namespace plenko::bench {

// What the benchmarks post goes nowhere; the services bundle still needs a notifier.
class NoNotifications final : public NotificationCenter {
public:
    int post(const QString&) override { return statusOk; }
    RegistrationResult registerObserver(const QString&, Handler) override { return {}; }
};

// A migrated "Plenko.sqlite" in the folder, and the services bundle over it.
struct BenchServices {
    explicit BenchServices(const QString& folder)
        : database(migrated(QDir(folder).filePath(QStringLiteral("Plenko.sqlite"))))
        , services {AppGroupContainer {QStringLiteral("bench.group"), QUrl::fromLocalFile(folder)}, database,
              DatabaseChangeNotifier(
                  QStringLiteral("bench.group.databaseDidChange"), std::make_shared<NoNotifications>()),
              {}}
    {
    }

    // Static because it runs in the initialiser list, before the object is complete.
    static std::shared_ptr<Database> migrated(const QString& path)
    {
        auto connection = SQLiteConnection::open(path, SQLiteConnection::Access::readWrite);
        // The connection is configured before the migration runs on it and before the Database
        // takes it over.
        connection->configure();
        Schema::migrate(*connection);
        return std::make_shared<Database>(connection, path, std::nullopt);
    }

    // Declared before services, whose initialiser copies this pointer.
    const std::shared_ptr<Database> database;
    const PlenkoServices services;
};

} // namespace plenko::bench
