#pragma once

#include <QRectF>
#include <QString>

class QPainter;
class QPalette;

namespace plenko {

// Stand-in until the shared swatch lands: the dot of a project or tag colour.
struct Swatch {
    static void paint(
        QPainter& painter, const QRectF& rect, const QString& hex, bool bordered, const QPalette& palette);
};

} // namespace plenko
