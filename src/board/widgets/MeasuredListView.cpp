/*
 * Lays out rows of differing heights in one column, keeping a height for each row that is either
 * measured or guessed. A scrolling view guesses where it can and measures rows as they come near
 * the viewport; one that does not scroll measures them all and fixes its own height to their sum.
 * Model changes update the heights at once and schedule a layout, which settles the scroll bar,
 * then the width, then the rows. The heights hold for one width, sizedWidth, which is empty until
 * the first layout with a model.
 */
#include "board/widgets/MeasuredListView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

namespace plenko {

// The vertical bar is switched outright between on and off by settleScrollBar(), never left to
// appear as needed, because its width has to be known before texts are wrapped and measured.
MeasuredListView::MeasuredListView(bool scrolls, QWidget* parent)
    : QAbstractItemView(parent)
    , scrolling(scrolls)
{
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

MeasuredListView::~MeasuredListView() = default;

bool MeasuredListView::isMeasured(int row) const
{
    // Rows out of range count as not measured, so callers may ask about a row that is already
    // gone.
    return row >= 0 && row < heights.count() && heights.isMeasured(row);
}

void MeasuredListView::setModel(QAbstractItemModel* model)
{
    // The old links go first, even when the same model is set again, so that no change is handled
    // twice. Insertions, data changes and resets need no link here: the base class calls those
    // overrides itself.
    if (QAbstractItemModel* before = this->model()) {
        disconnect(before, &QAbstractItemModel::rowsRemoved, this, &MeasuredListView::rowsRemoved);
        disconnect(before, &QAbstractItemModel::rowsMoved, this, &MeasuredListView::rowsMoved);
        disconnect(before, &QAbstractItemModel::layoutChanged, this, &MeasuredListView::relaid);
    }
    QAbstractItemView::setModel(model);
    // An empty width makes the next layout size every row; until then only the number of rows is
    // known.
    sizedWidth.reset();
    heights.reset(model ? model->rowCount(rootIndex()) : 0);
    if (!model)
        return;
    connect(model, &QAbstractItemModel::rowsRemoved, this, &MeasuredListView::rowsRemoved);
    connect(model, &QAbstractItemModel::rowsMoved, this, &MeasuredListView::rowsMoved);
    connect(model, &QAbstractItemModel::layoutChanged, this, &MeasuredListView::relaid);
}

// Without a guess a row is measured straight away, so a view that does not replace this has exact
// heights throughout.
std::optional<int> MeasuredListView::estimateRow(int, int) const
{
    return std::nullopt;
}

int MeasuredListView::guessOrMeasure(int row, int width) const
{
    const std::optional<int> guess = estimateRow(row, width);
    return guess ? *guess : measureRow(row, width);
}

int MeasuredListView::provisionalHeight(int width) const
{
    // Serves size hints asked before the first layout. Nothing is stored, so each call goes
    // through all rows again.
    int height = 0;
    for (int row = 0; row < heights.count(); ++row)
        height += guessOrMeasure(row, width);
    return height;
}

int MeasuredListView::lastRowLeastHeight(int width) const
{
    // The list must not be empty. Here the least height is the row's own, which leaves
    // fitLastRow() nothing to shrink.
    return measureRow(heights.count() - 1, width);
}

bool MeasuredListView::changesHeight(const QList<int>&) const
{
    // By default every data change sizes its rows again, whatever its roles.
    return true;
}

void MeasuredListView::rowsMovedUnderPointer() { }

int MeasuredListView::contentHeight() const
{
    return sizedWidth ? heights.total() : provisionalHeight(viewport()->width());
}

void MeasuredListView::sizeRow(int row, bool keepMeasured)
{
    // Needs sizedWidth to be set, which the callers check or do first. With keepMeasured, a row
    // measured before is measured again and does not fall back to a guess, which could make a row
    // in view jump. Otherwise a scrolling view takes the guess if there is one.
    const int width = *sizedWidth;
    if (scrolling && !(keepMeasured && heights.isMeasured(row))) {
        if (const std::optional<int> guess = estimateRow(row, width)) {
            heights.set(row, *guess, false);
            return;
        }
    }
    heights.set(row, measureRow(row, width), true);
}

void MeasuredListView::layOutWhenDue() const
{
    // Where the rows lie is asked before the layout that a change scheduled: it is done at once.
    const_cast<MeasuredListView*>(this)->executeDelayedItemsLayout();
}

QRect MeasuredListView::visualRect(const QModelIndex& index) const
{
    layOutWhenDue();
    // Foreign indexes, child rows and other columns have no place here. The last test covers a
    // model that already has more rows than the heights know of.
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() || index.column() != 0
        || index.row() >= heights.count())
        return {};
    return rowRect(index.row());
}

QRect MeasuredListView::rowRect(int row) const
{
    // In viewport coordinates: a row whose top is at 300 lies at 180 when scrolled by 120. Unlike
    // visualRect() this starts no layout, so painting can use it.
    return QRect(0, heights.top(row) - verticalOffset(), viewport()->width(), heights.height(row));
}

QModelIndex MeasuredListView::indexAt(const QPoint& point) const
{
    layOutWhenDue();
    if (!model() || point.x() < 0 || point.x() >= viewport()->width())
        return {};
    // The heights count from the top of the content, so the scroll offset is added first; a
    // negative row means that the point hits none.
    const int row = heights.rowAt(point.y() + verticalOffset());
    return row < 0 ? QModelIndex() : model()->index(row, 0, rootIndex());
}

void MeasuredListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // A view that does not scroll shows all its rows at full height, so there is nothing to do.
    if (!scrolling || !index.isValid() || index.row() >= heights.count())
        return;
    const int top = heights.top(index.row());
    const int bottom = top + heights.height(index.row());
    const int room = viewport()->height();
    const int offset = verticalOffset();
    int wanted = offset;
    switch (hint) {
    case EnsureVisible:
        // With offset 100 and room 200, a row from 280 to 330 gives min(280, 130) = 130, just
        // enough to show its end. A row from 400 to 700 is taller than the room and gives min(400,
        // 500) = 400, so its start is shown.
        if (top < offset)
            wanted = top;
        else if (bottom > offset + room)
            wanted = std::min(top, bottom - room);
        break;
    case PositionAtTop:
        wanted = top;
        break;
    case PositionAtBottom:
        wanted = bottom - room;
        break;
    case PositionAtCenter:
        wanted = top - (room - (bottom - top)) / 2;
        break;
    }
    // The bar clamps the value to its range, so offsets before the start or past the end need no
    // check.
    verticalScrollBar()->setValue(wanted);
}

