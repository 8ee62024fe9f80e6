#pragma once

#include <QLoggingCategory>

namespace plenko {

// The log of the board model, "plenko.board".
Q_DECLARE_LOGGING_CATEGORY(boardLog)

} // namespace plenko
