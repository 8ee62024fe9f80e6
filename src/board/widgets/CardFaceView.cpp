/*
 * Paints a card's cell and tells what lies under a point, both from a layout computed afresh in
 * each call. A hit matches what was drawn only when both calls get the same values, rectangle,
 * state and context. The layout counts from the cell's top left corner: painting moves the painter
 * there, while hit testing subtracts the corner from the point and adds it back to the area it
 * returns. The frame of shadow, ground, stripe and border comes from the application's pixmap
 * cache, and the contents are drawn over it.
 */
#include "board/widgets/CardFaceView.h"

#include "board/widgets/CardChipRules.h"
#include "board/widgets/ProgressRow.h"
#include "board/widgets/RepairChip.h"
#include "board/widgets/RunningSession.h"
#include "board/widgets/TagChip.h"
#include "widgets/AdaptiveColor.h"
#include "widgets/FaceShapes.h"
#include "widgets/StatusPalette.h"
#include "widgets/Swatch.h"
#include "widgets/Symbols.h"

#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal cardRadius = 8;
constexpr qreal stripeWidth = 3;
constexpr qreal selectionWidth = 2;
constexpr qreal pressedOpacity = 0.55;
// A little room around the small buttons, so that they are not hard to hit.
constexpr qreal buttonSlop = 2;

const AdaptiveColor quiet {u"#9A948A"_s, u"#726D65"_s};

// The face laid out for a cell: the card stretches to the cell's height when the cell is taller than
// the content (a cell keeps its height while the pointer is over it).
CardFaceLayout layoutFor(
    const CardFaceValues& values, const QRect& rect, const CardFaceView::State& state, const CardFaceContext& context)
{
    CardFaceLayout layout = layoutCardFace(values, rect.width(), state.hovering, state.hasTimerToggle, context);
    const QMarginsF room = CardFaceLayout::shadowRoom;
    // Only the card's rectangle grows here; the rows inside keep the places the layout gave them.
    // The maximum also keeps the card at its content's height when the cell is shorter.
    layout.card.setHeight(std::max(layout.card.height(), rect.height() - room.top() - room.bottom()));
    return layout;
}

// A blur of 1.5 points below the card, approximated by three widening layers whose opacities add up to
// the shadow's; what lies under the card itself is covered by its ground.
void paintShadow(QPainter& painter, const QRectF& card, qreal opacity)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A shadow of 0.06 gives each layer 0.02. Where all three overlap they cover 1 - 0.98 * 0.98 *
    // 0.98, about 0.059, and the outermost half point has a single layer, which makes the soft
    // edge.
    painter.setBrush(QColor::fromRgbF(0, 0, 0, static_cast<float>(opacity / 3)));
    const QRectF below = card.translated(0, 1);
    for (qreal spread : {1.5, 1.0, 0.5})
        painter.drawPath(roundedRectPath(below.adjusted(-spread, -spread, spread, spread), cardRadius + spread));
    painter.restore();
}

