/*
 * Supplies the interface's destructors and a default problem() that reports no obstacle.
 */
#include "platform/NotificationCenter.h"

namespace plenko {

NotificationCenter::~NotificationCenter() = default;
NotificationCenter::Registration::~Registration() = default;

std::optional<QString> NotificationCenter::problem() const
{
    return std::nullopt;
}

} // namespace plenko
