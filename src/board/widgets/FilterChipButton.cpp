/*
 * Draws a removable filter chip and works out its own size from the label and the optional dot.
 * setFace() stores both and asks for a new layout and a repaint; sizeHint() and paintEvent() then
 * read the same stored values and lengths. The two have to add up the same parts in the same
 * order, or the label loses room.
 */
#include "board/widgets/FilterChipButton.h"

#include "board/widgets/FilterBarPalette.h"
#include "widgets/FaceShapes.h"
#include "widgets/Swatch.h"
#include "widgets/Symbols.h"
#include "widgets/ViewFont.h"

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
    // An unchanged face costs neither a layout nor a repaint. No colour and an empty colour text
    // count as different.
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
    // A label 40 wide gives 8 + 40 + 5 + 8 + 8 = 69, and a dot adds 7 + 5 for 81. Fractions round
    // up so that the label is not cut short.
    qreal width = horizontalPadding + textWidth(labelText, font()) + spacing + crossSize + horizontalPadding;
    if (dotColor)
        width += dotSize + spacing;
    const qreal height = verticalPadding + std::max(lineHeight(font()), crossSize) + verticalPadding;
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

void FilterChipButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame(rect());
    const qreal capsule = frame.height() / 2;
    fillOutlined(painter, frame, capsule, FilterBarPalette::fieldFill().resolve(*this),
        FilterBarPalette::fieldBorder().resolve(*this));
    // The shade is nearly clear and lies over the fill but under the dot, label and cross, which
    // keep their full colours.
    if (isDown()) {
        QColor shade = FilterBarPalette::title().resolve(*this);
        shade.setAlphaF(0.08f);
        fillRounded(painter, frame, capsule, shade);
    }

    const qreal middle = frame.center().y();
    qreal x = horizontalPadding;
    if (dotColor) {
        Swatch::paint(painter, QRectF(x, middle - dotSize / 2, dotSize, dotSize), *dotColor, dotSize, false, palette());
        x += dotSize + spacing;
    }
    // The cross keeps its place at the end; the label takes what is left, should the row give less.
    const qreal crossLeft = frame.right() - horizontalPadding - crossSize;
    // At the hinted width of 69 the cross starts at 53 and the label gets 53 - 5 - 8 = 40, just
    // its own width. The floor of 0 keeps a very narrow chip from asking for a negative width.
    drawTextLine(painter, QRectF(x, 0, std::max<qreal>(0, crossLeft - spacing - x), frame.height()), labelText, font(),
        FilterBarPalette::title().resolve(*this));
    Symbols::paint(painter, QRectF(crossLeft, middle - crossSize / 2, crossSize, crossSize), u"xmark"_s,
        FilterBarPalette::muted().resolve(*this));
}

} // namespace plenko
