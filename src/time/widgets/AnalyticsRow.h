#pragma once

#include "widgets/PlatformColors.h"

#include <QString>

#include <optional>

namespace plenko {

// One row of a list on the analytics page: an optional colour dot, a name from data, an optional
// caption after it, and a figure at the trailing edge.
struct AnalyticsRow {
    std::optional<QString> dotHex; // a stored colour text; drawn as a swatch draws it
    QString name;
    std::optional<QString> caption;
    QString figure;
    PlatformColor figureColour = PlatformColor::secondaryText;

    bool operator==(const AnalyticsRow&) const = default;
};

} // namespace plenko
