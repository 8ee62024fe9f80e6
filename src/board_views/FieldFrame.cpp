/*
 * Paints a filled rounded rectangle and then its border, taking both colours from the palette as
 * resolved for the given widget, and leaves the painter's state as it found it.
 */
#include "board_views/FieldFrame.h"

#include "board_views/FilterBarPalette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace plenko {

void paintFieldFrame(QPainter& painter, const QRectF& rect, qreal radius, const QWidget& widget)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Capped at half the height, where the ends become semicircles: radius 7 in a rectangle 10
    // high becomes 5, and the border's corner then becomes 4.5.
    const qreal corner = std::min(radius, rect.height() / 2);
    QPainterPath outer;
    outer.addRoundedRect(rect, corner, corner);
    painter.fillPath(outer, FilterBarPalette::fieldFill().resolve(widget));
    // Inside the edge: the half-pixel inset keeps the whole 1-point line within the shape.
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal innerCorner = std::max<qreal>(0, corner - 0.5);
    painter.setPen(QPen(FilterBarPalette::fieldBorder().resolve(widget), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, innerCorner, innerCorner);
    painter.restore();
}

} // namespace plenko
