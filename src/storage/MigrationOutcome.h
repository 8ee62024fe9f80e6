/*
 * Records the schema versions a migration went between and the steps it applied.
 */
#pragma once

#include <QStringList>

namespace plenko {

struct MigrationOutcome {
    qint64 fromVersion = 0;
    qint64 toVersion = 0;
    QStringList applied;

    bool operator==(const MigrationOutcome&) const = default;
};

} // namespace plenko
