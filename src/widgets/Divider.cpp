/*
 * Fills a strip of fixed height, looking up its colour at each paint.
 */
#include "widgets/Divider.h"

#include "widgets/PlatformColors.h"

#include <QPainter>

namespace plenko {

Divider::Divider(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Filling the contents rectangle lets left and right margins inset the line.
    painter.fillRect(contentsRect(), platformColor(PlatformColor::separator, *this));
}

} // namespace plenko
