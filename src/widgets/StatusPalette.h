#pragma once

#include "storage/CardStatus.h"
#include "widgets/AdaptiveColor.h"

#include <QColor>
#include <QString>

#include <optional>

namespace plenko {

// How every board view colours a card status: four adaptive colours per status, and the builder of
// the views' other fixed colours. Pure functions; nothing is cached.
class StatusPalette {
public:
    StatusPalette() = delete;

    static AdaptiveColor dynamicColor(QString dark, QString light);
    // "#RRGGBB" or "RRGGBB", either letter case, as an opaque sRGB colour. Nothing is trimmed.
    static std::optional<QColor> parseHex(const QString& text);

    // The status's signal colour: lamp, insertion bar, hint outline, card stripe.
    static AdaptiveColor accent(CardStatus status);
    // The column's background.
    static AdaptiveColor ground(CardStatus status);
    // A surface above the ground: the count badge.
    static AdaptiveColor raised(CardStatus status);
    // Text on the raised surface.
    static AdaptiveColor ink(CardStatus status);
};

} // namespace plenko
