/*
 * Holds the single definition behind the finderSyncLog() that the header declares.
 */
#include "finder_sync/FinderSyncLog.h"

namespace plenko {

Q_LOGGING_CATEGORY(finderSyncLog, "plenko.finder_sync")

} // namespace plenko
