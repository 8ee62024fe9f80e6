/*
 * Draws a coloured dot, either as a widget or through the static paint, which lets other painting
 * code draw the same dot without one. The widget only stores the colour text and size and hands
 * them to paint with its current palette, so the colour is worked out anew each time.
 */
#include "widgets/Swatch.h"

#include "widgets/Appearance.h"
#include "widgets/HexColor.h"
#include "widgets/PlatformColors.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace plenko {

Swatch::Swatch(QString hex, qreal size, bool bordered, QWidget* parent)
    : QWidget(parent)
    , colorText(std::move(hex))
    , diameter(size)
    , bordered(bordered)
{
    setFixedSize(sizeHint());
}

void Swatch::setHex(const QString& hex)
{
    if (colorText == hex)
        return;
    colorText = hex;
    update();
}

QColor Swatch::fill() const
{
    return fill(colorText, palette());
}

QSize Swatch::sizeHint() const
{
    // Rounded up so that a fractional dot is not cut off: 9.5 gets a side of 10.
    const int side = static_cast<int>(std::ceil(diameter));
    return QSize(side, side);
}

QColor Swatch::fill(const QString& hex, const QPalette& palette)
{
    return swatchFill(
        hex, appearanceOf(palette) == Appearance::dark, platformColor(PlatformColor::secondaryText, palette));
}

void Swatch::paint(
    QPainter& painter, const QRectF& rect, const QString& hex, qreal size, bool bordered, const QPalette& palette)
{
    // In a rect 20 by 20, a size of 10 spans 5 to 15 both ways.
    const QRectF dot(rect.center() - QPointF(size / 2, size / 2), QSizeF(size, size));
    // The painter may belong to a caller, so its pen, brush and hints are put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill(hex, palette));
    painter.drawEllipse(dot);
    if (bordered) {
        // A ring filled between the edge and a hairline inside it: a stroke would spill half its width
        // and its antialiasing beyond the edge.
        constexpr qreal hairline = 0.5;
        QPainterPath ring;
        ring.addEllipse(dot);
        // The path's default odd-even rule leaves the inner ellipse empty, so only the ring is
        // filled.
        ring.addEllipse(dot.adjusted(hairline, hairline, -hairline, -hairline));
        painter.setBrush(platformColor(PlatformColor::separator, palette));
        painter.drawPath(ring);
    }
    painter.restore();
}

void Swatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect(), colorText, diameter, bordered, palette());
}

} // namespace plenko
