#include "desktop/InstanceLog.h"

namespace plenko {

// Without its debug lines unless asked for: a launch that ends with an error prints only that error.
Q_LOGGING_CATEGORY(instanceLog, "plenko.app.instance", QtInfoMsg)

} // namespace plenko
