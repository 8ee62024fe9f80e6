#include "time/TimeLog.h"

namespace plenko {

Q_LOGGING_CATEGORY(timeLog, "plenko.time")

} // namespace plenko
