/*
 * Shows the board's swimlanes stacked in one scroll area. Changes of the board lead to update,
 * which matches the existing lanes to the wanted ones by id, and then to buildLanesInReach, which
 * gives a lane its columns only when scrolling, resizing or showing brings it near. Drags over the
 * board or over a lane's card lists pass through followDrag, which runs a timer that scrolls near
 * the top and bottom edges; the drops themselves are left to others.
 */
#include "board/widgets/SwimlaneBoard.h"

#include "board/BoardModel.h"
#include "board/widgets/CardListView.h"
#include "board/widgets/ColumnRow.h"
#include "board/widgets/DropEventOrigin.h"
#include "board/widgets/ProjectDot.h"
#include "widgets/ColouredLabel.h"
#include "widgets/StatusPalette.h"
#include "widgets/ViewFont.h"

#include <QDragMoveEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// At the very edge, about 1000 points a second.
constexpr int dragScrollInterval = 16; // milliseconds
constexpr int fastestDragScrollStep = 16;

} // namespace

// A record of pointers to widgets that live in the content's widget tree; deleting the record
// deletes none of them. Exactly one of placeholder and row is set once makeLane is done, and dot
// is null for the lane without a project.
struct SwimlaneBoard::Lane {
    QWidget* widget = nullptr;
    QHBoxLayout* header = nullptr;
    ProjectDot* dot = nullptr;
    QLabel* title = nullptr;
    ProjectFilter filter;
    // Until the row is built, an empty space of about a lane's height holds its place.
    QWidget* placeholder = nullptr;
    ColumnRow* row = nullptr;
    std::optional<Project> project;
};

SwimlaneBoard::SwimlaneBoard(BoardModel& model, BoardViewServices viewServices, QWidget* parent)
    : QScrollArea(parent)
    , board(&model)
    , services(std::move(viewServices))
{
    setObjectName(u"swimlanes"_s);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);

    content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(14);
    lanesLayout = new QVBoxLayout;
    lanesLayout->setContentsMargins(0, 0, 0, 0);
    lanesLayout->setSpacing(14);
    layout->addLayout(lanesLayout);
    nothing = new ColouredLabel(PlatformColor::secondaryText, tr("No cards match the current filter."));
    nothing->setObjectName(u"noLanes"_s);
    nothing->setAlignment(Qt::AlignCenter);
    nothing->setContentsMargins(0, 40, 0, 40);
    layout->addWidget(nothing);
    layout->addStretch(1);
    setWidget(content);
    // setWidget turns the content's background on; the board's own shows through instead.
    content->setAutoFillBackground(false);

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &SwimlaneBoard::buildLanesInReach);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    dragScroll = new QTimer(this);
    dragScroll->setInterval(dragScrollInterval);
    connect(dragScroll, &QTimer::timeout, this, [this] {
        QScrollBar* bar = verticalScrollBar();
        const int before = bar->value();
        bar->setValue(before + dragScrollStep);
        // The bar did not move, so it is at its end and the timer would run for nothing. The next
        // drag move may start it again.
        if (bar->value() == before)
            stopDragScroll();
    });
    // The braced list compiles only while these signals all have the same signature.
    for (auto signal : {&BoardModel::cardsChanged, &BoardModel::projectsChanged, &BoardModel::tagIDsByCardChanged,
             &BoardModel::filterChanged}) {
        connect(board, signal, this, &SwimlaneBoard::boardChanged);
    }
    // Catches up on changes that boardChanged held back during the load. A load that changed
    // nothing leaves stale unset and costs no update.
    connect(board, &BoardModel::isLoadingChanged, this, [this] {
        if (board && !board->isLoading() && stale)
            update();
    });
    update();
}

SwimlaneBoard::~SwimlaneBoard()
{
    // The lanes' widgets go with the content; only their records are ours.
    qDeleteAll(lanes);
}

// Null for an unknown id and also for a lane whose columns are not built yet.
ColumnRow* SwimlaneBoard::row(const QString& laneID) const
{
    const Lane* lane = lanes.value(laneID);
    return lane ? lane->row : nullptr;
}

QString SwimlaneBoard::laneTitle(const QString& laneID) const
{
    const Lane* lane = lanes.value(laneID);
    return lane ? lane->title->text() : QString();
}

void SwimlaneBoard::boardChanged()
{
    // As the columns do: one update per load, once it has ended.
    if (board && board->isLoading()) {
        stale = true;
        return;
    }
    update();
}

