/*
 * Paints one number and sizes itself to it. Measuring and painting both go through TabularDigits
 * with the same text and font, so the width asked for matches what is drawn.
 */
#include "board/widgets/CountLabel.h"

#include "widgets/TabularDigits.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace plenko {

CountLabel::CountLabel(PlatformColor colour, const QFont& font, QWidget* parent)
    : QWidget(parent)
    , tint(colour)
{
    setFont(font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QString::number(number));
}

void CountLabel::setValue(qsizetype value)
{
    if (number == value)
        return;
    number = value;
    setAccessibleName(QString::number(number));
    // More digits need more room, so the layout has to ask for the size again.
    updateGeometry();
    update();
}

QSize CountLabel::sizeHint() const
{
    // Rounded up: 20.3 asks for 21, where 20 would be too narrow.
    return QSize(static_cast<int>(std::ceil(TabularDigits::width(QString::number(number), font()))),
        static_cast<int>(std::ceil(QFontMetricsF(font()).height())));
}

void CountLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(platformColor(tint, *this));
    TabularDigits::paint(painter, QRectF(rect()), Qt::AlignRight, QString::number(number), font());
}

} // namespace plenko
