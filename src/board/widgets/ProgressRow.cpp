/*
 * Lays out and paints a progress row from its arguments alone, keeping no state. The figures'
 * width decides the layout: track leaves room for them at the right, and paint puts them one gap
 * after the track's end.
 */
#include "board/widgets/ProgressRow.h"

#include "board/widgets/CardChipRules.h"
#include "widgets/FaceShapes.h"
#include "widgets/TabularDigits.h"
#include "widgets/ViewFont.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plenko {

namespace {

constexpr qreal barHeight = 4;
constexpr qreal gap = 8;

QFont figuresFont(const QFont& base)
{
    return viewFont(base, 11, QFont::Medium);
}

qreal figuresWidth(const ChecklistProgress& progress, const QFont& base)
{
    // Rounded up, and used by both track and paint, so that the room left free and the room drawn
    // in agree.
    return std::ceil(TabularDigits::width(progressFigures(progress), figuresFont(base)));
}

} // namespace

qreal ProgressRow::height(const QFont& base)
{
    return std::max(barHeight, lineHeight(figuresFont(base)));
}

QRectF ProgressRow::track(const QRectF& rect, const ChecklistProgress& progress, const QFont& base)
{
    // A row 200 wide with figures 30 wide leaves 200 - 8 - 30 = 162 for the bar. A row too narrow
    // for the figures gets a bar of width 0, not a negative one.
    const qreal width = std::max<qreal>(0, rect.width() - gap - figuresWidth(progress, base));
    return QRectF(rect.left(), rect.center().y() - barHeight / 2, width, barHeight);
}

void ProgressRow::paint(QPainter& painter, const QRectF& rect, const ChecklistProgress& progress,
    const QPalette& palette, const QFont& base)
{
    const ProgressRowColors colors = progressRowColors(progress);
    const QRectF bar = track(rect, progress, base);
    fillRounded(painter, bar, barHeight / 2, colors.track.resolve(palette));
    const qreal fill = progressFillWidth(progress, bar.width());
    if (fill > 0) {
        const QRectF filled(bar.topLeft(), QSizeF(fill, barHeight));
        // The radius shrinks with a short fill: 1 wide gives 0.5 instead of 2, so the corners
        // never ask for more width than there is.
        fillRounded(painter, filled, std::min(fill, barHeight) / 2, colors.fill.resolve(palette));
    }
    const QRectF figures(bar.right() + gap, rect.top(), figuresWidth(progress, base), rect.height());
    // The pen is set for the figures only; the caller gets its own back.
    painter.save();
    painter.setPen(colors.text.resolve(palette));
    TabularDigits::paint(painter, figures, Qt::AlignLeft, progressFigures(progress), figuresFont(base));
    painter.restore();
}

} // namespace plenko
