/*
 * Builds a named widget around a QPointer to the board, so model() returns null once the board is
 * destroyed.
 */
#include "board_views/DueSoonView.h"

#include "board/BoardModel.h"

namespace plenko {

DueSoonView::DueSoonView(BoardModel& model, QWidget* parent)
    : QWidget(parent)
    , board(&model)
{
    setObjectName(QStringLiteral("dueSoon"));
}

BoardModel* DueSoonView::model() const
{
    return board;
}

} // namespace plenko
