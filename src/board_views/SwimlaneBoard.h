#pragma once

#include "board/Swimlane.h"
#include "board_views/BoardViewServices.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>

class QLabel;
class QVBoxLayout;

namespace plenko {

class BoardModel;
class ColumnRow;

// The board grouped by project: one lane per project with a visible card, then the lane without a
// project, each a header over a row of columns that do not scroll; the lanes scroll as a whole. With no
// lane it says that no card matches the filter.
class SwimlaneBoard final : public QScrollArea {
    Q_OBJECT

public:
    explicit SwimlaneBoard(BoardModel& model, BoardViewServices services = {}, QWidget* parent = nullptr);
    ~SwimlaneBoard() override;

    // The lanes shown, in order: each lane's id and its row.
    QList<QString> laneIDs() const { return order; }
    ColumnRow* row(const QString& laneID) const;
    // The lane's header title, or an empty text for a lane that is not shown.
    QString laneTitle(const QString& laneID) const;
    QLabel* emptyLabel() const { return nothing; }

private:
    struct Lane;
    void boardChanged();
    void update();
    Lane* makeLane(const Swimlane& lane);
    void setHeader(Lane& lane, const Swimlane& swimlane);

    const QPointer<BoardModel> board;
    const BoardViewServices services;
    QWidget* content = nullptr;
    QVBoxLayout* lanesLayout = nullptr;
    QLabel* nothing = nullptr;
    QHash<QString, Lane*> lanes;
    QList<QString> order;
    bool stale = false;
};

} // namespace plenko