void paintGround(QPainter& painter, const QRectF& card, qreal shadowOpacity, const QColor& ground, const QColor& stripe)
{
    paintShadow(painter, card, shadowOpacity);
    const QPainterPath shape = roundedRectPath(card, cardRadius);
    QPainterPath stripeShape;
    stripeShape.addRect(QRectF(card.left(), card.top(), stripeWidth, card.height()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, ground);
    // The stripe follows the two leading corners.
    painter.fillPath(shape.intersected(stripeShape), stripe);
    painter.restore();
}

// The card's shadow, ground, stripe and border, drawn once for each size and look and kept: a column paints
// many cards that look alike, and these are most of the work of painting one.
void paintFrame(QPainter& painter, QSize cell, const QRectF& card, const CardFaceValues& values, const QColor& border,
    const QPalette& palette)
{
    const CardFaceTone tone = cardFaceTone(values.card);
    const QColor ground = tone.ground.resolve(palette);
    const QColor stripe = StatusPalette::accent(values.card.status).resolve(palette);
    // The frame is kept in device pixels to stay sharp on dense screens, so each ratio has a
    // pixmap of its own.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Whatever changes a pixel of the frame must be in this key, or a card would be given the
    // frame of another look. Colours go in resolved, so a change between light and dark finds
    // other entries. The radius and the stripe's width are constants and can stay out.
    const QString key = u"plenko.cardFrame %1x%2 %3,%4,%5,%6 %7 %8 %9 %10 %11"_s.arg(cell.width())
                            .arg(cell.height())
                            .arg(card.left())
                            .arg(card.top())
                            .arg(card.width())
                            .arg(card.height())
                            .arg(tone.shadowOpacity)
                            .arg(ground.rgba())
                            .arg(stripe.rgba())
                            .arg(border.rgba())
                            .arg(ratio);
    QPixmap frame;
    // The cache may drop entries when it is full, so a miss is ordinary and only costs drawing the
    // frame again.
    if (!QPixmapCache::find(key, &frame)) {
        // At a ratio of 1.5 a cell of 200 by 80 gets 300 by 120 pixels; with the ratio set on the
        // pixmap, the drawing below still uses the cell's own coordinates.
        frame = QPixmap(cell * ratio);
        frame.setDevicePixelRatio(ratio);
        frame.fill(Qt::transparent);
        QPainter into(&frame);
        paintGround(into, card, tone.shadowOpacity, ground, stripe);
        strokeInside(into, card, cardRadius, border);
        // The painter has to let go of the pixmap before the cache shares it.
        into.end();
        QPixmapCache::insert(key, frame);
    }
    painter.drawPixmap(QPointF(0, 0), frame);
}

void paintButton(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& color, bool pressed)
{
    painter.save();
    // The opacity is multiplied, not set, so that a painter which is already faded stays so.
    if (pressed)
        painter.setOpacity(painter.opacity() * pressedOpacity);
    Symbols::paint(painter, rect, symbol, color);
    painter.restore();
}

void paintBadge(QPainter& painter, const CardFaceLayout& layout, const QPalette& palette, const QFont& base)
{
    // The caller has checked that the layout has a badge.
    const PriorityBadge& badge = *layout.badge;
    const QColor ink = badge.foreground.resolve(palette);
    if (badge.background)
        fillRounded(painter, layout.badgeRect, 4, badge.background->resolve(palette));
    Symbols::paint(painter, layout.badgeSymbol, badge.symbol, ink);
    if (!badge.text.isEmpty())
        drawTextLine(painter, layout.badgeText, badge.text, CardFaceLayout::pillFont(base), ink, Qt::ElideNone);
}

void paintPathLine(QPainter& painter, const CardFaceLayout& layout, const QPalette& palette, const QFont& base)
{
    using Kind = CardFaceLayout::PathItem::Kind;
    const QFont font = CardFaceLayout::pathFont(base);
    const QColor text = quiet.resolve(palette);
    const QColor separator = AdaptiveColor {u"#4E4A42"_s, u"#B4AFA5"_s}.resolve(palette);
    for (const CardFaceLayout::PathItem& item : layout.pathItems) {
        switch (item.kind) {
        case Kind::projectDot:
            // For a dot the item's text goes to the swatch instead of being drawn as words.
            Swatch::paint(painter, item.rect, item.text, item.rect.width(), false, palette);
            break;
        case Kind::separator:
            drawTextLine(painter, item.rect, item.text, font, separator);
            break;
        case Kind::text:
            drawTextLine(painter, item.rect, item.text, font, text, item.elide);
            break;
        }
    }
}

bool pressedOn(const CardFaceView::State& state, CardFaceElement element)
{
    // An empty optional equals no element, so without a press nothing is drawn pressed.
    return state.pressed == element;
}

} // namespace

int CardFaceView::height(const CardFaceValues& values, int width, const CardFaceContext& context, bool hasTimerToggle)
{
    // Cells have whole heights, and rounding down would cut the bottom: 71.2 becomes 72.
    return static_cast<int>(std::ceil(cardFaceHeight(values, width, hasTimerToggle, context)));
}

