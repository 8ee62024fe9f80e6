#pragma once

#include "storage/Project.h"

#include <QString>

#include <optional>

namespace plenko {

// One lane of the board grouped by project; the lane without a project holds the cards that have none.
struct Swimlane {
    std::optional<Project> project;

    bool operator==(const Swimlane&) const = default;

    QString id() const { return project ? project->id : unassignedID(); }

    static QString unassignedID() { return QStringLiteral("__unassigned__"); }
};

} // namespace plenko
