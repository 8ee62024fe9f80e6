#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace plenko {

// Items of given ideal sizes laid out in rows that wrap at a width: left-aligned, top-aligned within a row,
// `spacing` between neighbours and between rows. Items keep their ideal size and their order; the first
// item of a row is always taken, however wide.

struct FlowRow {
    QList<qsizetype> indices; // positions in the size list, in order
    double width = 0; // the items' widths plus one spacing between each two
    double height = 0; // the tallest item

    bool operator==(const FlowRow&) const = default;
};

// Greedy row breaking: an item joins the current row while the row's width plus spacing plus its own width
// is at most `maxWidth` (which may be infinite).
QList<FlowRow> flowRows(const QList<QSizeF>& sizes, double maxWidth, double spacing);

// The size the items take under a proposed width (none: one unbounded row). The width is the proposed
// width itself when there is one. Spacing goes between rows only once the height is above 0, so empty
// rows at the top add nothing.
QSizeF flowSize(const QList<QSizeF>& sizes, std::optional<double> proposedWidth, double spacing);

// Each item's rectangle, in the order of `sizes`, with rows broken at the bounds' width. Every row, also
// one of height 0, moves the next one down by its height plus spacing.
QList<QRectF> flowPlacement(const QList<QSizeF>& sizes, const QRectF& bounds, double spacing);

} // namespace plenko
