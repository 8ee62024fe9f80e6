/*
 * Holds the definition behind the header's declaration, shared by the files that include it.
 */
#include "finder/FinderLog.h"

namespace plenko {

Q_LOGGING_CATEGORY(finderLog, "plenko.finder")

} // namespace plenko
