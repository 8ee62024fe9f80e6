/*
 * Draws a capsule button with an optional colour dot, an elided label and a cross, and sizes
 * itself to fit them. setFace stores what to show, then asks for a new layout and a repaint.
 * sizeHint and paintEvent both step through the same padding, spacing and symbol constants, so a
 * change to the order or gaps in one needs the same change in the other.
 */
#include "board_views/FilterChipButton.h"

#include "board_views/FieldFrame.h"
#include "board_views/FilterBarPalette.h"
#include "board_views/SwatchStandIn.h"
#include "board_views/Symbols.h"
#include "board_views/ViewFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal horizontalPadding = 8;
constexpr qreal verticalPadding = 3;
constexpr qreal spacing = 5;
constexpr qreal dotSize = 7;
constexpr qreal crossSize = 8;

QFont labelFont()
{
    return viewFont(11.5);
}

} // namespace

FilterChipButton::FilterChipButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFont(labelFont());
    setToolTip(tr("Remove this filter"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FilterChipButton::setFace(const QString& label, const std::optional<QString>& colorHex)
{
    if (labelText == label && dotColor == colorHex)
        return;
    labelText = label;
    dotColor = colorHex;
    setText(label);
    setAccessibleName(label);
    updateGeometry();
    update();
}

QSize FilterChipButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // A label 40 wide asks for 8 + 40 + 5 + 8 + 8 = 69; a dot adds 7 + 5 and makes it 81.
    qreal width = horizontalPadding + metrics.horizontalAdvance(labelText) + spacing + crossSize + horizontalPadding;
    if (dotColor)
        width += dotSize + spacing;
    const qreal height = verticalPadding + std::max(metrics.height(), crossSize) + verticalPadding;
    // Rounded up, since losing even a fraction of the width would elide the label.
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

void FilterChipButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame(rect());
    paintFieldFrame(painter, frame, frame.height() / 2, *this);
    if (isDown()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The pressed look is a thin tint over the frame, painted before the dot, label and cross
        // so that it lies beneath them.
        QColor shade = FilterBarPalette::title().resolve(*this);
        shade.setAlphaF(0.08f);
        painter.setBrush(shade);
        painter.drawRoundedRect(frame, frame.height() / 2, frame.height() / 2);
    }

    const QFontMetricsF metrics(font());
    const qreal middle = frame.center().y();
    qreal x = horizontalPadding;
    if (dotColor) {
        Swatch::paint(painter, QRectF(x, middle - dotSize / 2, dotSize, dotSize), *dotColor, false, palette());
        x += dotSize + spacing;
    }
    // What the label has room for; the layout may give a chip less than it asks for.
    const qreal labelRoom = std::max<qreal>(0, width() - x - spacing - crossSize - horizontalPadding);
    // In a chip 60 wide without a dot the room is 60 - 8 - 5 - 8 - 8 = 31, so a label 40 wide is
    // shortened.
    const QString shown = metrics.elidedText(labelText, Qt::ElideRight, labelRoom);
    painter.setFont(font());
    painter.setPen(FilterBarPalette::title().resolve(*this));
    // drawText places text by its baseline: with middle 10, height 14 and ascent 11 it lands at 10
    // - 7 + 11 = 14.
    const qreal baseline = middle - metrics.height() / 2 + metrics.ascent();
    painter.drawText(QPointF(x, std::round(baseline)), shown);
    // Advances by the text as shown, so the cross follows a shortened label directly.
    x += metrics.horizontalAdvance(shown) + spacing;
    Symbols::paint(painter, QRectF(x, middle - crossSize / 2, crossSize, crossSize), u"xmark"_s,
        FilterBarPalette::muted().resolve(*this));
}

} // namespace plenko