// The new lane is not in lanesLayout yet; update puts it there. setHeader comes last because it
// writes to the title and the header line made above it.
SwimlaneBoard::Lane* SwimlaneBoard::makeLane(const Swimlane& swimlane)
{
    auto* lane = new Lane;
    lane->widget = new QWidget;
    lane->widget->setObjectName(u"lane-"_s + swimlane.id());
    auto* layout = new QVBoxLayout(lane->widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    lane->header = new QHBoxLayout;
    lane->header->setContentsMargins(4, 0, 4, 0);
    lane->header->setSpacing(6);
    lane->title = new ColouredLabel(StatusPalette::dynamicColor(u"#EFECE6"_s, u"#1A1917"_s));
    lane->title->setObjectName(u"laneTitle"_s);
    lane->title->setFont(viewFont(13, QFont::DemiBold));
    lane->header->addWidget(lane->title, 0, Qt::AlignVCenter);
    lane->header->addStretch(1);
    layout->addLayout(lane->header);
    lane->filter = swimlane.project ? ProjectFilter::project(swimlane.project->id) : ProjectFilter::unassigned();
    lane->placeholder = new QWidget;
    lane->placeholder->setFixedHeight(unbuiltLaneHeight);
    layout->addWidget(lane->placeholder);
    setHeader(*lane, swimlane);
    return lane;
}

// Runs once per lane, as it uses up the placeholder. It dereferences board, so the caller has to
// check that first. Only card lists that exist when the row is made get the event filter.
void SwimlaneBoard::build(Lane& lane)
{
    lane.row = new ColumnRow(*board, lane.filter, false, services);
    // The lists take the drags over the columns; the lanes follow them there.
    for (const CardListView* list : lane.row->findChildren<CardListView*>())
        list->viewport()->installEventFilter(this);
    // The layout hands back the placeholder's item, which is ours to delete.
    delete lane.widget->layout()->replaceWidget(lane.placeholder, lane.row);
    // replaceWidget takes the placeholder out of the layout but leaves the widget itself alive.
    delete lane.placeholder;
    lane.placeholder = nullptr;
}

void SwimlaneBoard::buildLanesInReach()
{
    // Nothing is built while the board is hidden; showEvent calls again.
    if (!board || !isVisible())
        return;
    // Down to one screen below the bottom of what is shown. The lanes' places are summed from their
    // sizes rather than read from the layout, which may not have caught up with the last change yet.
    const QVBoxLayout* outer = static_cast<QVBoxLayout*>(content->layout());
    // Scrolled to 300 in a viewport 600 high, the view ends at 900 and the reach at 1500. The walk
    // starts at the first lane, so lanes above the view are built as well.
    const int reach = verticalScrollBar()->value() + 2 * viewport()->height();
    int y = outer->contentsMargins().top();
    for (const QString& id : std::as_const(order)) {
        Lane* lane = lanes.value(id);
        if (y > reach)
            break;
        if (!lane->row)
            build(*lane);
        // Taken after the build, so the row's real height counts and not the placeholder's. Lanes
        // that turn out lower than the placeholder let more of them be built in the same pass.
        y += lane->widget->sizeHint().height() + lanesLayout->spacing();
    }
}

void SwimlaneBoard::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    buildLanesInReach();
}

void SwimlaneBoard::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    buildLanesInReach();
}

void SwimlaneBoard::hideEvent(QHideEvent* event)
{
    stopDragScroll();
    QScrollArea::hideEvent(event);
}

// Sets the scrolling speed from a point in the viewport's coordinates and returns whether the drag
// carries a type that can be dropped. The depth is negative in the top band, positive in the
// bottom band and 0 between them. With a margin of 40 in a height of 600, y = 10 gives depth -30
// and step -12, and y = 599 gives depth 40 and the full step of 16.
bool SwimlaneBoard::followDrag(const QDropEvent& event, QPoint point)
{
    if (!event.mimeData() || !offersDropType(*event.mimeData(), dragOrigin(event))) {
        stopDragScroll();
        return false;
    }
    const int height = viewport()->height();
    // At most a quarter of the height, so that a low viewport keeps a middle zone where nothing
    // scrolls.
    const int margin = std::min(dragScrollMargin, height / 4);
    int depth = 0;
    if (point.y() < margin)
        depth = point.y() - margin;
    else if (point.y() >= height - margin)
        depth = point.y() - (height - margin) + 1;
    // A viewport less than 4 high has a margin of 0, which the division below could not take.
    if (depth == 0 || margin == 0) {
        stopDragScroll();
        return true;
    }
    // Points beyond the viewport scroll no faster than those at its edge.
    depth = std::clamp(depth, -margin, margin);
    const int step = depth * fastestDragScrollStep / margin;
    // The integer division gives 0 just inside a band (1 * 16 / 40), so the slowest step is one in
    // the right direction.
    dragScrollStep = step != 0 ? step : (depth < 0 ? -1 : 1);
    if (!dragScroll->isActive())
        dragScroll->start();
    return true;
}

