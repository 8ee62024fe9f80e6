/*
 * Measures and paints the rows of a card list by asking the column model for each row's kind, then
 * handing the work to the drop target, the empty-column hint or the view's card painter. Font,
 * palette and pointer state come from the view rather than from the style option, so measuring and
 * painting work from the same source. No height is kept here; each call computes it afresh from
 * the model and the width.
 */
#include "board/widgets/CardCellDelegate.h"

#include "board/widgets/CardColumnModel.h"
#include "board/widgets/CardListView.h"
#include "board/widgets/DropTargets.h"

#include <QPainter>

namespace plenko {

CardCellDelegate::CardCellDelegate(CardListView& view)
    : QStyledItemDelegate(&view)
    , view(view)
{
}

// The row must exist in the model: kind() does not check its range, while cardIndex() gives none
// outside it, and the card branch dereferences that result.
int CardCellDelegate::rowHeight(int row, int width) const
{
    const CardColumnModel& model = view.columnModel();
    switch (model.kind(row)) {
    case CardColumnModel::RowKind::dropTarget:
        return DropTarget::height;
    case CardColumnModel::RowKind::lastDropTarget:
        return CardListView::lastDropTargetHeight + CardListView::bottomPadding;
    case CardColumnModel::RowKind::emptyHint:
        return EmptyColumnHint::height(model.status(), width, view.font()) + CardListView::bottomPadding;
    case CardColumnModel::RowKind::card:
        break;
    }
    return view.cardPainter().height(model.face(*model.cardIndex(row)), width, view.font());
}

std::optional<int> CardCellDelegate::estimatedRowHeight(int row, int width) const
{
    const CardColumnModel& model = view.columnModel();
    const std::optional<qsizetype> card = model.cardIndex(row);
    if (!card)
        return std::nullopt;
    // The stored face is enough for a guess and spares the copy that face() makes to fill in the
    // elapsed time. The painter may still answer none.
    return view.cardPainter().estimatedHeight(model.storedFace(*card), width, view.font());
}

QSize CardCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // The width is the viewport's, not the option's, so a hint holds only until the viewport
    // changes width.
    const int width = view.viewport()->width();
    return QSize(width, rowHeight(index.row(), width));
}

void CardCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CardColumnModel& model = view.columnModel();
    const int row = index.row();
    const qreal targeted = view.targetFade().shown(row);
    const QPalette& palette = view.palette();
    switch (model.kind(row)) {
    case CardColumnModel::RowKind::dropTarget:
    case CardColumnModel::RowKind::lastDropTarget:
        DropTarget::paint(*painter, view.receivingArea(row), model.status(), targeted, palette);
        return;
    case CardColumnModel::RowKind::emptyHint:
        EmptyColumnHint::paint(*painter, view.receivingArea(row), model.status(), targeted, palette, view.font());
        return;
    case CardColumnModel::RowKind::card:
        break;
    }
    CardCellPainter::Pointer pointer;
    pointer.hovering = view.hoveredRow() == row;
    pointer.pressed = view.pressedRow() == row;
    // Set for every card, but the painter may read it only while hovering is true.
    pointer.position = view.pointerInHoveredRow();
    view.cardPainter().paint(*painter, option.rect, model.face(*model.cardIndex(row)), pointer, palette, view.font());
}

} // namespace plenko
