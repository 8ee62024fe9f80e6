/*
 * Breaks items into rows in one place and builds both the total size and the item rectangles on
 * that result. Asked with the same sizes, width and spacing, the two therefore agree on which item
 * stands in which row.
 */
#include "widgets/FlowGeometry.h"

#include <algorithm>
#include <limits>

namespace plenko {

QList<FlowRow> flowRows(const QList<QSizeF>& sizes, double maxWidth, double spacing)
{
    QList<FlowRow> rows;
    FlowRow current;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const double w = sizes[i].width();
        const double h = sizes[i].height();
        // With a limit of 100 and spacing 5, widths 40, 40 and 30 give 40, then 85, then 120, so
        // the third item opens a new row.
        if (!current.indices.isEmpty() && spacing + current.width + w > maxWidth) {
            rows.append(std::move(current));
            // Replaces the moved-from row entirely, already holding this item.
            current = FlowRow {{i}, w, h};
            continue;
        }
        current.width = current.indices.isEmpty() ? w : spacing + current.width + w;
        current.height = std::max(current.height, h);
        current.indices.append(i);
    }
    // The loop stores a row only when the next one starts, so the last is still pending; an empty
    // list leaves none.
    if (!current.indices.isEmpty())
        rows.append(std::move(current));
    return rows;
}

QSizeF flowSize(const QList<QSizeF>& sizes, std::optional<double> proposedWidth, double spacing)
{
    const QList<FlowRow> rows
        = flowRows(sizes, proposedWidth.value_or(std::numeric_limits<double>::infinity()), spacing);
    double height = 0;
    double widest = 0;
    for (const FlowRow& row : rows) {
        if (height > 0)
            height += spacing;
        height += row.height;
        widest = std::max(widest, row.width);
    }
    return {proposedWidth.value_or(widest), height};
}

QList<QRectF> flowPlacement(const QList<QSizeF>& sizes, const QRectF& bounds, double spacing)
{
    QList<QRectF> placed(sizes.size());
    double top = bounds.top();
    for (const FlowRow& row : flowRows(sizes, bounds.width(), spacing)) {
        double x = bounds.left();
        for (qsizetype i : row.indices) {
            // Written by original index, so the result lines up with `sizes`.
            placed[i] = QRectF(QPointF(x, top), sizes[i]);
            x += spacing + sizes[i].width();
        }
        top += spacing + row.height;
    }
    return placed;
}

} // namespace plenko
