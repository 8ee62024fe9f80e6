#pragma once

#include <QFont>
#include <QRectF>

class QPainter;
class QPalette;

namespace plenko {

// The strip a card shows while its timer runs: the stop button and "Tracking · " with the running clock,
// across the card's width. The clock's digits stand in cells of equal width, so it keeps its width as
// it ticks.
class RunningSession {
public:
    RunningSession() = delete;

    static qreal height(const QFont& base);
    // Where the stop button lies in a strip drawn in rect.
    static QRectF stopButton(const QRectF& rect, const QFont& base);
    // A pressed stop button is drawn dimmed.
    static void paint(QPainter& painter, const QRectF& rect, double elapsed, bool stopPressed, const QPalette& palette,
        const QFont& base);
};

} // namespace plenko
