#pragma once

#include "board/widgets/CardCellPainter.h"
#include "board/widgets/CardFaceLayout.h"
#include "board/widgets/CardFaceView.h"

#include <QDate>
#include <QFont>
#include <QHash>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace plenko {

// The board's cards drawn as their full faces (CardFaceView). A board always gives a timer toggle, so
// the play button shows under the pointer and the stop button while the card's timer runs; both count
// as the timer control. The face reads the current time each time it is drawn or measured, in the zone
// read with the day. Main thread only.
class CardFacePainter final : public CardCellPainter {
public:
    int height(const CardFaceValues& face, int width, const QFont& font) const override;
    std::optional<int> estimatedHeight(const CardFaceValues& face, int width, const QFont& font) const override;
    // The running strip.
    QRect clockArea(const CardFaceValues& face, const QRect& rect, const QFont& font) const override;
    void paint(QPainter& painter, const QRect& rect, const CardFaceValues& face, const Pointer& pointer,
        const QPalette& palette, const QFont& font) const override;
    // A press or a help request comes from a pointer over the card, so the play button counts as shown.
    Hit hit(const CardFaceValues& face, const QRect& rect, QPoint point, const QFont& font) const override;
    QString helpText(const CardFaceValues& face, const QRect& rect, QPoint point, const QFont& font) const override;

private:
    // A list view measures every row on each layout, and lays out again on every change of a row (the
    // running clock's included), so each card's height is kept until what it depends on changes.
    struct Measured {
        CardFaceValues face;
        int width = 0;
        QFont font;
        QDate day; // the deadline chip's text follows the date
        int height = 0;

        // Whether this height holds for those values.
        bool holds(const CardFaceValues& other, int otherWidth, const QFont& otherFont, QDate otherDay) const;
    };

    // The user's date and the system's zone, read once and kept until that date's midnight: reading the
    // zone costs more than measuring a face, and a list asks for the date of every card it measures.
    void readDay() const;
    QDate today() const;
    const QTimeZone& zone() const;
    // What lies at a point given relative to the cell.
    CardFaceView::Hit hitInCell(const CardFaceValues& face, const QRect& rect, QPoint point, const QFont& font) const;

    mutable QHash<QString, Measured> measured;
    mutable QTimeZone systemZone;
    mutable QDate day;
    mutable qint64 dayBegins = 0; // in milliseconds since 1970
    mutable qint64 dayEnds = 0;
    mutable std::optional<CardFaceMetrics> metrics;
};

} // namespace plenko
