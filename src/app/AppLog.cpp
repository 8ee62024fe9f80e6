#include "app/AppLog.h"

namespace plenko {

Q_LOGGING_CATEGORY(appLog, "plenko.app")

} // namespace plenko
