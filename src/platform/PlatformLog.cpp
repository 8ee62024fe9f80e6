/*
 * Defines the logging category that the header declares for its users.
 */
#include "platform/PlatformLog.h"

namespace plenko {

Q_LOGGING_CATEGORY(platformLog, "plenko.platform")

} // namespace plenko
