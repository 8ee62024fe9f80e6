/*
 * Supplies colours, fonts and text helpers that depend on the palette or on Qt's reading of
 * markup, and two small widgets built on them. The deadline badge stores only the card: its text,
 * size, tooltip and painting each work out the look afresh through badgeLook from the clock and
 * zone, so all four follow one rule. Nothing here repaints the badge as time passes; setCard does
 * so only when the card differs. The tertiary label takes its colour from its surroundings and
 * renews it when the palette or parent changes.
 */
#include "card_detail/widgets/StandIns.h"

#include "board_views/Appearance.h"
#include "board_views/DeadlineText.h"
#include "board_views/HexColor.h"
#include "board_views/PlatformColors.h"
#include "board_views/SymbolView.h"
#include "board_views/Symbols.h"
#include "board_views/ViewFont.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

#include <cmath>

namespace plenko::standin {

using namespace Qt::StringLiterals;

QColor tertiaryText(const QPalette& palette)
{
    return appearanceOf(palette) == Appearance::dark ? QColor(255, 255, 255, 64) : QColor(0, 0, 0, 66);
}

QColor quaternaryFill(const QPalette& palette)
{
    return appearanceOf(palette) == Appearance::dark ? QColor(118, 118, 128, 46) : QColor(116, 116, 128, 20);
}

QFont textStyleFont(TextStyle style, QFont::Weight weight)
{
    switch (style) {
    case TextStyle::caption:
        return viewFont(10, weight);
    case TextStyle::callout:
        return viewFont(12, weight);
    case TextStyle::body:
        return viewFont(13, weight);
    case TextStyle::headline:
        // Normal is the default argument, so here it is read as "no weight given" and becomes
        // bold; any other weight is kept.
        return viewFont(13, weight == QFont::Normal ? QFont::Bold : weight);
    case TextStyle::title3:
        // Leaves the switch for the return below, which also serves a value outside the enum.
        break;
    }
    return viewFont(15, weight);
}

QString escapedMnemonics(const QString& text)
{
    QString escaped = text;
    // "R&D" becomes "R&&D", which a menu or button draws as "R&D".
    return escaped.replace(u'&', u"&&"_s);
}

QString plainToolTip(const QString& text)
{
    // Converting an empty text would still yield paragraph markup, and the tooltip would no longer
    // count as empty.
    if (text.isEmpty())
        return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void paintSwatch(QPainter& painter, const QRectF& rect, const QString& hex, qreal size, const QPalette& palette)
{
    const bool dark = appearanceOf(palette) == Appearance::dark;
    const QColor fill = swatchFill(hex, dark, platformColor(PlatformColor::secondaryText, palette));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The diameter comes from size, not from rect: size 6 in a 10 by 10 rect leaves 2 on each
    // side.
    painter.drawEllipse(QRectF(rect.center().x() - size / 2, rect.center().y() - size / 2, size, size));
    painter.restore();
}

namespace {

struct BadgeLook {
    QString symbol;
    PlatformColor colour = PlatformColor::secondaryText;
    QString text;
    QString help;
};

// Gathers all that the badge shows at one moment. Without a card or a deadline there is no look,
// and the callers then draw nothing, take no room and show no tooltip.
std::optional<BadgeLook> badgeLook(const std::optional<Card>& card, const QDateTime& now, const QTimeZone& zone)
{
    if (!card || !card->deadline)
        return std::nullopt;
    BadgeLook look;
    const QDateTime deadline = card->deadline->toDateTime();
    look.text = deadlineText(deadline, now, zone);
    look.help = deadlineHelpText(deadline, zone);
    switch (deadlineUrgency(*card, now, zone)) {
    case DeadlineUrgency::overdue:
        look.symbol = u"exclamationmark.triangle.fill"_s;
        look.colour = PlatformColor::red;
        break;
    case DeadlineUrgency::soon:
        look.symbol = u"clock.badge.exclamationmark"_s;
        look.colour = PlatformColor::orange;
        break;
    case DeadlineUrgency::upcoming:
        look.symbol = u"calendar"_s;
        break;
    // Keeps the text in the default secondary colour with an empty symbol, for which sizeHint and
    // paintEvent reserve no space.
    case DeadlineUrgency::none:
        break;
    }
    return look;
}

constexpr qreal badgeSymbol = 11;
constexpr qreal badgeSpacing = 4;

} // namespace

DeadlineBadge::DeadlineBadge(Clock clockSource, TimeZoneSource zoneSource, QWidget* parent)
    : QWidget(parent)
    , clock(std::move(clockSource))
    , zone(std::move(zoneSource))
{
    setObjectName(u"deadlineBadge"_s);
    setFont(textStyleFont(TextStyle::caption));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DeadlineBadge::setCard(std::optional<Card> card)
{
    if (shown == card)
        return;
    shown = std::move(card);
    // A new text or symbol can change the width, so the layout has to ask sizeHint again; a
    // repaint alone would keep the old size.
    updateGeometry();
    update();
}

QString DeadlineBadge::text() const
{
    const auto look = badgeLook(shown, clock(), zone());
    return look ? look->text : QString();
}

QSize DeadlineBadge::sizeHint() const
{
    const auto look = badgeLook(shown, clock(), zone());
    if (!look)
        return QSize(0, 0);
    const QFontMetricsF metrics(font());
    qreal width = metrics.horizontalAdvance(look->text);
    if (!look->symbol.isEmpty())
        width += badgeSymbol + badgeSpacing;
    // Rounded up so that the text is not clipped: a text 40.3 wide with a symbol takes 40.3 + 11 +
    // 4 = 55.3, hence 56. The height is at least that of the symbol.
    return QSize(int(std::ceil(width)), int(std::ceil(std::max(metrics.height(), badgeSymbol))));
}

bool DeadlineBadge::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto look = badgeLook(shown, clock(), zone());
        if (look)
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), plainToolTip(look->help), this);
        // Handled even without a deadline, so QWidget's own tooltip code is not reached for this
        // badge.
        return true;
    }
    return QWidget::event(event);
}

void DeadlineBadge::paintEvent(QPaintEvent*)
{
    const auto look = badgeLook(shown, clock(), zone());
    if (!look)
        return;
    QPainter painter(this);
    const QColor colour = platformColor(look->colour, *this);
    qreal x = 0;
    if (!look->symbol.isEmpty()) {
        Symbols::paint(
            painter, QRectF(0, (height() - badgeSymbol) / 2, badgeSymbol, badgeSymbol), look->symbol, colour);
        x = badgeSymbol + badgeSpacing;
    }
    painter.setPen(colour);
    painter.setFont(font());
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, look->text);
}

TertiaryLabel::TertiaryLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    // Set before the text, so that markup in it is never read as rich text.
    setTextFormat(Qt::PlainText);
    setText(text);
    recolour();
}

void TertiaryLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // The setPalette call in recolour sends a PaletteChange back here; the flag stops that from
    // recursing. A new parent counts too, since the colour is derived from the parent's palette.
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) && !recolouring)
        recolour();
}

void TertiaryLabel::recolour()
{
    // Read from the parent, or from the application when there is none, because this label's own
    // palette already carries the overridden text colour.
    const QPalette around = parentWidget() ? parentWidget()->palette() : QGuiApplication::palette();
    const QColor wanted = tertiaryText(around);
    if (palette().color(QPalette::WindowText) == wanted)
        return;
    recolouring = true;
    QPalette own = palette();
    own.setColor(QPalette::WindowText, wanted);
    setPalette(own);
    recolouring = false;
}

} // namespace plenko::standin
