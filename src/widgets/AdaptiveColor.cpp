/*
 * Chooses one of two colour texts by the palette's appearance and parses it anew on each call, for
 * a widget through its palette.
 */
#include "widgets/AdaptiveColor.h"

#include "widgets/StatusPalette.h"

#include <QPalette>
#include <QWidget>

namespace plenko {

QColor AdaptiveColor::resolve(const QPalette& palette) const
{
    const QString& text = appearanceOf(palette) == Appearance::dark ? dark : light;
    return StatusPalette::parseHex(text).value_or(palette.color(QPalette::WindowText));
}

QColor AdaptiveColor::resolve(const QWidget& widget) const
{
    return resolve(widget.palette());
}

} // namespace plenko
