#include "board/widgets/CardListView.h"

#include "board/widgets/CardCellDelegate.h"
#include "board/widgets/CardColumnModel.h"
#include "board/widgets/DropTargets.h"
#include "widgets/PlainToolTip.h"

#include <QApplication>
#include <QDrag>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolTip>

namespace plenko {

CardListView::CardListView(
    CardColumnModel& model, std::shared_ptr<const CardCellPainter> cardPainter, bool scrolls, QWidget* parent)
    : QListView(parent)
    , rows(model)
    , painter(std::move(cardPainter))
    , scrolling(scrolls)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setDragEnabled(true);
    setDropIndicatorShown(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // The column's ground shows through.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    fade = new DropTargetFade([this](int row) { updateRow(row); }, this);
    // Last: some of the settings above lay the rows out at once when there is a model, and the width is
    // not known yet.
    setModel(&model);
    setItemDelegate(new CardCellDelegate(*this));

    if (!scrolls) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The list lays its rows out again after inserts, removals, moves and resets; a changed card may
        // change its height too, and the list follows each layout.
        connect(&model, &QAbstractItemModel::dataChanged, this, &CardListView::scheduleDelayedItemsLayout);
    }
}

CardListView::~CardListView() = default;

QRect CardListView::receivingArea(int row) const
{
    const QRect cell = visualRect(rows.index(row));
    switch (rows.kind(row)) {
    case CardColumnModel::RowKind::lastDropTarget:
        // The taller space around the last target takes no drops.
        return QRect(
            cell.left(), cell.top() + (lastDropTargetHeight - dropTargetHeight) / 2, cell.width(), dropTargetHeight);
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

int CardListView::contentHeight() const
{
    if (laidOut)
        return contentsSize().height();
    // Until the first layout the width is provisional and each card would be measured for nothing: one
    // card stands for all, which is near enough for the lanes to tell how many of them are in reach.
    const auto* delegate = static_cast<const CardCellDelegate*>(itemDelegate());
    std::optional<int> card;
    int height = 0;
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rows.kind(row) != CardColumnModel::RowKind::card)
            height += delegate->rowHeight(row);
        else {
            if (!card)
                card = delegate->rowHeight(row);
            height += *card;
        }
    }
    return height;
}

void CardListView::followContent()
{
    const int height = contentHeight() + frameWidth() * 2;
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

bool CardListView::rowsOverflow() const
{
    const auto* delegate = static_cast<const CardCellDelegate*>(itemDelegate());
    const int room = viewport()->height();
    int height = 0;
    for (int row = 0; row < rows.rowCount() && height <= room; ++row)
        height += delegate->rowHeight(row);
    return height > room;
}

void CardListView::settleScrollBar()
{
    // Rows measured without the bar are at most as tall as with it, so the answer holds at either width.
    const Qt::ScrollBarPolicy policy = rowsOverflow() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (policy != verticalScrollBarPolicy())
        setVerticalScrollBarPolicy(policy);
}

void CardListView::doItemsLayout()
{
    // Setting the view up lays out the empty model it starts with.
    if (!model()) {
        QListView::doItemsLayout();
        return;
    }
    // The bar is shown or hidden before the rows are measured, not after, when showing it would narrow
    // the rows and have every one measured again.
    if (scrolling) {
        const QScopedValueRollback<bool> settling(layingOut, true);
        settleScrollBar();
    }
    QListView::doItemsLayout();
    laidOut = true;
    if (!scrolling)
        followContent();
}

QSize CardListView::sizeHint() const
{
    if (scrolling)
        return QListView::sizeHint();
    return QSize(QListView::sizeHint().width(), contentHeight() + frameWidth() * 2);
}

QSize CardListView::minimumSizeHint() const
{
    // As narrow as the column is made: the width of an empty list view is no measure of the cards.
    return scrolling ? QSize(0, 0) : QSize(0, sizeHint().height());
}

void CardListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    if (layingOut)
        return;
    // Wrapped texts change their height with the width; the height alone changes no row.
    if (event->size().width() != event->oldSize().width())
        scheduleDelayedItemsLayout();
    else if (scrolling && event->size().height() != event->oldSize().height())
        settleScrollBar();
}

