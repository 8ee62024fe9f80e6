/*
 * Copies a base font, by default the application's, and sets its size, weight and letter spacing,
 * leaving other attributes alone.
 */
#include "widgets/ViewFont.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace plenko {

QFont viewFont(qreal points, QFont::Weight weight, qreal kerning)
{
    return viewFont(QGuiApplication::font(), points, weight, kerning);
}

QFont viewFont(const QFont& base, qreal points, QFont::Weight weight, qreal kerning)
{
    QFont font = base;
    // Qt wants a pixel size above zero: 0.3 rounds to 0 and is raised to 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points))));
    font.setWeight(weight);
    if (kerning != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, kerning);
    return font;
}

} // namespace plenko
