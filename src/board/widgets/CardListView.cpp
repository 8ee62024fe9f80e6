/*
 * Shows a column's rows and turns pointer, menu and drag events into signals that carry the card
 * or the drop position; acting on them is left to the receivers. Heights come from the item
 * delegate, while timer hits, help texts and the drag picture come from the cell painter. Hover,
 * press and drop target are held as persistent indexes, which follow their rows when the model
 * changes. Each drag event works out its target afresh, so a drop never rests on what an earlier
 * move found.
 */
#include "board/widgets/CardListView.h"

#include "board/widgets/CardCellDelegate.h"
#include "board/widgets/CardColumnModel.h"
#include "board/widgets/DropTargets.h"
#include "widgets/PlainToolTip.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace plenko {

// The view refers to the model without owning it, so the model has to outlive the view.
CardListView::CardListView(
    CardColumnModel& model, std::shared_ptr<const CardCellPainter> cardPainter, bool scrolls, QWidget* parent)
    : MeasuredListView(scrolls, parent)
    , rows(model)
    , painter(std::move(cardPainter))
{
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, moves arrive only while a button is held, and there would be no hover.
    setMouseTracking(true);
    setDragEnabled(true);
    setDropIndicatorShown(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // The column's ground shows through.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // The fade asks for repaints by row number through updateRow, which ignores a row past the
    // end, so a row removed during a fade does no harm.
    fade = new DropTargetFade([this](int row) { updateRow(row); }, this);
    setModel(&model);
    // measureRow and estimateRow cast the item delegate to this type unchecked, so no other kind
    // may be set.
    setItemDelegate(new CardCellDelegate(*this));
    // Without scrolling the height comes from the size hint alone, and a layout neither stretches
    // nor squeezes it.
    if (!scrolls)
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

CardListView::~CardListView() = default;

// Gives the part of a row's cell that takes a drop, in viewport coordinates. The last target's
// band is centred in what the bottom padding leaves: with a padding of 20 and a target of 10, say,
// a cell 60 high at 100 would take drops from 115, since (60 - 20 - 10) / 2 is 15.
QRect CardListView::receivingArea(int row) const
{
    const QRect cell = visualRect(rows.index(row));
    switch (rows.kind(row)) {
    case CardColumnModel::RowKind::lastDropTarget:
        // The taller space around the last target takes no drops.
        return QRect(cell.left(), cell.top() + (cell.height() - bottomPadding - dropTargetHeight) / 2, cell.width(),
            dropTargetHeight);
    case CardColumnModel::RowKind::emptyHint:
        return cell.adjusted(0, 0, 0, -bottomPadding);
    case CardColumnModel::RowKind::card:
    case CardColumnModel::RowKind::dropTarget:
        break;
    }
    return cell;
}

std::optional<int> CardListView::dropRowAt(QPoint point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid() || rows.kind(index.row()) == CardColumnModel::RowKind::card)
        return std::nullopt;
    // A point can be in the row's cell and still in the space that takes no drops.
    if (!receivingArea(index.row()).contains(point))
        return std::nullopt;
    return index.row();
}

std::optional<int> CardListView::cardRowAt(QPoint point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid() || rows.kind(index.row()) != CardColumnModel::RowKind::card)
        return std::nullopt;
    return index.row();
}

std::optional<int> CardListView::rowOf(const QPersistentModelIndex& index) const
{
    // An index turns invalid when its row is removed, so a hover or press on a card that is gone
    // reads as none.
    return index.isValid() ? std::optional<int>(index.row()) : std::nullopt;
}

QPersistentModelIndex CardListView::indexOf(std::optional<int> row) const
{
    return row ? QPersistentModelIndex(rows.index(*row)) : QPersistentModelIndex();
}

int CardListView::measureRow(int row, int width) const
{
    return static_cast<const CardCellDelegate*>(itemDelegate())->rowHeight(row, width);
}

std::optional<int> CardListView::estimateRow(int row, int width) const
{
    return static_cast<const CardCellDelegate*>(itemDelegate())->estimatedRowHeight(row, width);
}

int CardListView::provisionalHeight(int width) const
{
    // Until the first layout the width is provisional and each card would be measured for nothing: one
    // card stands for all where there are no guesses, which is near enough for the lanes to tell how many
    // of them are in reach.
    std::optional<int> card;
    int height = 0;
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (const std::optional<int> guess = estimateRow(row, width))
            height += *guess;
        else if (rows.kind(row) != CardColumnModel::RowKind::card)
            height += measureRow(row, width);
        else {
            // Only the first card without a guess is measured. If it is 80 high, three such cards
            // among four targets of 10 come to 280.
            if (!card)
                card = measureRow(row, width);
            height += *card;
        }
    }
    return height;
}