void CardFaceView::paint(QPainter& painter, const QRect& rect, const CardFaceValues& values, const State& state,
    const QPalette& palette, const CardFaceContext& context)
{
    const CardFaceLayout layout = layoutFor(values, rect, state, context);
    const QFont& base = context.font;
    painter.save();
    // The clip is given in the caller's coordinates, so it has to come before the translation.
    painter.setClipRect(rect);
    painter.translate(rect.topLeft());

    const bool running = values.isTimerRunning;
    paintFrame(painter, rect.size(), layout.card, values,
        cardBorderColor(values.card, running, context.now, context.zone).resolve(palette), palette);

    if (layout.playButton)
        paintButton(painter, *layout.playButton, u"play.circle"_s, quiet.resolve(palette),
            pressedOn(state, CardFaceElement::playButton));
    const QFont title = CardFaceLayout::titleFont(base);
    const QColor titleColor = cardFaceTone(values.card).title.resolve(palette);
    // Lines and rectangles run in step, so one index serves both lists.
    for (qsizetype i = 0; i < layout.titleLines.size(); ++i)
        drawTextLine(painter, layout.titleLineRects[i], layout.titleLines[i], title, titleColor);
    if (layout.badge)
        paintBadge(painter, layout, palette, base);

    paintPathLine(painter, layout, palette, base);

    if (layout.runningStrip) {
        RunningSession::paint(painter, *layout.runningStrip, values.elapsed,
            pressedOn(state, CardFaceElement::stopButton), palette, base);
    }
    if (layout.deadline)
        DeadlineChip::paint(painter, layout.deadlineRect, *layout.deadline, palette, base);
    // The rectangles stand in the order of the values' tags, and there must not be more of them
    // than tags.
    for (qsizetype i = 0; i < layout.tagRects.size(); ++i)
        TagChip::paint(painter, layout.tagRects[i], values.tags[i].name, values.tags[i].color, palette, base);
    // Relies on the layout giving a progress row only when the values have progress.
    if (layout.progressRow)
        ProgressRow::paint(painter, *layout.progressRow, *values.progress, palette, base);
    if (layout.repair)
        RepairChip::paint(painter, layout.repairRect, *layout.repair, palette, base);

    // The ring comes last so that it lies over the border and the contents. It is kept out of the
    // cached frame, so selecting a card needs no new pixmap.
    if (values.isSelected)
        strokeInside(painter, layout.card, cardRadius, palette.color(QPalette::Highlight), selectionWidth);
    painter.restore();
}

CardFaceView::Hit CardFaceView::hitTest(
    const CardFaceValues& values, const QRect& rect, QPointF point, const State& state, const CardFaceContext& context)
{
    const CardFaceLayout layout = layoutFor(values, rect, state, context);
    // For a cell at (0, 240), the point (30, 260) is tested as (30, 20), and an area whose top is
    // 12 is returned with its top at 252.
    const QPointF local = point - QPointF(rect.topLeft());
    const QPointF offset = rect.topLeft();
    const auto hit = [&](CardFaceElement element, const QRectF& area, QString help = {}, qsizetype tag = -1) {
        return Hit {element, area.translated(offset), std::move(help), tag};
    };
    const auto within
        = [&](const QRectF& area, qreal slop = 0) { return area.adjusted(-slop, -slop, slop, slop).contains(local); };

    // The shadow's margin and the space outside the rounded corners belong to the cell but not to
    // the card, so they give no element.
    if (!roundedRectPath(layout.card, cardRadius).contains(local))
        return Hit {};
    // The first match wins, so the buttons go before the larger areas around them. The slop widens
    // only the test, by 2 on each side; the area returned is the button as drawn.
    if (layout.playButton && within(*layout.playButton, buttonSlop))
        return hit(CardFaceElement::playButton, *layout.playButton, playButtonHelpText());
    if (layout.badge && within(layout.badgeRect))
        return hit(CardFaceElement::priorityBadge, layout.badgeRect, layout.badge->help);
    // Tested before the strip, which would otherwise take the points the two share.
    if (layout.runningStrip && within(layout.stopButton, buttonSlop))
        return hit(CardFaceElement::stopButton, layout.stopButton, stopButtonHelpText());
    if (layout.runningStrip && within(*layout.runningStrip))
        return hit(CardFaceElement::runningStrip, *layout.runningStrip);
    if (layout.deadline && within(layout.deadlineRect))
        return hit(CardFaceElement::deadlineChip, layout.deadlineRect,
            DeadlineChip::helpText(values.card, context.zone, context.locale));
    for (qsizetype i = 0; i < layout.tagRects.size(); ++i) {
        if (within(layout.tagRects[i]))
            return hit(CardFaceElement::tagChip, layout.tagRects[i], {}, i);
    }
    if (layout.progressRow && within(*layout.progressRow))
        return hit(CardFaceElement::progressRow, *layout.progressRow, progressHelpText(*values.progress));
    if (layout.repair && within(layout.repairRect))
        return hit(CardFaceElement::repairChip, layout.repairRect, layout.repair->help);
    if (within(layout.pathLine))
        return hit(CardFaceElement::pathLine, layout.pathLine, values.card.displayPath);
    if (within(layout.title))
        return hit(CardFaceElement::title, layout.title);
    // Free ground still counts as the card, so none is returned only for points outside its shape.
    return hit(CardFaceElement::card, layout.card);
}

bool CardFaceView::isTimerToggle(CardFaceElement element)
{
    return element == CardFaceElement::playButton || element == CardFaceElement::stopButton;
}

} // namespace plenko
