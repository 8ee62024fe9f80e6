/*
 * Paints an image in the middle of the widget, reduced to fit with its proportions kept, and
 * paints nothing while the image is null.
 */
#include "card_detail/widgets/PicturePreview.h"

#include <QPainter>

namespace plenko {

PicturePreview::PicturePreview(QWidget* parent)
    : QWidget(parent)
{
}

void PicturePreview::setPicture(QImage picture)
{
    image = std::move(picture);
    update();
}

void PicturePreview::paintEvent(QPaintEvent*)
{
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF natural = image.deviceIndependentSize();
    QSizeF fitted = natural;
    // An image of 1000 by 500 in a widget of 520 by 420 becomes 520 by 260 and starts 80 from the
    // top.
    if (natural.width() > width() || natural.height() > height())
        fitted = natural.scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, image);
}

} // namespace plenko
