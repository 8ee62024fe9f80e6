/*
 * Maps a colour role to a concrete colour for a given palette. Most roles hold a light and a dark
 * variant, chosen by the appearance read from that palette; the widget overload just passes the
 * widget's current palette on. Nothing is kept, so a caller has to ask again after a palette
 * change.
 */
#include "widgets/PlatformColors.h"

#include <QPalette>
#include <QWidget>

namespace plenko {

namespace {

QColor byAppearance(const QPalette& palette, QColor light, QColor dark)
{
    return appearanceOf(palette) == Appearance::dark ? dark : light;
}

} // namespace

QColor platformColor(PlatformColor color, const QPalette& palette)
{
    switch (color) {
    case PlatformColor::secondaryText:
        // Translucent, so that it reads the same on a column, a card or the window.
        return byAppearance(palette, QColor(0, 0, 0, 128), QColor(255, 255, 255, 140));
    case PlatformColor::tertiaryText:
        return byAppearance(palette, QColor(0, 0, 0, 66), QColor(255, 255, 255, 64));
    case PlatformColor::quaternaryFill:
        return byAppearance(palette, QColor(116, 116, 128, 20), QColor(118, 118, 128, 46));
    case PlatformColor::separator:
        return byAppearance(palette, QColor(0, 0, 0, 26), QColor(255, 255, 255, 26));
    // Taken straight from the palette, so it needs no light and dark pair.
    case PlatformColor::accent:
        return palette.color(QPalette::Highlight);
    case PlatformColor::orange:
        return byAppearance(palette, QColor(0xFF, 0x95, 0x00), QColor(0xFF, 0x9F, 0x0A));
    case PlatformColor::red:
        return byAppearance(palette, QColor(0xFF, 0x3B, 0x30), QColor(0xFF, 0x45, 0x3A));
    // Green leaves the switch for the final return, which also gives a value outside the enum a
    // colour.
    case PlatformColor::green:
        break;
    }
    return byAppearance(palette, QColor(0x28, 0xCD, 0x41), QColor(0x32, 0xD7, 0x4B));
}

QColor platformColor(PlatformColor color, const QWidget& widget)
{
    return platformColor(color, widget.palette());
}

} // namespace plenko
