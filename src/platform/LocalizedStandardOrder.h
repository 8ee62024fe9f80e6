#pragma once

#include <QCollator>

namespace plenko {

// The order a file manager shows names in: the current locale's collation, case-insensitive, with runs
// of digits compared by their value, so that "x 9" comes before "x 10".
QCollator localizedStandardCollator();

} // namespace plenko
