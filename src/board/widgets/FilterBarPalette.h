#pragma once

#include "widgets/AdaptiveColor.h"

namespace plenko {

// The fixed colours of the filter bar, each a dark and a light colour text.
struct FilterBarPalette {
    FilterBarPalette() = delete;

    static AdaptiveColor background(); // the whole bar
    static AdaptiveColor fieldFill(); // search field, Filter button, chips
    static AdaptiveColor fieldBorder();
    static AdaptiveColor muted(); // magnifying glass, clear-search symbol, chip cross
    static AdaptiveColor menuSymbol(); // the Filter button's symbol
    static AdaptiveColor title(); // "Filter", chip labels
    static AdaptiveColor badgeNumber();
    static AdaptiveColor badgeFill();
    static AdaptiveColor addFolderText();
    static AdaptiveColor addFolderFill();
};

} // namespace plenko
