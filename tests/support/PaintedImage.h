#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <cstdlib>
#include <functional>

// Painting into an image and reading it back, for the painted views' tests.
namespace plenko::test {

inline QImage paintedImage(QSize size, const std::function<void(QPainter&)>& paint, QColor ground = Qt::transparent)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(ground);
    QPainter painter(&image);
    paint(painter);
    return image;
}

// Equal colours, give or take rounding in the blend.
inline bool sameColour(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// How many pixels within area have the colour.
inline int pixelsOf(const QImage& image, const QColor& colour, QRect area = {}, int tolerance = 3)
{
    if (area.isNull())
        area = image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += sameColour(image.pixelColor(x, y), colour, tolerance) ? 1 : 0;
    }
    return count;
}

// The smallest rectangle holding every pixel that differs from the ground.
inline QRect inkBounds(const QImage& image, QColor ground = Qt::transparent)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!sameColour(image.pixelColor(x, y), ground, 0))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace plenko::test
