/*
 * Defines the logging category that the card detail's messages use.
 */
#include "card_detail/CardDetailLog.h"

namespace plenko {

Q_LOGGING_CATEGORY(cardDetailLog, "plenko.card_detail")

} // namespace plenko
