#pragma once

#include <QLoggingCategory>

namespace plenko {

// The log of the application shell, "plenko.app".
Q_DECLARE_LOGGING_CATEGORY(appLog)

} // namespace plenko
