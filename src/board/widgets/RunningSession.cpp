/*
 * Draws the strip of a running timer and tells its height and where its stop button lies. paint
 * takes the button's place from stopButton, the same method callers can use for hit testing, so
 * the drawn symbol and the reported rectangle agree as long as both get the same rect. The elapsed
 * time and the pressed state come in with each call; nothing is stored.
 */
#include "board/widgets/RunningSession.h"

#include "board/widgets/CardChipRules.h"
#include "widgets/AdaptiveColor.h"
#include "widgets/FaceShapes.h"
#include "widgets/Symbols.h"
#include "widgets/TabularDigits.h"
#include "widgets/ViewFont.h"

#include <QPainter>

#include <algorithm>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal horizontalPadding = 7;
constexpr qreal verticalPadding = 5;
constexpr qreal stopPoints = 12;
constexpr qreal gap = 6;
constexpr qreal radius = 6;
constexpr qreal pressedOpacity = 0.55;

QFont clockFont(const QFont& base)
{
    return viewFont(base, 11.5, QFont::DemiBold);
}

} // namespace

qreal RunningSession::height(const QFont& base)
{
    return std::max(symbolSide(stopPoints), lineHeight(clockFont(base))) + 2 * verticalPadding;
}

// The symbol's square, centred vertically and set in by the left padding. The font has no
// influence on it.
QRectF RunningSession::stopButton(const QRectF& rect, const QFont&)
{
    const qreal side = symbolSide(stopPoints);
    return QRectF(rect.left() + horizontalPadding, rect.center().y() - side / 2, side, side);
}

void RunningSession::paint(
    QPainter& painter, const QRectF& rect, double elapsed, bool stopPressed, const QPalette& palette, const QFont& base)
{
    fillOutlined(painter, rect, radius, AdaptiveColor {u"#2B2418"_s, u"#FDF4E4"_s}.resolve(palette),
        AdaptiveColor {u"#4A3C22"_s, u"#F0E1C4"_s}.resolve(palette));

    const QRectF stop = stopButton(rect, base);
    painter.save();
    // Multiplied with the painter's own opacity, so a strip that is already drawn faded stays so.
    // The restore below keeps the dimming off the clock.
    if (stopPressed)
        painter.setOpacity(painter.opacity() * pressedOpacity);
    Symbols::paint(painter, stop, u"stop.circle"_s, AdaptiveColor {u"#D9503F"_s, u"#C0392B"_s}.resolve(palette));
    painter.restore();

    // A strip too narrow for any text gets a width of 0 here rather than a negative one.
    const QRectF text(stop.right() + gap, rect.top(),
        std::max<qreal>(0, rect.right() - horizontalPadding - stop.right() - gap), rect.height());
    painter.save();
    // Text that is wider than the room left is cut at the right padding instead of running over
    // the outline.
    painter.setClipRect(text);
    painter.setPen(AdaptiveColor {u"#E8B860"_s, u"#8A5A08"_s}.resolve(palette));
    TabularDigits::paint(painter, text, Qt::AlignLeft, runningStripText(elapsed), clockFont(base));
    painter.restore();
}

} // namespace plenko
