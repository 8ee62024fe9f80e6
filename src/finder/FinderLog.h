#pragma once

#include <QLoggingCategory>

namespace plenko {

// The log of the file-manager integration, "plenko.finder".
Q_DECLARE_LOGGING_CATEGORY(finderLog)

} // namespace plenko
