#pragma once

#include <QLoggingCategory>

namespace plenko {

// The log of the badge process, "plenko.finder_sync".
Q_DECLARE_LOGGING_CATEGORY(finderSyncLog)

} // namespace plenko
