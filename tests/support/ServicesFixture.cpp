/*
 * Builds a services bundle around the fixture's database, listing the schema's migrations as all
 * applied.
 */
#include "support/ServicesFixture.h"

#include "storage/Schema.h"

namespace plenko::test {

PlenkoServices ServicesFixture::services() const
{
    MigrationOutcome migration;
    migration.toVersion = Schema::latestVersion();
    for (const Schema::Migration& step : Schema::migrations())
        migration.applied.append(step.name);
    const DatabaseChangeNotifier& notifier = *database->changeNotifier();
    AppGroupContainer container;
    // Cuts the suffix off by length without checking it: \"g.databaseDidChange\" loses 18
    // characters and gives \"g\".
    container.identifier = notifier.name.chopped(QStringLiteral(".databaseDidChange").size());
    container.url = QUrl::fromLocalFile(dir.path());
    return {container, database, notifier, migration};
}

} // namespace plenko::test
