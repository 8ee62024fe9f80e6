#pragma once

#include "widgets/Appearance.h"

#include <QColor>

class QPalette;
class QWidget;

namespace plenko {

// The desktop colours the views share, each resolved for the palette it is drawn with.
enum class PlatformColor {
    secondaryText, // dimmed text and symbols ("secondary style")
    tertiaryText, // fainter still: empty-list texts, "unused" marks
    quaternaryFill, // the faint fill behind small controls
    separator, // hairlines and outlines
    accent, // the palette's highlight, so that it follows the desktop's accent when the system look is used
    orange,
    red,
    green,
};

QColor platformColor(PlatformColor color, const QPalette& palette);
QColor platformColor(PlatformColor color, const QWidget& widget);

} // namespace plenko
