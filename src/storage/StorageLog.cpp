/*
 * Defines the logging category that the header declares, once for the program.
 */
#include "storage/StorageLog.h"

namespace plenko {

Q_LOGGING_CATEGORY(storageLog, "plenko.storage")

} // namespace plenko
