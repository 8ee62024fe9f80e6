#pragma once

#include "widgets/PlatformColors.h"

#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTimeZone>

#include <optional>

class QPainter;
class QPalette;

namespace plenko {

struct Card;

// What a card's deadline badge shows at one moment: an urgency symbol (none when the deadline is far or
// the card complete), the deadline text, one colour for both, and the long date as help text.
struct DeadlineBadgeLook {
    QString symbol; // empty: no symbol
    QString text;
    PlatformColor colour = PlatformColor::secondaryText;
    QString helpText;

    bool operator==(const DeadlineBadgeLook&) const = default;

    // Nothing for a card without a deadline.
    static std::optional<DeadlineBadgeLook> of(
        const Card& card, const QDateTime& now, const QTimeZone& zone, const QLocale& locale = QLocale());
};

// Draws a deadline badge: the symbol and the text side by side, centred on one line, in the caption
// font. Used by the badge widget and by the rows of the due-soon list.
class DeadlineBadgePainter {
public:
    DeadlineBadgePainter() = delete;

    static QFont font();
    static QSizeF size(const DeadlineBadgeLook& look, const QFont& font);
    // The badge with its text's baseline at origin's height, starting at origin's x.
    static void paint(
        QPainter& painter, QPointF origin, const DeadlineBadgeLook& look, const QFont& font, const QPalette& palette);
};

} // namespace plenko
