#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdlib>

namespace plenko::test {

// Whether some pixel of the image (within area, when given) has the colour, each channel within
// tolerance: antialiased edges and translucent colours never hit a value exactly.
inline bool hasColour(const QImage& image, const QColor& colour, int tolerance = 12, QRect area = {})
{
    const QRect within = area.isNull() ? image.rect() : area.intersected(image.rect());
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) <= tolerance
                && std::abs(pixel.green() - colour.green()) <= tolerance
                && std::abs(pixel.blue() - colour.blue()) <= tolerance)
                return true;
        }
    }
    return false;
}

} // namespace plenko::test
