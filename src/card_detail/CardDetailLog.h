#pragma once

#include <QLoggingCategory>

namespace plenko {

// The log of the card detail, "plenko.card_detail".
Q_DECLARE_LOGGING_CATEGORY(cardDetailLog)

} // namespace plenko