int CardListView::lastRowLeastHeight(int width) const
{
    // The model must have a row, or this would be -1.
    const int last = rows.rowCount() - 1;
    // At this height the centring in receivingArea comes to 0, and the band starts at the top of
    // the cell.
    if (rows.kind(last) == CardColumnModel::RowKind::lastDropTarget)
        return dropTargetHeight + bottomPadding;
    return measureRow(last, width);
}

bool CardListView::changesHeight(const QList<int>& roles) const
{
    // The drop positions, the selection and the running clock leave every height alone.
    constexpr int sameHeight[]
        = {CardColumnModel::positionRole, CardColumnModel::selectedRole, CardColumnModel::elapsedRole};
    // An empty list means in Qt that anything may have changed, so it counts as a change of
    // height. Selection and clock together do not, but one role outside the list is enough.
    return roles.isEmpty() || std::any_of(roles.cbegin(), roles.cend(), [&](int role) {
        return std::find(std::cbegin(sameHeight), std::cend(sameHeight), role) == std::cend(sameHeight);
    });
}

void CardListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // The comparison is with the whole list: a change that brings other roles too goes on to the
    // base class.
    if (roles == QList<int> {CardColumnModel::positionRole})
        return; // a drop target looks the same wherever it drops
    if (roles == QList<int> {CardColumnModel::elapsedRole}) {
        // A tick of the clock: only the running strip of the cards in view.
        const QRect shown = viewport()->rect();
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            const std::optional<qsizetype> card = rows.cardIndex(row);
            const QRect cell = visualRect(rows.index(row));
            // Rows that are not cards have no card index, and cards out of view need no repaint,
            // so a tick stays cheap in a long column.
            if (card && cell.intersects(shown))
                viewport()->update(painter->clockArea(rows.face(*card), cell, font()));
        }
        return;
    }
    MeasuredListView::dataChanged(topLeft, bottomRight, roles);
}

void CardListView::rowsMovedUnderPointer()
{
    // The rows moved under a still pointer, so no mouse event will correct the hover.
    if (pointerInside)
        readPointer();
}

void CardListView::readPointer()
{
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    const std::optional<int> row = viewport()->rect().contains(at) ? cardRowAt(at) : std::nullopt;
    setHovered(row, row ? at - visualRect(rows.index(*row)).topLeft() : QPoint());
}

void CardListView::updateRow(std::optional<int> row)
{
    // The row may stem from before a change of the model, hence the check against the count.
    if (row && *row < rows.rowCount())
        viewport()->update(visualRect(rows.index(*row)));
}

void CardListView::setTargeted(std::optional<int> row)
{
    // Moves keep coming while a drag stays over one target; the fade is told only when the target
    // changes.
    if (targetedRow() == row)
        return;
    targeted = indexOf(row);
    fade->setTargeted(row);
}

void CardListView::setHovered(std::optional<int> row, QPoint position)
{
    // Stored before the rows are compared, because a move within one card changes what is under
    // the pointer too and repaints that card.
    pointer = position;
    if (hoveredRow() == row) {
        updateRow(row);
        return;
    }
    // The old row has to be repainted before hovered is replaced, since hoveredRow reads it.
    updateRow(hoveredRow());
    hovered = indexOf(row);
    updateRow(row);
}

void CardListView::mousePressEvent(QMouseEvent* event)
{
    // The board keeps the selection; the view's own selection and editing are not used.
    pressPosition = event->position().toPoint();
    // Cleared before the early return, so that a press elsewhere does not keep the flag of an
    // earlier one.
    pressedOnTimer = false;
    const std::optional<int> row = cardRowAt(pressPosition);
    if (event->button() != Qt::LeftButton || !row) {
        event->ignore();
        return;
    }
    const QRect cell = visualRect(rows.index(*row));
    const CardFaceValues face = rows.face(*rows.cardIndex(*row));
    // A press on the timer control sends no click and starts no drag; it takes effect on release.
    pressedOnTimer
        = painter->hit(face, cell, pressPosition - cell.topLeft(), font()) == CardCellPainter::Hit::timerToggle;
    pressed = indexOf(row);
    updateRow(row);
    // Sent last, because a receiver may change the model, and the row and cell found above would
    // then no longer hold.
    if (!pressedOnTimer)
        Q_EMIT cardClicked(face.card);
}

void CardListView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const std::optional<int> row = cardRowAt(position);
    pointerInside = true;
    setHovered(row, row ? position - visualRect(rows.index(*row)).topLeft() : QPoint());
    // The distance is the sum of both directions: with a threshold of 10, a move of 6 across and 5
    // down starts the drag.
    if (pressed.isValid() && !pressedOnTimer && (event->buttons() & Qt::LeftButton)
        && (position - pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        startDrag(Qt::MoveAction);
    }
}

