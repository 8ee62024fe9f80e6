#include "widgets/Appearance.h"

#include <QPalette>
#include <QWidget>

namespace plenko {

Appearance appearanceOf(const QPalette& palette)
{
    // Equal lightness (a palette that tells nothing) counts as light.
    return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF()
        ? Appearance::dark
        : Appearance::light;
}

Appearance appearanceOf(const QWidget& widget)
{
    return appearanceOf(widget.palette());
}

} // namespace plenko
