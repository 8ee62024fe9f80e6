#pragma once

#include "storage/CardStatus.h"

#include <QRect>
#include <QString>

class QFont;
class QPainter;
class QPalette;

namespace plenko {

// The places of a column that take drops, drawn in its card list: the thin insertion bar before,
// between and after the cards, and the hint that stands in an empty column. Both show the status's
// accent only while a drag that the board takes is over them.
class DropTarget {
public:
    DropTarget() = delete;

    // The bar and its padding above and below.
    static constexpr int barHeight = 3;
    static constexpr int padding = 6;
    static constexpr int height = barHeight + 2 * padding;

    // Paints the target whose receiving area is rect.
    static void paint(QPainter& painter, const QRect& rect, CardStatus status, bool targeted, const QPalette& palette);
};

class EmptyColumnHint {
public:
    EmptyColumnHint() = delete;

    static constexpr int padding = 24;

    static QString text(CardStatus status);
    static QFont font(const QFont& base);
    static int height(CardStatus status, int width, const QFont& base);
    static void paint(QPainter& painter, const QRect& rect, CardStatus status, bool targeted, const QPalette& palette,
        const QFont& base);
};

} // namespace plenko
