#pragma once

#include <QFont>

namespace plenko {

// The desktop's UI font at a size given in points, which are pixels at scale 1. Fractional sizes are
// rounded to whole pixels; kerning adds that many points between letters.
QFont viewFont(qreal points, QFont::Weight weight = QFont::Normal, qreal kerning = 0);
// The same over another base font (a widget's own, say).
QFont viewFont(const QFont& base, qreal points, QFont::Weight weight = QFont::Normal, qreal kerning = 0);

} // namespace plenko