QModelIndex MeasuredListView::moveCursor(CursorAction, Qt::KeyboardModifiers)
{
    // An invalid index gives the base class's cursor keys no row to go to.
    return {};
}

int MeasuredListView::horizontalOffset() const
{
    return 0;
}

int MeasuredListView::verticalOffset() const
{
    return scrolling ? verticalScrollBar()->value() : 0;
}

bool MeasuredListView::isIndexHidden(const QModelIndex&) const
{
    return false;
}

// Empty on purpose of the base class's call: selecting by a rectangle, as a mouse press does
// there, has no effect.
void MeasuredListView::setSelection(const QRect&, QItemSelectionModel::SelectionFlags) { }

QRegion MeasuredListView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    for (const QModelIndex& index : selection.indexes())
        region += visualRect(index);
    return region;
}

void MeasuredListView::doItemsLayout()
{
    // Setting the view up lays out before there is a model.
    if (!model()) {
        QAbstractItemView::doItemsLayout();
        return;
    }
    {
        // Changing the bar resizes the viewport in the midst of the layout; the flag makes
        // resizeEvent() ignore that. It is restored on leaving the block, before the base class
        // and followContent() run.
        const QScopedValueRollback<bool> settling(layingOut, true);
        if (scrolling)
            settleScrollBar();
        const int width = viewport()->width();
        // An empty sizedWidth differs from every width, so the first layout passes here too.
        if (sizedWidth != width) {
            // A new width wraps texts anew: every row is measured again, or guessed until it is in view.
            sizedWidth = width;
            heights.forgetMeasures();
            for (int row = 0; row < heights.count(); ++row)
                sizeRow(row, false);
        }
        // The last row is fitted after this, since the space left for it depends on the heights
        // found here.
        measureInReach();
        fitLastRow();
    }
    // The base class calls updateGeometries() from here, so the heights have to be final for the
    // scroll range to be right.
    QAbstractItemView::doItemsLayout();
    if (!scrolling)
        followContent();
    rowsMovedUnderPointer();
}

