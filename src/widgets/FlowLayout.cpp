/*
 * Fits the row-breaking functions to Qt's layout interface. Size queries and placement both start
 * from the visible items' size hints and the same gap, and both take the margins off the width, so
 * the height promised for a width matches the rows later placed in it. Changes to the items or the
 * gap invalidate the layout, so that Qt asks again.
 */
#include "widgets/FlowLayout.h"

#include "widgets/FlowGeometry.h"

#include <QSizeF>
#include <QtMath>

#include <algorithm>
#include <iterator>

namespace plenko {

namespace {

QList<QSizeF> idealSizes(const QList<QLayoutItem*>& items)
{
    QList<QSizeF> sizes;
    sizes.reserve(items.size());
    for (const QLayoutItem* item : items)
        sizes.append(QSizeF(item->sizeHint()));
    return sizes;
}

} // namespace

FlowLayout::FlowLayout(int spacing, QWidget* parent)
    : QLayout(parent)
    , gap(spacing)
{
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items, though not the widgets they wrap; an item handed out by takeAt
    // has left the list and belongs to the caller.
    qDeleteAll(items);
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items.append(item);
    invalidate();
}

int FlowLayout::count() const
{
    return static_cast<int>(items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    // Qt walks a layout by index until it gets null, so an index out of range must be answered,
    // not asserted.
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= items.size())
        return nullptr;
    QLayoutItem* item = items.takeAt(index);
    invalidate();
    return item;
}

int FlowLayout::spacing() const
{
    return gap;
}

void FlowLayout::setSpacing(int spacing)
{
    if (gap == spacing)
        return;
    gap = spacing;
    invalidate();
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return contentSize(width).height();
}

QSize FlowLayout::sizeHint() const
{
    // Without a width everything stands in one row, so the preferred width is that of all visible
    // items side by side.
    return contentSize(std::nullopt);
}

QSize FlowLayout::minimumSize() const
{
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect)
{
    // Must come first: it stores the rectangle from which contentsRect is computed below.
    QLayout::setGeometry(rect);
    const QList<QLayoutItem*> shown = visibleItems();
    // Places are counted among the visible items, not in `items`, so the loop must go through the
    // same `shown` list.
    const QList<QRectF> placed = flowPlacement(idealSizes(shown), QRectF(contentsRect()), gap);
    for (qsizetype i = 0; i < shown.size(); ++i)
        shown[i]->setGeometry(placed[i].toRect());
}

QList<QLayoutItem*> FlowLayout::visibleItems() const
{
    QList<QLayoutItem*> shown;
    // A hidden widget is an empty item; a spacer is empty too, but still takes its place.
    std::copy_if(items.cbegin(), items.cend(), std::back_inserter(shown),
        [](QLayoutItem* item) { return !item->isEmpty() || item->spacerItem(); });
    return shown;
}

// The size with the margins included; `width` is the whole width, margins and all.
QSize FlowLayout::contentSize(std::optional<int> width) const
{
    const QMargins margins = contentsMargins();
    const int horizontal = margins.left() + margins.right();
    std::optional<double> inner;
    if (width)
        inner = std::max(*width - horizontal, 0);
    // The margins come off before the rows are broken and go back on after: a width of 100 with
    // margins of 4 on each side breaks at 92 and returns 100. Margins wider than the whole width
    // leave 0, which puts each item of positive width on its own row.
    const QSizeF size = flowSize(idealSizes(visibleItems()), inner, gap);
    return QSize(qCeil(size.width()) + horizontal, qCeil(size.height()) + margins.top() + margins.bottom());
}

} // namespace plenko
