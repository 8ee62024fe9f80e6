#pragma once

#include <QLoggingCategory>

namespace plenko {

// The log of the storage core, "plenko.storage".
Q_DECLARE_LOGGING_CATEGORY(storageLog)

} // namespace plenko