void MeasuredListView::reset()
{
    QAbstractItemView::reset();
    sizeEveryRow();
}

void MeasuredListView::relaid()
{
    // The rows may stand in any new order: each is measured again when it comes into view.
    sizeEveryRow();
}

void MeasuredListView::sizeEveryRow()
{
    // Old heights are dropped with their measures. Before the first layout there is no width to
    // measure for, and that layout sizes the rows later.
    heights.reset(model() ? model()->rowCount(rootIndex()) : 0);
    if (sizedWidth) {
        for (int row = 0; row < heights.count(); ++row)
            sizeRow(row, false);
    }
    scheduleDelayedItemsLayout();
}

// Measures the guessed rows from the first in view to one viewport below it, and tells whether a
// height really changed. A guess that proves exact returns false, which spares the caller a new
// layout.
bool MeasuredListView::measureInReach()
{
    if (!scrolling || !sizedWidth || heights.count() == 0)
        return false;
    const int offset = verticalOffset();
    // With offset 500 and a viewport 300 high the reach ends at 1100. Since y grows by the
    // measured heights, rows shorter than their guess let further rows in.
    const int reach = offset + 2 * viewport()->height();
    int row = heights.rowAt(offset);
    // An offset outside the content, as after rows were removed, starts at the nearest end.
    if (row < 0)
        row = offset < 0 ? 0 : heights.count() - 1;
    // Rows above the first in view keep their guesses, so that nothing in view moves.
    int y = heights.top(row);
    bool changed = false;
    for (; row < heights.count() && y < reach; ++row) {
        if (!heights.isMeasured(row)) {
            const int before = heights.height(row);
            heights.set(row, measureRow(row, *sizedWidth), true);
            changed = changed || heights.height(row) != before;
        }
        y += heights.height(row);
    }
    return changed;
}

int MeasuredListView::widthWithoutBar() const
{
    const bool barShown = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    // A viewport of 284 beside a bar of 16 gives 300, and so does a viewport of 300 without one.
    // The answer does not depend on the bar's present state, so the bar cannot switch itself on
    // and off in turns.
    return viewport()->width() + (barShown ? verticalScrollBar()->sizeHint().width() : 0);
}

bool MeasuredListView::overflowsWithoutBar() const
{
    if (heights.count() == 0)
        return false;
    const int width = widthWithoutBar();
    const int last = heights.count() - 1;
    // The last row gives way before the list scrolls for it.
    const int room = viewport()->height() - lastRowLeastHeight(width);
    // A long list is told by its guesses, which are not off by half; a short one is measured.
    int guessed = 0;
    bool measuredAll = true;
    // With a room of 400 the adding stops once it passes 800, where the guesses decide. A sum of
    // 500 that contains guesses is too close and is measured below; without guesses it is exact
    // already.
    for (int row = 0; row < last && guessed <= 2 * room; ++row) {
        const std::optional<int> guess = estimateRow(row, width);
        measuredAll = measuredAll && !guess;
        guessed += guess ? *guess : measureRow(row, width);
    }
    if (guessed > 2 * room || measuredAll)
        return guessed > room;
    int measured = 0;
    // Stops as soon as the room is exceeded. Rows that fill it exactly do not overflow.
    for (int row = 0; row < last && measured <= room; ++row)
        measured += measureRow(row, width);
    return measured > room;
}

