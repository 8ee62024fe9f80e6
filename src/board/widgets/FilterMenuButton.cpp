/*
 * Paints the Filter button by hand and sizes it to match, with a count badge that takes room only
 * while the count is above zero. setBadgeCount() is the one input that changes the face: it
 * triggers a new layout and a repaint, and sizeHint() and paintEvent() both take the badge's
 * measures from badgeSize(). The parts run from left to right as symbol, title, badge, and both
 * methods have to add them up alike.
 */
#include "board/widgets/FilterMenuButton.h"

#include "board/widgets/FilterBarPalette.h"
#include "widgets/FaceShapes.h"
#include "widgets/Symbols.h"
#include "widgets/TabularDigits.h"
#include "widgets/ViewFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// A change to one of these lengths reaches both the hint and the painting, which keeps the
// contents inside the frame.
constexpr qreal horizontalPadding = 10;
constexpr qreal verticalPadding = 5;
constexpr qreal spacing = 6;
constexpr qreal symbolSize = 11;
constexpr qreal badgeHorizontalPadding = 5;
constexpr qreal badgeVerticalPadding = 1;
constexpr qreal radius = 7;

QFont titleFont()
{
    return viewFont(12.5);
}

QFont badgeFont()
{
    return viewFont(10.5, QFont::DemiBold);
}

QString titleText()
{
    return FilterMenuButton::tr("Filter");
}

} // namespace

FilterMenuButton::FilterMenuButton(QWidget* parent)
    : QToolButton(parent)
{
    // With an instant popup a press opens the menu at once, with no separate arrow part and no
    // click action of its own.
    setPopupMode(QToolButton::InstantPopup);
    setText(titleText());
    setFont(titleFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FilterMenuButton::setBadgeCount(int badge)
{
    // Setting the same count again is free. A new one may change the width even when the badge
    // stays visible, as from 9 to 10, so the layout is asked as well as the repaint.
    if (count == badge)
        return;
    count = badge;
    updateGeometry();
    update();
}

QSizeF FilterMenuButton::badgeSize() const
{
    // Measured with the badge's own font, not the widget's, and with the tabular digit width that
    // the painting uses too.
    const QFontMetricsF metrics(badgeFont());
    return QSizeF(
        badgeHorizontalPadding + TabularDigits::width(QString::number(count), badgeFont()) + badgeHorizontalPadding,
        badgeVerticalPadding + metrics.height() + badgeVerticalPadding);
}

QSize FilterMenuButton::sizeHint() const
{
    const QFontMetricsF metrics(titleFont());
    // A title 30 wide gives 10 + 11 + 6 + 30 + 10 = 67. A badge 17 wide adds 6 + 17 and makes it
    // 90.
    qreal width = horizontalPadding + symbolSize + spacing + metrics.horizontalAdvance(titleText()) + horizontalPadding;
    qreal content = std::max(metrics.height(), symbolSize);
    if (count > 0) {
        width += spacing + badgeSize().width();
        // The badge may be taller than the title line, so the tallest part decides the height
        // before the padding is added.
        content = std::max(content, badgeSize().height());
    }
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(content + 2 * verticalPadding)));
}

void FilterMenuButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame(rect());
    fillOutlined(painter, frame, radius, FilterBarPalette::fieldFill().resolve(*this),
        FilterBarPalette::fieldBorder().resolve(*this));
    const qreal middle = frame.center().y();

    qreal x = horizontalPadding;
    Symbols::paint(painter, QRectF(x, middle - symbolSize / 2, symbolSize, symbolSize), u"line.3.horizontal.decrease"_s,
        FilterBarPalette::menuSymbol().resolve(*this));
    x += symbolSize + spacing;

    const QFont title = titleFont();
    const QFontMetricsF metrics(title);
    painter.setFont(title);
    painter.setPen(FilterBarPalette::title().resolve(*this));
    // drawText() takes the baseline, not the top: with the middle at 13, a line height of 16 and
    // an ascent of 12 it lies at 13 - 8 + 12 = 17. Rounding keeps it on a whole coordinate.
    painter.drawText(QPointF(x, std::round(middle - metrics.height() / 2 + metrics.ascent())), titleText());
    x += metrics.horizontalAdvance(titleText()) + spacing;

    // Zero and negative counts both end here, under the same condition by which sizeHint() leaves
    // out the badge.
    if (count <= 0)
        return;
    const QSizeF badge = badgeSize();
    const QRectF capsule(x, middle - badge.height() / 2, badge.width(), badge.height());
    painter.setRenderHint(QPainter::Antialiasing);
    // The capsule is filled without an outline; the pen has to be set again afterwards for the
    // number.
    painter.setPen(Qt::NoPen);
    painter.setBrush(FilterBarPalette::badgeFill().resolve(*this));
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.setPen(FilterBarPalette::badgeNumber().resolve(*this));
    TabularDigits::paint(painter, capsule, Qt::AlignHCenter, QString::number(count), badgeFont());
}

} // namespace plenko
