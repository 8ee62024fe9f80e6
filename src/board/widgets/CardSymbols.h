#pragma once

#include "storage/CardStatus.h"
#include "storage/Priority.h"

#include <QString>

namespace plenko {

// The symbol that stands for a status or a priority wherever the views list them.
QString statusSymbol(CardStatus status);
QString prioritySymbol(Priority priority);

} // namespace plenko