void MeasuredListView::fitLastRow()
{
    if (!scrolling || !sizedWidth || heights.count() == 0)
        return;
    const int last = heights.count() - 1;
    const int own = measureRow(last, *sizedWidth);
    const int least = std::min(own, lastRowLeastHeight(*sizedWidth));
    const int left = viewport()->height() - (heights.total() - heights.height(last));
    // In a viewport of 400 with 320 taken by the other rows, 80 is left. A last row of 120 that
    // can shrink to 60 gets 80; one that needs at least 100 keeps 120 and the list scrolls. Spare
    // space never stretches it.
    heights.set(last, left >= least ? std::min(own, left) : own, true);
}

// Callers hold layingOut while this runs, because a change of policy resizes the viewport, and
// compare the width afterwards.
void MeasuredListView::settleScrollBar()
{
    // Rows measured without the bar are at most as tall as with it, so without it is where they are told.
    const Qt::ScrollBarPolicy policy = overflowsWithoutBar() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (policy != verticalScrollBarPolicy())
        setVerticalScrollBarPolicy(policy);
}

void MeasuredListView::followContent()
{
    const int height = contentHeight() + frameWidth() * 2;
    // The test keeps an unchanged height from starting another round of layout. The minimum is
    // checked too, since the height may match by chance before it has been fixed.
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

void MeasuredListView::updateGeometries()
{
    QAbstractItemView::updateGeometries();
    if (!scrolling)
        return;
    QScrollBar* bar = verticalScrollBar();
    const int room = viewport()->height();
    bar->setPageStep(std::max(1, room));
    bar->setSingleStep(std::max(1, 2 * fontMetrics().height()));
    // In pixels: 1000 of content in a viewport of 400 scrolls from 0 to 600. Content that fits
    // gives an empty range.
    bar->setRange(0, std::max(0, heights.total() - room));
}

void MeasuredListView::scrollContentsBy(int dx, int dy)
{
    // Set while the correction below moves the bar, which calls this method again; that inner call
    // just repaints, so it neither measures nor corrects a second time.
    if (scrollingBack) {
        viewport()->update();
        return;
    }
    // The row that stood at the top before the scroll stays where the scroll put it, also when rows come
    // into view above it and turn out taller or shorter than their guess.
    const int offset = verticalOffset();
    // The bar already has its new value, and adding dy gives the old one. Scrolling from 500 to
    // 440 has dy = 60, so the anchor is the row at 500.
    const int anchor = heights.rowAt(offset + dy);
    const int anchorTop = anchor < 0 ? 0 : heights.top(anchor);
    // No height changed, so the pixels already drawn can be shifted and just the uncovered strip
    // is painted.
    if (!measureInReach()) {
        viewport()->scroll(dx, dy);
        rowsMovedUnderPointer();
        return;
    }
    const int moved = anchor < 0 ? 0 : heights.top(anchor) - anchorTop;
    // The range has to follow the new heights first, or setValue() could be clamped to the old
    // end. If a row above the anchor grows from 40 to 55, the bar goes from 440 to 455 and the
    // anchor stays 60 below the top. An anchor that has left the view, as after a long jump, is
    // not corrected.
    updateGeometries();
    if (moved != 0 && anchorTop + moved < offset + viewport()->height()) {
        const QScopedValueRollback<bool> back(scrollingBack, true);
        verticalScrollBar()->setValue(offset + moved);
    }
    viewport()->update();
    rowsMovedUnderPointer();
}

void MeasuredListView::paintEvent(QPaintEvent* event)
{
    if (!model() || heights.count() == 0)
        return;
    // What a layout has not measured yet is measured before it shows.
    if (measureInReach())
        scheduleDelayedItemsLayout();
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QRect area = event->rect();
    const int offset = verticalOffset();
    // Starts at the first row touched by the area, so the rows above it cost nothing; below the
    // last row there is nothing to paint.
    int row = heights.rowAt(std::max(0, area.top() + offset));
    if (row < 0)
        return;
    for (; row < heights.count() && heights.top(row) - offset <= area.bottom(); ++row) {
        // The region may be several rows apart, as a change of the selection leaves it.
        option.rect = rowRect(row);
        if (!event->region().intersects(option.rect))
            continue;
        const QModelIndex index = model()->index(row, 0, rootIndex());
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void MeasuredListView::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
    // Skips the resizes that settleScrollBar() causes, and those before the first layout, which
    // sizes all rows anyway.
    if (layingOut || !sizedWidth)
        return;
    // Wrapped texts change their height with the width; the height alone changes no row.
    if (event->size().width() != event->oldSize().width()) {
        scheduleDelayedItemsLayout();
    } else if (scrolling && event->size().height() != event->oldSize().height()) {
        {
            const QScopedValueRollback<bool> settling(layingOut, true);
            settleScrollBar();
        }
        // The bar came or went and changed the width, so every height is out of date and a full
        // layout has to follow.
        if (viewport()->width() != *sizedWidth) {
            scheduleDelayedItemsLayout();
            return;
        }
        // A taller viewport may bring guessed rows into reach and changes the space for the last
        // row; the scroll range is set after both.
        measureInReach();
        fitLastRow();
        updateGeometries();
    }
}

void MeasuredListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    if (sizedWidth && changesHeight(roles) && topLeft.isValid() && bottomRight.isValid()
        && topLeft.parent() == rootIndex()) {
        // The heights may know fewer rows than the model reports, so the range is cut to them.
        const int last = std::min(bottomRight.row(), heights.count() - 1);
        for (int row = topLeft.row(); row <= last; ++row)
            sizeRow(row, true);
        scheduleDelayedItemsLayout();
    }
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

void MeasuredListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    if (parent == rootIndex()) {
        // Rows 2 to 4 make 4 - 2 + 1 = 3 new heights. They are entered before the base class is
        // told, so anything it asks finds the heights in step.
        heights.insert(start, end - start + 1);
        if (sizedWidth) {
            for (int row = start; row <= end; ++row)
                sizeRow(row, false);
        }
        scheduleDelayedItemsLayout();
    }
    QAbstractItemView::rowsInserted(parent, start, end);
}

void MeasuredListView::rowsRemoved(const QModelIndex& parent, int first, int last)
{
    if (parent != rootIndex())
        return;
    // The remaining rows keep their heights and measures; the layout moves them up and fits the
    // new last row.
    heights.remove(first, last - first + 1);
    scheduleDelayedItemsLayout();
}

void MeasuredListView::rowsMoved(
    const QModelIndex& parent, int first, int last, const QModelIndex& destination, int before)
{
    if (parent != rootIndex() || destination != rootIndex())
        return;
    // Heights and measures travel with their rows. The target is counted as before the move:
    // moving row 0 before row 2 puts it between the former rows 1 and 2.
    heights.move(first, last, before);
    scheduleDelayedItemsLayout();
}

QSize MeasuredListView::sizeHint() const
{
    if (scrolling)
        return QAbstractItemView::sizeHint();
    // The frame is added above and below, as in followContent(), so the hint and the fixed height
    // agree.
    return QSize(QAbstractItemView::sizeHint().width(), contentHeight() + frameWidth() * 2);
}

QSize MeasuredListView::minimumSizeHint() const
{
    // As narrow as the column is made: the width of an empty list is no measure of its rows.
    return scrolling ? QSize(0, 0) : QSize(0, sizeHint().height());
}

} // namespace plenko
