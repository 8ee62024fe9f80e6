/*
 * Paints a colour dot as large as the shorter side of rect allows, centred, with an optional
 * border, and restores the painter's state afterwards.
 */
#include "board_views/SwatchStandIn.h"

#include "board_views/Appearance.h"
#include "board_views/HexColor.h"
#include "board_views/PlatformColors.h"

#include <QPainter>

namespace plenko {

void Swatch::paint(QPainter& painter, const QRectF& rect, const QString& hex, bool bordered, const QPalette& palette)
{
    // A rect of 20 by 12 gives a dot 12 across with 4 free on the left and right.
    const qreal side = std::min(rect.width(), rect.height());
    const QRectF dot(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(swatchFill(
        hex, appearanceOf(palette) == Appearance::dark, platformColor(PlatformColor::secondaryText, palette)));
    painter.drawEllipse(dot);
    if (bordered) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(platformColor(PlatformColor::separator, palette), 0.5));
        // Moving in by half the pen's 0.5 puts the stroke's outer edge on the dot's edge, so a
        // border does not enlarge the dot.
        painter.drawEllipse(dot.adjusted(0.25, 0.25, -0.25, -0.25));
    }
    painter.restore();
}

} // namespace plenko
