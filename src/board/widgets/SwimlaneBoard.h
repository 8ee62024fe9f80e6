#pragma once

#include "board/Swimlane.h"
#include "board/widgets/BoardViewServices.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>

class QDropEvent;
class QLabel;
class QTimer;
class QVBoxLayout;

namespace plenko {

class BoardModel;
class ColumnRow;

// The board grouped by project: one lane per project with a visible card, then the lane without a
// project, each a header over a row of columns that do not scroll; the lanes scroll as a whole, and a
// drag the board takes scrolls them while it is near their top or bottom edge. With no lane it says that
// no card matches the filter. A lane's columns are built once the lane comes within a screen below what
// is shown, so that a board of many projects does not build every lane up front; the lanes above are
// always built, so what is shown never moves when one below is.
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
    // How near the top or bottom edge a drag scrolls the lanes, the faster the nearer.
    static constexpr int dragScrollMargin = 40;
    // The lane's header title, or an empty text for a lane that is not shown.
    QString laneTitle(const QString& laneID) const;
    QLabel* emptyLabel() const { return nothing; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Between and above the columns: the drag is followed there too, and takes no drop.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The drags over the columns' card lists, which take them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Lane;
    void buildLanesInReach();
    void build(Lane& lane);
    void boardChanged();
    void update();
    Lane* makeLane(const Swimlane& lane);
    void setHeader(Lane& lane, const Swimlane& swimlane);
    // Whether the drag is one the board takes; if so, scrolls while point (in the viewport) is near an edge.
    bool followDrag(const QDropEvent& event, QPoint point);
    void stopDragScroll();

    const QPointer<BoardModel> board;
    const BoardViewServices services;
    QWidget* content = nullptr;
    QVBoxLayout* lanesLayout = nullptr;
    QLabel* nothing = nullptr;
    QHash<QString, Lane*> lanes;
    QList<QString> order;
    bool stale = false;
    QTimer* dragScroll = nullptr;
    // Pixels a step, negative upward.
    int dragScrollStep = 0;
};

} // namespace plenko
