#pragma once

#include <QLoggingCategory>

namespace plenko {

// The log of time tracking and analytics, "plenko.time".
Q_DECLARE_LOGGING_CATEGORY(timeLog)

} // namespace plenko
