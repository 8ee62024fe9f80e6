#pragma once

#include "storage/Project.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QMenu;

namespace plenko {

// The project menu of the inspector, unshown: "None" and each project as one exclusive group with the
// card's current choice marked, then "New Project…". Each choice runs choose, the current one too.
void fillProjectMenu(QMenu& menu, const QList<Project>& projects, const std::optional<QString>& current,
    std::function<void(std::optional<QString>)> choose, std::function<void()> newProject);

} // namespace plenko