void CardListView::updateRow(std::optional<int> row)
{
    if (row && *row < rows.rowCount())
        viewport()->update(visualRect(rows.index(*row)));
}

void CardListView::setTargeted(std::optional<int> row)
{
    if (targeted == row)
        return;
    targeted = row;
    fade->setTargeted(row);
}

void CardListView::setHovered(std::optional<int> row, QPoint position)
{
    pointer = position;
    if (hovered == row) {
        updateRow(hovered);
        return;
    }
    updateRow(hovered);
    hovered = row;
    updateRow(hovered);
}

void CardListView::mousePressEvent(QMouseEvent* event)
{
    // The board keeps the selection; the view's own selection and editing are not used.
    pressPosition = event->position().toPoint();
    pressedOnTimer = false;
    const std::optional<int> row = cardRowAt(pressPosition);
    if (event->button() != Qt::LeftButton || !row) {
        event->ignore();
        return;
    }
    const QRect cell = visualRect(rows.index(*row));
    const CardFaceValues face = rows.face(*rows.cardIndex(*row));
    pressedOnTimer
        = painter->hit(face, cell, pressPosition - cell.topLeft(), font()) == CardCellPainter::Hit::timerToggle;
    pressed = row;
    updateRow(row);
    if (!pressedOnTimer)
        Q_EMIT cardClicked(face.card);
}

void CardListView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const std::optional<int> row = cardRowAt(position);
    setHovered(row, row ? position - visualRect(rows.index(*row)).topLeft() : QPoint());
    if (pressed && !pressedOnTimer && (event->buttons() & Qt::LeftButton)
        && (position - pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        startDrag(Qt::MoveAction);
    }
}

void CardListView::mouseReleaseEvent(QMouseEvent* event)
{
    const std::optional<int> wasPressed = pressed;
    const bool onTimer = pressedOnTimer;
    pressed.reset();
    pressedOnTimer = false;
    updateRow(wasPressed);
    if (!onTimer || !wasPressed)
        return;
    const QPoint position = event->position().toPoint();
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
        mousePressEvent(event);
        return;
    }
    Q_EMIT cardDoubleClicked(face.card);
}

void CardListView::leaveEvent(QEvent* event)
{
    setHovered(std::nullopt, QPoint());
    QListView::leaveEvent(event);
}

void CardListView::contextMenuEvent(QContextMenuEvent* event)
{
    const std::optional<int> row = cardRowAt(event->pos());
    if (!row) {
        event->ignore();
        return;
    }
    Q_EMIT cardMenuRequested(rows.card(*rows.cardIndex(*row)), event->globalPos());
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
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), plainToolTip(text), viewport());
        return true;
    }
    return QListView::viewportEvent(event);
}

void CardListView::startDrag(Qt::DropActions)
{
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
        painter->paint(
            picture, QRect(QPoint(0, 0), cell.size()), rows.face(*rows.cardIndex(*row)), {}, palette(), font());
    }

    auto* drag = new QDrag(this);
    drag->setMimeData(cardItemProvider(card).release());
    drag->setPixmap(image);
    drag->setHotSpot(pressPosition - cell.topLeft());
    pressed.reset();
    updateRow(row);
    // The card only moves: nothing is copied, and no other program takes it.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

std::optional<Qt::DropAction> CardListView::acceptedAction(
    const QMimeData& data, DragOrigin origin, Qt::DropActions possible)
{
    if (!offersDropType(data, origin))
        return std::nullopt;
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
    const std::optional<Qt::DropAction> action = acceptedAction(data, origin, possible);
    const std::optional<int> row = action ? dropRowAt(point) : std::nullopt;
    if (!row)
        return std::nullopt;
    return DropDecision {*row, *rows.dropPosition(*row), *action};
}

void CardListView::dragEnterEvent(QDragEnterEvent* event)
{
    const std::optional<Qt::DropAction> action = event->mimeData()
        ? acceptedAction(*event->mimeData(), dragOrigin(*event), event->possibleActions())
        : std::nullopt;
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
    if (scrolling && hasAutoScroll()) {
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
    event->setDropAction(decision->action);
    event->accept();
    Q_EMIT dropped(items, decision->position);
}

} // namespace plenko
