#pragma once

#include "board/Swimlane.h"
#include "board/widgets/BoardViewServices.h"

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
// lane it says that no card matches the filter. A lane's columns are built once the lane comes within a
// screen below what is shown, so that a board of many projects does not build every lane up front; the
// lanes above are always built, so what is shown never moves when one below is.
class SwimlaneBoard final : public QScrollArea {
    Q_OBJECT

public:
    explicit SwimlaneBoard(BoardModel& model, BoardViewServices services = {}, QWidget* parent = nullptr);
    ~SwimlaneBoard() override;

    // The lanes shown, in order: each lane's id and its row, none until the lane has been built.
    QList<QString> laneIDs() const { return order; }
    ColumnRow* row(const QString& laneID) const;

    // The height a lane stands in for until its columns are built.
    static constexpr int unbuiltLaneHeight = 200;
    // The lane's header title, or an empty text for a lane that is not shown.
    QString laneTitle(const QString& laneID) const;
    QLabel* emptyLabel() const { return nothing; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Lane;
    void buildLanesInReach();
    void build(Lane& lane);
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
