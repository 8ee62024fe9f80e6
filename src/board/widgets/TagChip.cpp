/*
 * Draws a tag as a swatch beside its name inside a rounded outline, and measures the space this
 * takes. The measuring and the drawing are static and share the constants below, so a chip can be
 * sized and painted without a widget; the widget merely feeds them its own name, colour and font.
 * naturalSize and paint must change together, or the name no longer fits the hinted size.
 */
#include "board/widgets/TagChip.h"

#include "widgets/AdaptiveColor.h"
#include "widgets/FaceShapes.h"
#include "widgets/Swatch.h"
#include "widgets/ViewFont.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal horizontalPadding = 7;
constexpr qreal verticalPadding = 2;
constexpr qreal swatchSize = 6;
constexpr qreal gap = 4;
constexpr qreal radius = 5;

QFont nameFont(const QFont& base)
{
    return viewFont(base, 11);
}

} // namespace

TagChip::TagChip(QString name, QString color, QWidget* parent)
    : QWidget(parent)
    , tagName(std::move(name))
    , tagColor(std::move(color))
{
    // Maximum lets a layout squeeze the chip below its hint, down to the ellipsis width, but not
    // stretch it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize TagChip::sizeHint() const
{
    return naturalSize(tagName, font()).toSize();
}

QSize TagChip::minimumSizeHint() const
{
    // Room for the swatch and an ellipsis.
    return naturalSize(u"…"_s, font()).toSize();
}

QSizeF TagChip::naturalSize(const QString& name, const QFont& base)
{
    const QFont font = nameFont(base);
    // The fixed part of the width is 2 * 7 + 6 + 4 = 24, so a name 40 wide gives a chip 64 wide.
    return QSizeF(2 * horizontalPadding + swatchSize + gap + textWidth(name, font),
        std::max(swatchSize, lineHeight(font)) + 2 * verticalPadding);
}

void TagChip::paint(QPainter& painter, const QRectF& rect, const QString& name, const QString& color,
    const QPalette& palette, const QFont& base)
{
    strokeInside(painter, rect, radius, AdaptiveColor {u"#3F3B33"_s, u"#E0DCD4"_s}.resolve(palette));
    const QRectF inner = rect.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    Swatch::paint(
        painter, QRectF(inner.left(), inner.top(), swatchSize, inner.height()), color, swatchSize, false, palette);
    const QRectF text = inner.adjusted(swatchSize + gap, 0, 0, 0);
    drawTextLine(painter, text, name, nameFont(base), AdaptiveColor {u"#ACA69C"_s, u"#7A756C"_s}.resolve(palette));
}

void TagChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect(), tagName, tagColor, palette(), font());
}

} // namespace plenko
