/*
 * Measures and paints one string through the same digit helper and font, so the width it asks for
 * matches what it draws.
 */
#include "widgets/DigitsLabel.h"

#include "widgets/TabularDigits.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace plenko {

DigitsLabel::DigitsLabel(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DigitsLabel::setText(const QString& text)
{
    if (shown == text)
        return;
    shown = text;
    // The size policy is fixed to the hint, so without this the layout would keep the old text's
    // width.
    updateGeometry();
    update();
}

QSize DigitsLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(TabularDigits::width(shown, font()))), int(std::ceil(metrics.height())));
}

void DigitsLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(platformColor(PlatformColor::secondaryText, *this));
    TabularDigits::paint(painter, QRectF(rect()), Qt::AlignRight, shown, font());
}

} // namespace plenko
