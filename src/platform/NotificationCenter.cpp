#include "platform/NotificationCenter.h"

namespace plenko {

NotificationCenter::~NotificationCenter() = default;
NotificationCenter::Registration::~Registration() = default;

} // namespace plenko