void SwimlaneBoard::stopDragScroll()
{
    dragScroll->stop();
    dragScrollStep = 0;
}

void SwimlaneBoard::dragEnterEvent(QDragEnterEvent* event)
{
    // Taken, so that the moves follow; each of them is refused, since nothing drops here.
    if (followDrag(*event, event->position().toPoint()))
        event->accept();
    else
        event->ignore();
}

void SwimlaneBoard::dragMoveEvent(QDragMoveEvent* event)
{
    followDrag(*event, event->position().toPoint());
    event->ignore();
}

void SwimlaneBoard::dragLeaveEvent(QDragLeaveEvent* event)
{
    stopDragScroll();
    event->accept();
}

void SwimlaneBoard::dropEvent(QDropEvent* event)
{
    stopDragScroll();
    event->ignore();
}

// Only listens: the event goes on to the list, which handles the drag as usual. Leaving one list
// stops the scrolling, and entering the next one starts it again if the point is still near an
// edge.
bool SwimlaneBoard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        const auto* drag = static_cast<const QDropEvent*>(event);
        // The position is relative to the list's viewport, while the bands lie at the edges of the
        // board's.
        followDrag(*drag, static_cast<QWidget*>(watched)->mapTo(viewport(), drag->position().toPoint()));
        break;
    }
    case QEvent::DragLeave:
    case QEvent::Drop:
        stopDragScroll();
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

void SwimlaneBoard::setHeader(Lane& lane, const Swimlane& swimlane)
{
    // A new lane without a project already equals its swimlane here, both being empty; the check
    // for an empty title is what lets its first call through.
    if (lane.project == swimlane.project && !lane.title->text().isEmpty())
        return;
    lane.project = swimlane.project;
    lane.title->setText(swimlane.project ? swimlane.project->name : tr("No Project"));
    // The colour may have changed: a new dot, or none for the lane without a project.
    delete lane.dot;
    lane.dot = nullptr;
    if (swimlane.project) {
        lane.dot = new ProjectDot(swimlane.project->color);
        lane.dot->setObjectName(u"laneDot"_s);
        lane.header->insertWidget(0, lane.dot, 0, Qt::AlignVCenter);
    }
}

// Hides QWidget::update: a plain update() in this class rebuilds the lanes and does not ask for a
// repaint.
void SwimlaneBoard::update()
{
    stale = false;
    if (!board)
        return;
    const QList<Swimlane> wanted = board->swimlanes();
    QHash<QString, Lane*> kept;
    QList<QString> ids;
    for (const Swimlane& swimlane : wanted) {
        const QString id = swimlane.id();
        // Taking each wanted lane out leaves in lanes just those that are gone, which the loop
        // below deletes. Kept lanes hold on to their built rows.
        Lane* lane = lanes.take(id);
        if (lane)
            setHeader(*lane, swimlane);
        else
            lane = makeLane(swimlane);
        kept.insert(id, lane);
        ids.append(id);
    }
    for (Lane* gone : std::as_const(lanes)) {
        delete gone->widget;
        delete gone;
    }
    lanes = std::move(kept);
    // A new lane always changes the list of ids, so this branch also puts new lanes into the
    // layout. Going from A B C to C A, B is already deleted, and C and A are taken out and added
    // again in that order.
    if (ids != order) {
        // The layout takes the lanes in the new order; a widget added again moves.
        for (const QString& id : std::as_const(ids))
            lanesLayout->removeWidget(lanes.value(id)->widget);
        for (const QString& id : std::as_const(ids))
            lanesLayout->addWidget(lanes.value(id)->widget);
        order = ids;
    }
    nothing->setVisible(order.isEmpty());
    // Comes last because it walks order and looks each id up in lanes, so both must be current.
    buildLanesInReach();
}

} // namespace plenko
