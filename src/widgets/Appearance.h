#pragma once

class QPalette;
class QWidget;

namespace plenko {

// Light or dark, as the views draw. The application's own palettes (and the desktop's, when it follows
// the system) are the only source: a palette whose window is darker than its text is the dark one.
enum class Appearance { light, dark };

Appearance appearanceOf(const QPalette& palette);
Appearance appearanceOf(const QWidget& widget);

} // namespace plenko
