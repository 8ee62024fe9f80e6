/*
 * Draws the button by hand and works out its size from the same paddings, symbol size and font
 * metrics that painting uses, so a change to the horizontal layout in one has to be made in the
 * other.
 */
#include "board/widgets/AddFolderButton.h"

#include "board/widgets/FilterBarPalette.h"
#include "widgets/Symbols.h"
#include "widgets/ViewFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal horizontalPadding = 13;
constexpr qreal verticalPadding = 6;
constexpr qreal spacing = 5;
constexpr qreal symbolSize = 11;
constexpr qreal radius = 7;

} // namespace

AddFolderButton::AddFolderButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setText(tr("Add Folder"));
    setFont(viewFont(12.5, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize AddFolderButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The fixed parts add up to 42, so a text 63.2 wide gives 105.2, rounded up to 106 so that its
    // end is not cut off.
    const qreal width
        = horizontalPadding + symbolSize + spacing + metrics.horizontalAdvance(text()) + horizontalPadding;
    const qreal height = verticalPadding + std::max(metrics.height(), symbolSize) + verticalPadding;
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

void AddFolderButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(rect());
    QColor fill = FilterBarPalette::addFolderFill().resolve(*this);
    if (isDown())
        fill.setAlphaF(0.8f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(face, radius, radius);

    const QColor ink = FilterBarPalette::addFolderText().resolve(*this);
    const QFontMetricsF metrics(font());
    const qreal middle = face.center().y();
    Symbols::paint(painter, QRectF(horizontalPadding, middle - symbolSize / 2, symbolSize, symbolSize), u"plus"_s, ink);

    painter.setPen(ink);
    painter.setFont(font());
    // drawText takes the baseline, not the top. With a middle of 14, a text height of 15 and an
    // ascent of 12, that is 14 - 7.5 + 12 = 18.5, rounded to 19 to sit on a whole coordinate.
    painter.drawText(
        QPointF(horizontalPadding + symbolSize + spacing, std::round(middle - metrics.height() / 2 + metrics.ascent())),
        text());
}

} // namespace plenko
