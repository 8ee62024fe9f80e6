#pragma once

#include <QLoggingCategory>

namespace plenko {

// The log of the platform stand-ins, "plenko.platform".
Q_DECLARE_LOGGING_CATEGORY(platformLog)

} // namespace plenko
