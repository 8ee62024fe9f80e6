/*
 * Answers questions about card cells by handing each to CardFaceView or the face layout, with a
 * context that holds the font, the time and the zone. Measured heights are kept per card id
 * together with the values they came from, so a changed card is measured again without anyone
 * clearing its entry. Day and zone are refreshed together by readDay, which today and zone call
 * first, so the const methods here fill mutable state.
 */
#include "board/widgets/CardFacePainter.h"

#include "board/widgets/CardFaceView.h"

#include <QDateTime>

#include <cmath>

namespace plenko {

namespace {

CardFaceView::State underThePointer()
{
    CardFaceView::State state;
    state.hovering = true;
    return state;
}

} // namespace

CardFaceView::Hit CardFacePainter::hitInCell(
    const CardFaceValues& face, const QRect& rect, QPoint point, const QFont& font) const
{
    // The point is relative to the cell, so the cell is moved to the origin: for a cell at (0,
    // 300), the point (20, 15) is tested as it stands.
    return CardFaceView::hitTest(
        face, QRect(QPoint(0, 0), rect.size()), point, underThePointer(), CardFaceContext::current(font, zone()));
}

bool CardFacePainter::Measured::holds(
    const CardFaceValues& other, int otherWidth, const QFont& otherFont, QDate otherDay) const
{
    // Field by field: the running clock and the selection leave the height alone.
    return width == otherWidth && day == otherDay && face.card == other.card && face.tags == other.tags
        && face.project == other.project && face.progress == other.progress && face.resolution == other.resolution
        && face.isTimerRunning == other.isTimerRunning && font == otherFont;
}

int CardFacePainter::height(const CardFaceValues& face, int width, const QFont& font) const
{
    // A board holds thousands of cards, not millions: past this many entries, cards long gone are dropped.
    constexpr qsizetype keptAtMost = 100'000;
    const QDate date = today();
    const auto known = measured.constFind(face.card.id);
    // The day counts for cards without a deadline too, so every kept height lapses at midnight.
    if (known != measured.cend() && known->holds(face, width, font, date))
        return known->height;
    const int height = CardFaceView::height(face, width, CardFaceContext::forMeasuring(face, font, zone()));
    if (measured.size() >= keptAtMost)
        measured.clear();
    // Replaces the card's stale entry, so a card has one height at a time, for its latest width
    // and font.
    measured.insert(face.card.id, Measured {face, width, font, date, height});
    return height;
}

std::optional<int> CardFacePainter::estimatedHeight(const CardFaceValues& face, int width, const QFont& font) const
{
    if (!metrics || metrics->base != font)
        metrics.emplace(font);
    return static_cast<int>(std::ceil(estimatedCardFaceHeight(face, width, true, *metrics)));
}

QRect CardFacePainter::clockArea(const CardFaceValues& face, const QRect& rect, const QFont& font) const
{
    // Hovering may be false here, since it moves only the title row and the strip lies below that.
    const CardFaceLayout layout
        = layoutCardFace(face, rect.width(), false, true, CardFaceContext::forMeasuring(face, font, zone()));
    if (!layout.runningStrip)
        return rect;
    // Rounds outward to whole pixels, so a strip from 45.5 to 60.2 is covered from 45 to 61.
    return layout.runningStrip->translated(rect.topLeft()).toAlignedRect().intersected(rect);
}

void CardFacePainter::readDay() const
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Both bounds start at 0, so the first call always reads; a clock set back before the day's
    // start reads again too.
    if (now >= dayBegins && now < dayEnds)
        return;
    systemZone = QTimeZone::systemTimeZone();
    day = QDateTime::fromMSecsSinceEpoch(now, systemZone).date();
    dayBegins = day.startOfDay(systemZone).toMSecsSinceEpoch();
    // Asks the zone for the next day's start instead of adding 24 hours, as a day with a clock
    // change may last 23 or 25.
    dayEnds = day.addDays(1).startOfDay(systemZone).toMSecsSinceEpoch();
}

QDate CardFacePainter::today() const
{
    readDay();
    return day;
}

const QTimeZone& CardFacePainter::zone() const
{
    readDay();
    return systemZone;
}

void CardFacePainter::paint(QPainter& painter, const QRect& rect, const CardFaceValues& face, const Pointer& pointer,
    const QPalette& palette, const QFont& font) const
{
    const CardFaceContext context = CardFaceContext::current(font, zone());
    CardFaceView::State state;
    state.hovering = pointer.hovering;
    // A pressed button looks pressed only while the pointer stays on it.
    if (pointer.pressed && pointer.hovering) {
        // Tested with hovering already set, so that the play button has its place in the layout.
        const CardFaceElement under
            = CardFaceView::hitTest(face, QRect(QPoint(0, 0), rect.size()), pointer.position, state, context).element;
        if (CardFaceView::isTimerToggle(under))
            state.pressed = under;
    }
    CardFaceView::paint(painter, rect, face, state, palette, context);
}

CardCellPainter::Hit CardFacePainter::hit(
    const CardFaceValues& face, const QRect& rect, QPoint point, const QFont& font) const
{
    return CardFaceView::isTimerToggle(hitInCell(face, rect, point, font).element) ? Hit::timerToggle : Hit::card;
}

QString CardFacePainter::helpText(const CardFaceValues& face, const QRect& rect, QPoint point, const QFont& font) const
{
    return hitInCell(face, rect, point, font).help;
}

} // namespace plenko
