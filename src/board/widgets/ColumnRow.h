#pragma once

#include "board/BoardFilter.h"
#include "board/widgets/BoardViewServices.h"
#include "storage/CardStatus.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace plenko {

class BoardColumnView;
class BoardModel;

// One row of status columns for one lane, 11 points apart, in the fixed order of the statuses. A
// status the filter hides has no column and leaves no gap.
class ColumnRow final : public QWidget {
    Q_OBJECT

public:
    ColumnRow(BoardModel& model, ProjectFilter lane, bool scrolls, BoardViewServices services = {},
        QWidget* parent = nullptr);

    const ProjectFilter& lane() const { return rowLane; }
    // The columns shown, in order.
    QList<BoardColumnView*> columns() const;

private:
    void showVisibleStatuses();

    const QPointer<BoardModel> board;
    const ProjectFilter rowLane;
    QList<BoardColumnView*> all;
};

} // namespace plenko
