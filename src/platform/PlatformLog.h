#pragma once

#include <QLoggingCategory>

namespace plenko {

// Failures of the platform stand-ins (settings files, notification folders) with their technical detail.
Q_DECLARE_LOGGING_CATEGORY(platformLog)

} // namespace plenko
