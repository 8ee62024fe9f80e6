/*
 * Lays out and paints a deadline chip. The static functions do the work from values handed in:
 * content picks the style and text for a card at a given moment, naturalSize measures them, and
 * paint draws them. The widget keeps only the card and the clock, and asks for fresh content on
 * each size hint and each repaint, with the system's time zone.
 */
#include "board/widgets/DeadlineChip.h"

#include "widgets/FaceShapes.h"
#include "widgets/PlainToolTip.h"
#include "widgets/Symbols.h"
#include "widgets/ViewFont.h"

#include <QHelpEvent>
#include <QPainter>

#include <algorithm>

namespace plenko {

namespace {

constexpr qreal horizontalPadding = 7;
constexpr qreal verticalPadding = 2;
constexpr qreal symbolPoints = 9;
constexpr qreal gap = 4;
constexpr qreal radius = 5;

QFont textFont(const DeadlineChip::Content& content, const QFont& base)
{
    return viewFont(base, 11, content.style.semibold ? QFont::DemiBold : QFont::Normal);
}

qreal symbolRoom(const DeadlineChip::Content& content)
{
    // Without a symbol its gap goes too, so the text starts right at the padding.
    return content.style.symbol.isEmpty() ? 0 : symbolSide(symbolPoints) + gap;
}

} // namespace

DeadlineChip::DeadlineChip(Card card, Clock clock, QWidget* parent)
    : QWidget(parent)
    , card(std::move(card))
    , clock(std::move(clock))
{
    // The natural width is the upper limit: a tight layout may squeeze the chip, which then elides
    // its text, but does not stretch it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void DeadlineChip::setCard(const Card& newCard)
{
    if (card == newCard)
        return;
    card = newCard;
    // Another deadline can change the text, its weight and the symbol, and with them the width.
    updateGeometry();
    update();
}

std::optional<DeadlineChip::Content> DeadlineChip::content() const
{
    return content(card, clock(), QTimeZone::systemTimeZone());
}

QSize DeadlineChip::sizeHint() const
{
    const std::optional<Content> shown = content();
    return shown ? naturalSize(*shown, font()).toSize() : QSize(0, 0);
}

std::optional<DeadlineChip::Content> DeadlineChip::content(
    const Card& card, const QDateTime& now, const QTimeZone& zone)
{
    if (!card.deadline)
        return std::nullopt;
    return Content {deadlineChipStyle(deadlineUrgency(card, now, zone)), deadlineText(*card.deadline, now, zone)};
}

QString DeadlineChip::helpText(const Card& card, const QTimeZone& zone, const QLocale& locale)
{
    return card.deadline ? deadlineHelpText(*card.deadline, zone, locale) : QString();
}

QSizeF DeadlineChip::naturalSize(const Content& content, const QFont& base)
{
    const QFont font = textFont(content, base);
    const qreal symbol = content.style.symbol.isEmpty() ? 0 : symbolSide(symbolPoints);
    // With no symbol, a text 40 wide gives 7 + 40 + 7, so 54; the height is the taller of symbol
    // and line, plus 2 above and 2 below.
    return QSizeF(2 * horizontalPadding + symbolRoom(content) + textWidth(content.text, font),
        std::max(symbol, lineHeight(font)) + 2 * verticalPadding);
}

void DeadlineChip::paint(
    QPainter& painter, const QRectF& rect, const Content& content, const QPalette& palette, const QFont& base)
{
    fillRounded(painter, rect, radius, content.style.background.resolve(palette));
    const QColor ink = content.style.foreground.resolve(palette);
    // The paddings that naturalSize adds are taken off again here, so the two have to change
    // together.
    const QRectF inner = rect.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    if (!content.style.symbol.isEmpty()) {
        const qreal side = symbolSide(symbolPoints);
        Symbols::paint(
            painter, QRectF(inner.left(), inner.center().y() - side / 2, side, side), content.style.symbol, ink);
    }
    drawTextLine(painter, inner.adjusted(symbolRoom(content), 0, 0, 0), content.text, textFont(content, base), ink);
}

bool DeadlineChip::event(QEvent* event)
{
    // The date is read when asked for, like the text: a chip left open over midnight stays right.
    if (event->type() == QEvent::ToolTip) {
        showPlainToolTip(*static_cast<QHelpEvent*>(event), helpText(card, QTimeZone::systemTimeZone(), locale()), this);
        // The event counts as handled even without a deadline, when the help text is empty.
        return true;
    }
    return QWidget::event(event);
}

void DeadlineChip::paintEvent(QPaintEvent*)
{
    if (const std::optional<Content> shown = content()) {
        QPainter painter(this);
        paint(painter, rect(), *shown, palette(), font());
    }
}

} // namespace plenko