void CardListView::mouseReleaseEvent(QMouseEvent* event)
{
    // The press is read out and cleared before any signal, so that a receiver finds it already
    // over.
    const std::optional<int> wasPressed = pressedRow();
    const bool onTimer = pressedOnTimer;
    pressed = QPersistentModelIndex();
    pressedOnTimer = false;
    updateRow(wasPressed);
    if (!onTimer || !wasPressed)
        return;
    const QPoint position = event->position().toPoint();
    // Sliding off the card before letting go calls the toggle off; the test below asks the same of
    // the control itself.
    if (cardRowAt(position) != wasPressed)
        return;
    const QRect cell = visualRect(rows.index(*wasPressed));
    const CardFaceValues face = rows.face(*rows.cardIndex(*wasPressed));
    if (painter->hit(face, cell, position - cell.topLeft(), font()) == CardCellPainter::Hit::timerToggle)
        Q_EMIT timerToggleClicked(face.card);
}

void CardListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const std::optional<int> row = cardRowAt(position);
    if (event->button() != Qt::LeftButton || !row) {
        event->ignore();
        return;
    }
    const QRect cell = visualRect(rows.index(*row));
    const CardFaceValues face = rows.face(*rows.cardIndex(*row));
    // A double click on the timer control is two presses of it, not a reveal.
    if (painter->hit(face, cell, position - cell.topLeft(), font()) == CardCellPainter::Hit::timerToggle) {
        // Qt sends a double click in place of the second press, so it is handled as one, and the
        // release after it toggles again.
        mousePressEvent(event);
        return;
    }
    Q_EMIT cardDoubleClicked(face.card);
}

void CardListView::leaveEvent(QEvent* event)
{
    pointerInside = false;
    setHovered(std::nullopt, QPoint());
    MeasuredListView::leaveEvent(event);
}

void CardListView::contextMenuEvent(QContextMenuEvent* event)
{
    const std::optional<int> row = cardRowAt(event->pos());
    if (!row) {
        event->ignore();
        return;
    }
    Q_EMIT cardMenuRequested(rows.card(*rows.cardIndex(*row)), event->globalPos());
    // The menu has the pointer until it closes, and the window system tells nothing of where it went
    // meanwhile: it is read again then. A menu run in a loop of its own has closed already.
    if (QWidget* menu = QApplication::activePopupWidget()) {
        menu->installEventFilter(this);
        openMenu = menu;
    } else {
        readPointerSoon();
    }
}

bool CardListView::event(QEvent* event)
{
    // A dialog that blocked the window has closed; the pointer may rest on another card than before it.
    if (event->type() == QEvent::WindowUnblocked)
        readPointerSoon();
    return MeasuredListView::event(event);
}

bool CardListView::eventFilter(QObject* watched, QEvent* event)
{
    // The filter comes off at the first hide, so a menu that is shown again later is not followed
    // by mistake.
    if (watched == openMenu && event->type() == QEvent::Hide) {
        openMenu->removeEventFilter(this);
        openMenu.clear();
        readPointerSoon();
    }
    return MeasuredListView::eventFilter(watched, event);
}

// Reads the pointer on a later turn of the event loop. With the view as the timer's context, the
// call is dropped if the view is destroyed first. pointerInside is worked out anew, since enter
// and leave events cannot be relied on here.
void CardListView::readPointerSoon()
{
    // Once the popup or the dialog is gone from under the pointer.
    QTimer::singleShot(0, this, [this] {
        pointerInside = viewport()->rect().contains(viewport()->mapFromGlobal(QCursor::pos()));
        readPointer();
    });
}

bool CardListView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<int> row = cardRowAt(help->pos());
        QString text;
        if (row) {
            const QRect cell = visualRect(rows.index(*row));
            text = painter->helpText(rows.face(*rows.cardIndex(*row)), cell, help->pos() - cell.topLeft(), font());
        }
        // An empty text also takes down the tip left over from the place before.
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), plainToolTip(text), viewport());
        return true;
    }
    return MeasuredListView::viewportEvent(event);
}

