#pragma once

#include "storage/AppGroupContainer.h"
#include "storage/Database.h"
#include "storage/DatabaseChangeNotifier.h"
#include "storage/MigrationOutcome.h"

#include <memory>

namespace plenko {

// The bundle every model is built with. Copies share the one database, which lives (with its connection)
// as long as any copy does.
struct PlenkoServices {
    AppGroupContainer container;
    std::shared_ptr<Database> database;
    DatabaseChangeNotifier notifier;
    MigrationOutcome migration;
};

} // namespace plenko
