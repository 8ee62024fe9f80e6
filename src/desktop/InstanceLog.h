#pragma once

#include <QLoggingCategory>

namespace plenko {

// The log of the single-instance channel and of the notices of its failures, "plenko.app.instance".
Q_DECLARE_LOGGING_CATEGORY(instanceLog)

} // namespace plenko