void CardListView::startDrag(Qt::DropActions)
{
    // The card is looked up where the press was, since the pointer may already be over another
    // row.
    const std::optional<int> row = cardRowAt(pressPosition);
    if (!row)
        return;
    const Card card = rows.card(*rows.cardIndex(*row));
    const QRect cell = visualRect(rows.index(*row));

    QPixmap image(cell.size() * devicePixelRatioF());
    image.setDevicePixelRatio(devicePixelRatioF());
    image.fill(Qt::transparent);
    {
        QPainter picture(&image);
        // The picture is painted at the origin with a default state, not with the hover and press
        // the cell shows now.
        painter->paint(
            picture, QRect(QPoint(0, 0), cell.size()), rows.face(*rows.cardIndex(*row)), {}, palette(), font());
    }

    auto* drag = new QDrag(this);
    // The drag takes ownership of the data, hence the release.
    drag->setMimeData(cardItemProvider(card).release());
    drag->setPixmap(image);
    drag->setHotSpot(pressPosition - cell.topLeft());
    // The drag swallows the mouse release, so the press is ended here. Otherwise the card would
    // stay drawn as pressed.
    pressed = QPersistentModelIndex();
    updateRow(row);
    // The card only moves: nothing is copied, and no other program takes it.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

std::optional<Qt::DropAction> CardListView::acceptedAction(
    const QMimeData& data, DragOrigin origin, Qt::DropActions possible)
{
    if (!offersDropType(data, origin))
        return std::nullopt;
    // A card dragged within this process is a move whatever actions are offered.
    if (origin == DragOrigin::thisProcess && data.hasFormat(cardMimeType()))
        return Qt::MoveAction;
    // Files come as copies: a file manager answers a move by deleting its source.
    if (!(possible & Qt::CopyAction))
        return std::nullopt;
    return Qt::CopyAction;
}

std::optional<CardListView::DropDecision> CardListView::dropAt(
    QPoint point, const QMimeData& data, DragOrigin origin, Qt::DropActions possible) const
{
    // Data that cannot be taken ends here, before any row is looked for.
    const std::optional<Qt::DropAction> action = acceptedAction(data, origin, possible);
    const std::optional<int> row = action ? dropRowAt(point) : std::nullopt;
    if (!row)
        return std::nullopt;
    // dropRowAt leaves out cards, and the position is read on the understanding that the remaining
    // kinds of row have one.
    return DropDecision {*row, *rows.dropPosition(*row), *action};
}

void CardListView::dragEnterEvent(QDragEnterEvent* event)
{
    const std::optional<Qt::DropAction> action = event->mimeData()
        ? acceptedAction(*event->mimeData(), dragOrigin(*event), event->possibleActions())
        : std::nullopt;
    // Missing data gives no action either, so the code below can use the data unchecked.
    if (!action) {
        event->ignore();
        return;
    }
    // The enter is taken whatever lies under the pointer, or no moves would follow; each move decides for
    // its position.
    const std::optional<DropDecision> decision
        = dropAt(event->position().toPoint(), *event->mimeData(), dragOrigin(*event), event->possibleActions());
    setTargeted(decision ? std::optional<int>(decision->row) : std::nullopt);
    event->setDropAction(*action);
    event->accept();
}

void CardListView::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint position = event->position().toPoint();
    // Qt's item view starts scrolling in its own dragMoveEvent, which this one replaces, so it is
    // started here. With a margin of 16, a pointer 10 below the top edge would start it.
    if (scrolls() && hasAutoScroll()) {
        const QRect area = viewport()->rect();
        const int margin = autoScrollMargin();
        if (position.y() - area.top() < margin || area.bottom() - position.y() < margin)
            startAutoScroll();
    }
    const std::optional<DropDecision> decision = event->mimeData()
        ? dropAt(position, *event->mimeData(), dragOrigin(*event), event->possibleActions())
        : std::nullopt;
    setTargeted(decision ? std::optional<int>(decision->row) : std::nullopt);
    if (!decision) {
        event->ignore();
        return;
    }
    event->setDropAction(decision->action);
    // The rectangle tells Qt where this answer holds, so it may leave out further moves inside it.
    event->accept(receivingArea(decision->row));
}

void CardListView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setTargeted(std::nullopt);
    stopAutoScroll();
    event->accept();
}

void CardListView::dropEvent(QDropEvent* event)
{
    // A drop ends the drag without a leave event, so the scrolling and the target are cleared here
    // as well.
    stopAutoScroll();
    setTargeted(std::nullopt);
    const DragOrigin origin = dragOrigin(*event);
    const std::optional<DropDecision> decision = event->mimeData()
        ? dropAt(event->position().toPoint(), *event->mimeData(), origin, event->possibleActions())
        : std::nullopt;
    if (!decision) {
        event->ignore();
        return;
    }
    // Read now: the data goes with the event.
    const DroppedItems items = loadDroppedItems(*event->mimeData(), origin);
    // The drag is answered before the signal goes out, so the receivers' work does not come
    // between the drop and its answer.
    event->setDropAction(decision->action);
    event->accept();
    Q_EMIT dropped(items, decision->position);
}

} // namespace plenko
