#include "board/widgets/ColumnRow.h"

#include "board/BoardModel.h"
#include "board/widgets/BoardColumnView.h"

#include <QHBoxLayout>

namespace plenko {

ColumnRow::ColumnRow(BoardModel& model, ProjectFilter lane, bool scrolls, BoardViewServices services, QWidget* parent)
    : QWidget(parent)
    , board(&model)
    , rowLane(std::move(lane))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(11);
    for (CardStatus status : allCases<CardStatus>()) {
        auto* column = new BoardColumnView(model, status, rowLane, scrolls, services);
        all.append(column);
        // In a lane each column is only as tall as its cards.
        layout->addWidget(column, 1, scrolls ? Qt::Alignment() : Qt::AlignTop);
    }
    showVisibleStatuses();
    connect(board, &BoardModel::filterChanged, this, &ColumnRow::showVisibleStatuses);
}

QList<BoardColumnView*> ColumnRow::columns() const
{
    QList<BoardColumnView*> shown;
    for (BoardColumnView* column : all) {
        if (!column->isHidden())
            shown.append(column);
    }
    return shown;
}

void ColumnRow::showVisibleStatuses()
{
    if (!board)
        return;
    // Hidden widgets take no room in the layout, and no spacing either.
    for (BoardColumnView* column : all)
        column->setHidden(!board->filter().visibleStatuses.contains(column->status()));
}

} // namespace plenko
