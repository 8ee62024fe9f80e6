/*
 * Draws a card count centred in a capsule coloured by the column's status. A new count changes
 * both the wanted size and the picture, and the size and the painting use the same font and text,
 * so the digits fit the capsule.
 */
#include "board/widgets/CardCountBadge.h"

#include "widgets/StatusPalette.h"
#include "widgets/TabularDigits.h"
#include "widgets/ViewFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace plenko {

namespace {

constexpr int horizontalPadding = 7;
constexpr int verticalPadding = 1;

} // namespace

CardCountBadge::CardCountBadge(CardStatus status, QWidget* parent)
    : QWidget(parent)
    , status(status)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont CardCountBadge::digitsFont() const
{
    return viewFont(font(), 11.5, QFont::DemiBold);
}

QString CardCountBadge::text() const
{
    return QString::number(shown);
}

void CardCountBadge::setCount(qsizetype count)
{
    if (shown == count)
        return;
    shown = count;
    // The fixed size policy ties the badge to its size hint, so the layout has to ask again when
    // the number of digits changes.
    updateGeometry();
    update();
}

QSize CardCountBadge::sizeHint() const
{
    const QFont font = digitsFont();
    const int width = static_cast<int>(std::ceil(TabularDigits::width(text(), font))) + 2 * horizontalPadding;
    const int height = static_cast<int>(std::ceil(QFontMetricsF(font).height())) + 2 * verticalPadding;
    // Never narrower than high: text 5.2 wide and 20.3 high gives 20 by 23, widened to 23 by 23,
    // which the half-height radius draws as a circle.
    return QSize(std::max(width, height), height);
}

void CardCountBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(StatusPalette::raised(status).resolve(*this));
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.setPen(StatusPalette::ink(status).resolve(*this));
    TabularDigits::paint(painter, capsule, Qt::AlignCenter, text(), digitsFont());
}

} // namespace plenko
