/*
 * Paints a small round lamp whose shape and accent follow a status fixed at construction. The
 * accent is resolved in each paint, so it follows the widget's current palette.
 */
#include "board/widgets/StatusLamp.h"

#include "widgets/StatusPalette.h"

#include <QPainter>

namespace plenko {

StatusLamp::StatusLamp(CardStatus status, QWidget* parent)
    : QWidget(parent)
    , shown(status)
{
    // Every status takes the halo's size, so lamps with and without a halo line up.
    setFixedSize(haloSize, haloSize);
    setToolTip(title(status));
}

void StatusLamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = StatusPalette::accent(shown).resolve(*this);
    const QPointF centre = QRectF(rect()).center();
    painter.setPen(Qt::NoPen);
    if (shown == CardStatus::inProgress) {
        QColor halo = accent;
        halo.setAlphaF(0.22f);
        painter.setBrush(halo);
        painter.drawEllipse(centre, haloSize / 2.0, haloSize / 2.0);
    }
    if (shown == CardStatus::notStarted) {
        // A 2-point ring drawn inside the lamp's edge.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(accent, 2));
        // Radius 3 with a 2 wide pen covers 2 to 4, so the ring's outer edge matches the dot's
        // radius of 4.
        painter.drawEllipse(centre, lampSize / 2.0 - 1, lampSize / 2.0 - 1);
        return;
    }
    painter.setBrush(accent);
    painter.drawEllipse(centre, lampSize / 2.0, lampSize / 2.0);
}

} // namespace plenko
