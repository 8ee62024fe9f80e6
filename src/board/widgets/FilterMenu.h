#pragma once

#include "widgets/Appearance.h"

#include <QCoreApplication>
#include <QPalette>

class QMenu;

namespace plenko {

class BoardModel;

// The entries of the filter bar's Filter menu, read from the board as it is now: the project choice,
// the priorities and priority sorting, the tags, the visible columns, and the projects-and-tags sheet.
// Each entry edits the board when chosen. The tag symbols take the tag colours of the appearance.
class FilterMenu {
    Q_DECLARE_TR_FUNCTIONS(FilterMenu)

public:
    FilterMenu() = delete;

    // Empties the menu and fills it afresh; tests call it without showing the menu.
    static void fill(QMenu& menu, BoardModel& board, const QPalette& palette);
};

} // namespace plenko
