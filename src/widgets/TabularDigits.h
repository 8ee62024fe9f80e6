#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QStringView>

class QPainter;

namespace plenko {

// Text whose digits stand in cells of equal width (tabular figures), so that a count or a running
// clock keeps its width as the digits change. Other characters keep their own width.
class TabularDigits {
public:
    TabularDigits() = delete;

    static qreal width(QStringView text, const QFont& font);
    // Draws text with its baseline starting at origin, in the painter's pen.
    static void paint(QPainter& painter, QPointF origin, QStringView text, const QFont& font);
    // Draws text aligned in rect (horizontally left, right or centred; vertically centred).
    static void paint(
        QPainter& painter, const QRectF& rect, Qt::Alignment alignment, QStringView text, const QFont& font);
};

} // namespace plenko
