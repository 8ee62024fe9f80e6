#include "board_views/FilterBar.h"

#include "board/BoardModel.h"

namespace plenko {

FilterBar::FilterBar(BoardModel& model, QWidget* parent)
    : QWidget(parent)
    , board(&model)
{
    setObjectName(QStringLiteral("filterBar"));
    // Its controls come with the filter bar's own work; until then it takes no room.
    setFixedHeight(0);
}

} // namespace plenko
