#pragma once

#include <QString>

namespace plenko {

// One line of at most 120 characters that names a statement in an error context.
QString summarizedSQL(const QString& sql);

} // namespace plenko
