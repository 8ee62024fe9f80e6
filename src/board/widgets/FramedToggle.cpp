/*
 * Draws a checkable, framed button with a single symbol whose size is fixed at construction. The
 * base class keeps the checked and pressed states, and paintEvent() turns them into a shade over
 * the frame and a colour for the symbol.
 */
#include "board/widgets/FramedToggle.h"

#include "board/widgets/FilterBarPalette.h"
#include "widgets/FaceShapes.h"
#include "widgets/Symbols.h"

#include <QPainter>

#include <cmath>

namespace plenko {

namespace {

constexpr qreal horizontalPadding = 8;
constexpr qreal verticalPadding = 7;
constexpr qreal radius = 7;

} // namespace

FramedToggle::FramedToggle(QString symbol, qreal symbolSize, QWidget* parent)
    : QAbstractButton(parent)
    , symbolName(std::move(symbol))
    , side(symbolSize)
{
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize FramedToggle::sizeHint() const
{
    // A symbol of 12 gives 16 + 12 = 28 across and 14 + 12 = 26 down. The state plays no part, so
    // toggling never moves the neighbours.
    return QSize(static_cast<int>(std::ceil(2 * horizontalPadding + side)),
        static_cast<int>(std::ceil(2 * verticalPadding + side)));
}

void FramedToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF face(rect());
    fillOutlined(painter, face, radius, FilterBarPalette::fieldFill().resolve(*this),
        FilterBarPalette::fieldBorder().resolve(*this));
    const QColor title = FilterBarPalette::title().resolve(*this);
    if (isChecked() || isDown()) {
        QColor shade = title;
        // Being checked wins over being pressed: a press on an unchecked button shades it lightly,
        // while a checked one keeps the stronger shade under the pointer.
        shade.setAlphaF(isChecked() ? 0.14f : 0.07f);
        fillRounded(painter, face, radius, shade);
    }
    const QColor ink = isChecked() ? title : FilterBarPalette::menuSymbol().resolve(*this);
    // Centred on the face, not placed by the paddings, so the symbol stays in the middle if the
    // button gets another size than its hint.
    Symbols::paint(painter, QRectF(face.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), symbolName, ink);
}

} // namespace plenko
