#pragma once

#include "widgets/Appearance.h"

#include <QColor>
#include <QString>

class QPalette;
class QWidget;

namespace plenko {

// A fixed colour of the views as a pair of colour texts, one for each appearance. It keeps no resolved
// colour: it is resolved from the palette each time it is drawn, so that a change of appearance
// recolours every view at its next paint.
struct AdaptiveColor {
    QString dark;
    QString light;

    bool operator==(const AdaptiveColor&) const = default;

    // The text of the appearance read as a colour; the palette's label (window text) colour when that
    // text is not a colour text.
    QColor resolve(const QPalette& palette) const;
    QColor resolve(const QWidget& widget) const;
};

} // namespace plenko
