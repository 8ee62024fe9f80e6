#pragma once

#include "board/widgets/CardFaceLayout.h"
#include "board/widgets/CardFaceValues.h"

#include <QPointF>
#include <QRect>
#include <QString>

#include <optional>

class QPainter;
class QPalette;

namespace plenko {

// One card of the board, painted from its values: the title with its priority badge, the path line,
// the running strip, the deadline and tag chips, the checklist progress and the repair chip, on the
// card's ground with its status stripe, border, shadow and selection ring. A column's delegate sizes,
// paints and hit-tests its cells with it; it holds no state, the pointer's included.
class CardFaceView {
public:
    // What the pointer does over the face being painted, and whether a timer toggle is given.
    struct State {
        bool hovering = false;
        // The element a press went down on and the pointer is still over; buttons are drawn pressed.
        std::optional<CardFaceElement> pressed;
        bool hasTimerToggle = true;

        bool operator==(const State&) const = default;
    };

    // What lies under a point, where it lies and the help text it shows (plain text; empty for none).
    struct Hit {
        CardFaceElement element = CardFaceElement::none;
        QRectF area;
        QString help;
        qsizetype tag = -1; // for a tag chip, its position in the values' tags

        bool operator==(const Hit&) const = default;
    };

    // The cell's height at a width; the pointer does not change it (see layoutCardFace).
    static int height(
        const CardFaceValues& values, int width, const CardFaceContext& context, bool hasTimerToggle = true);
    static void paint(QPainter& painter, const QRect& rect, const CardFaceValues& values, const State& state,
        const QPalette& palette, const CardFaceContext& context);
    // The point is in the same coordinates as rect.
    static Hit hitTest(const CardFaceValues& values, const QRect& rect, QPointF point, const State& state,
        const CardFaceContext& context);
    // True for the elements that start or stop the card's timer.
    static bool isTimerToggle(CardFaceElement element);
};

} // namespace plenko
