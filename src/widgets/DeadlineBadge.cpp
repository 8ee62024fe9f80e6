/*
 * Paints a card's deadline as a small badge with a tooltip. Only the card is stored: sizing,
 * painting and the tooltip each call look(), which works out the wording from the card and the
 * present time and zone.
 */
#include "widgets/DeadlineBadge.h"

#include "widgets/PlainToolTip.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>

#include <cmath>

namespace plenko {

DeadlineBadge::DeadlineBadge(QWidget* parent)
    : DeadlineBadge(
        systemNow, [] { return QTimeZone::systemTimeZone(); }, parent)
{
}

DeadlineBadge::DeadlineBadge(Clock clockSource, TimeZoneSource zoneSource, QWidget* parent)
    : QWidget(parent)
    , clock(std::move(clockSource))
    , zone(std::move(zoneSource))
{
    setObjectName(QStringLiteral("deadlineBadge"));
    setFont(DeadlineBadgePainter::font());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DeadlineBadge::setCard(std::optional<Card> card)
{
    if (shown == card)
        return;
    shown = std::move(card);
    // The size policy is fixed, so the layout must ask for the size hint again before another
    // card's badge gets its own width.
    updateGeometry();
    update();
}

std::optional<DeadlineBadgeLook> DeadlineBadge::look() const
{
    if (!shown)
        return std::nullopt;
    return DeadlineBadgeLook::of(*shown, clock(), zone());
}

QSize DeadlineBadge::sizeHint() const
{
    const auto current = look();
    if (!current)
        return QSize(0, 0);
    return DeadlineBadgePainter::size(*current, font()).toSize();
}

bool DeadlineBadge::event(QEvent* event)
{
    // The text is made at the moment of hovering, and is empty when there is no badge. Returning
    // true ends the event here, before QWidget's own tooltip handling.
    if (event->type() == QEvent::ToolTip) {
        const auto current = look();
        showPlainToolTip(*static_cast<QHelpEvent*>(event), current ? current->helpText : QString(), this);
        return true;
    }
    return QWidget::event(event);
}

void DeadlineBadge::paintEvent(QPaintEvent*)
{
    const auto current = look();
    if (!current)
        return;
    QPainter painter(this);
    // For a height of 20, a text height of 16 and an ascent of 12.4, the baseline is 2 + 12.4 =
    // 14.4, rounded to the whole coordinate 14.
    const QFontMetricsF metrics(font());
    // Centred on the widget's height.
    const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    DeadlineBadgePainter::paint(painter, QPointF(0, std::round(baseline)), *current, font(), palette());
}

} // namespace plenko
