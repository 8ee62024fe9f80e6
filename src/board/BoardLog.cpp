/*
 * Defines the logging category that the board's warnings are written to.
 */
#include "board/BoardLog.h"

namespace plenko {

Q_LOGGING_CATEGORY(boardLog, "plenko.board")

} // namespace plenko
