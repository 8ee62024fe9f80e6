/*
 * Turns a card's deadline into a finished look, then measures and paints that look. Text, symbol
 * and colour are settled once, from one moment and zone, so the drawing steps need neither the
 * card nor the clock. Measuring and painting each derive the symbol's side and the gap from the
 * font they are given, so both must get the same font for the badge to fill the space measured for
 * it.
 */
#include "widgets/DeadlineBadgePainter.h"

#include "storage/Card.h"
#include "widgets/DeadlineText.h"
#include "widgets/Symbols.h"
#include "widgets/TextStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal spacing = 4;

// The symbol stands a little taller than the digits, as a symbol set in the text's font would.
qreal symbolSide(const QFont& font)
{
    return std::round(QFontMetricsF(font).height() * 0.85);
}

} // namespace

std::optional<DeadlineBadgeLook> DeadlineBadgeLook::of(
    const Card& card, const QDateTime& now, const QTimeZone& zone, const QLocale& locale)
{
    if (!card.deadline)
        return std::nullopt;
    const QDateTime deadline = card.deadline->toDateTime();
    DeadlineBadgeLook look;
    look.text = deadlineText(deadline, now, zone);
    look.helpText = deadlineHelpText(deadline, zone, locale);
    // Wording and urgency use the same `now` and `zone`, so they agree. A complete card falls
    // under none yet keeps its text: "Overdue by 3 days" then stands without a symbol, in the
    // default secondary colour.
    switch (deadlineUrgency(card, now, zone)) {
    case DeadlineUrgency::none:
        break;
    case DeadlineUrgency::upcoming:
        look.symbol = u"calendar"_s;
        break;
    case DeadlineUrgency::soon:
        look.symbol = u"clock.badge.exclamationmark"_s;
        look.colour = PlatformColor::orange;
        break;
    case DeadlineUrgency::overdue:
        look.symbol = u"exclamationmark.triangle.fill"_s;
        look.colour = PlatformColor::red;
        break;
    }
    return look;
}

QFont DeadlineBadgePainter::font()
{
    return textStyleFont(TextStyle::caption);
}

QSizeF DeadlineBadgePainter::size(const DeadlineBadgeLook& look, const QFont& font)
{
    const QFontMetricsF metrics(font);
    qreal width = metrics.horizontalAdvance(look.text);
    if (!look.symbol.isEmpty())
        width += symbolSide(font) + spacing;
    // Rounded up, so that a fractional advance is not cut off at the right edge.
    return QSizeF(std::ceil(width), std::ceil(std::max(metrics.height(), symbolSide(font))));
}

void DeadlineBadgePainter::paint(
    QPainter& painter, QPointF origin, const DeadlineBadgeLook& look, const QFont& font, const QPalette& palette)
{
    const QFontMetricsF metrics(font);
    const QColor colour = platformColor(look.colour, palette);
    qreal x = origin.x();
    if (!look.symbol.isEmpty()) {
        const qreal side = symbolSide(font);
        // Centred on the text's line, from its ascent to its descent.
        const qreal middle = origin.y() - (metrics.ascent() - metrics.descent()) / 2;
        // With the baseline at 20, an ascent of 12 and a descent of 4, the line spans 8 to 24 and
        // the symbol is centred on 16.
        Symbols::paint(painter, QRectF(x, middle - side / 2, side, side), look.symbol, colour);
        x += side + spacing;
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(x, origin.y()), look.text);
    painter.restore();
}

} // namespace plenko
