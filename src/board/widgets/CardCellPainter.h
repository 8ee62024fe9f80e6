#pragma once

#include "board/widgets/CardFaceValues.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QPalette;
class QFont;

namespace plenko {

// Draws the face of one card in its cell of a column. The column's delegate asks it for the height of
// a card at a width, has it paint, and asks what lies under the pointer; what it keeps of its own only
// saves work.
class CardCellPainter {
public:
    // What the pointer is doing over the cell being painted.
    struct Pointer {
        bool hovering = false;
        bool pressed = false;
        // Within the cell's rectangle; meaningful while hovering.
        QPoint position;
    };
    // What lies under a point of the cell.
    enum class Hit { card, timerToggle };

    virtual ~CardCellPainter();

    virtual int height(const CardFaceValues& face, int width, const QFont& font) const = 0;
    // A guess at height() that reads no text, for the cards out of view of a long list; none when there
    // is nothing cheaper than measuring.
    virtual std::optional<int> estimatedHeight(const CardFaceValues& face, int width, const QFont& font) const;
    virtual void paint(QPainter& painter, const QRect& rect, const CardFaceValues& face, const Pointer& pointer,
        const QPalette& palette, const QFont& font) const = 0;
    // A press at point (relative to the cell) lands on the card or on its timer control.
    virtual Hit hit(const CardFaceValues& face, const QRect& rect, QPoint point, const QFont& font) const;
    // The help text at point; empty for none.
    virtual QString helpText(const CardFaceValues& face, const QRect& rect, QPoint point, const QFont& font) const;
    // The part of the cell that a tick of the running clock changes; the whole cell unless said otherwise.
    virtual QRect clockArea(const CardFaceValues& face, const QRect& rect, const QFont& font) const;
};

// The painter the board's columns use.
std::shared_ptr<const CardCellPainter> makeCardCellPainter();

} // namespace plenko
