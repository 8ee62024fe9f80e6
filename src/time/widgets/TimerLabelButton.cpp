/*
 * Paints a symbol, a clock and a name as one tool button that opens a menu. Each change of the
 * label runs refresh, which renews the accessible name, asks for room if the size differs, and
 * repaints. sizeHint and paintEvent go through the same items with the same gaps, so a change to
 * one needs the same change in the other. The label is used without a null test and has to outlive
 * the button.
 */
#include "time/widgets/TimerLabelButton.h"

#include "time/widgets/TimerMenuLabel.h"
#include "widgets/MenuText.h"
#include "widgets/Symbols.h"
#include "widgets/TabularDigits.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <cmath>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

constexpr int symbolSize = 16;
constexpr int spacing = 4;
constexpr int margin = 6;

} // namespace

TimerLabelButton::TimerLabelButton(TimerMenuLabel& timerLabel, QMenu& menu, QWidget* parent)
    : QToolButton(parent)
    , label(timerLabel)
{
    setObjectName(u"timerLabelButton"_s);
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    // setMenu takes no ownership; the menu stays the caller's.
    setMenu(&menu);
    setToolTip(u"Plenko"_s);
    connect(&label, &TimerMenuLabel::changed, this, &TimerLabelButton::refresh);
    refresh();
}

QString TimerLabelButton::shownText() const
{
    QString text = label.clock().value_or(QString());
    if (const std::optional<QString> name = label.name())
        text += u' ' + oneLine(*name);
    return text;
}

// A clock 40 wide and a name 60 wide give 16 + 4 + 40 + 4 + 60 = 124, and 136 with both margins.
// With neither, the symbol and margins leave 28.
QSize TimerLabelButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    qreal width = symbolSize;
    if (const std::optional<QString> clock = label.clock())
        width += spacing + TabularDigits::width(*clock, font());
    if (const std::optional<QString> name = label.name())
        width += spacing + metrics.horizontalAdvance(oneLine(*name));
    const int height = std::max(symbolSize, static_cast<int>(std::ceil(metrics.height())));
    return QSize(static_cast<int>(std::ceil(width)) + 2 * margin, height + 2 * spacing);
}

void TimerLabelButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The panel alone: no text, icon or menu arrow of the style's own.
    option.text.clear();
    option.icon = QIcon();
    option.features &= ~(QStyleOptionToolButton::HasMenu | QStyleOptionToolButton::MenuButtonPopup);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    // The active group is used even in an inactive window, so the ink changes only when the button
    // is disabled.
    const QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    const QRectF area = QRectF(rect()).adjusted(margin, 0, -margin, 0);
    qreal x = area.left();
    Symbols::paint(
        painter, QRectF(x, area.center().y() - symbolSize / 2.0, symbolSize, symbolSize), label.symbol(), ink);
    x += symbolSize;

    const QFontMetricsF metrics(font());
    // Centres the span from ascent to descent: with the centre at 12, ascent 13 and descent 3, the
    // baseline is 17 and the text reaches from 4 to 20.
    const qreal baseline = area.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    painter.setPen(ink);
    if (const std::optional<QString> clock = label.clock()) {
        x += spacing;
        TabularDigits::paint(painter, QPointF(x, baseline), *clock, font());
        x += TabularDigits::width(*clock, font());
    }
    if (const std::optional<QString> name = label.name()) {
        x += spacing;
        painter.setFont(font());
        painter.drawText(QPointF(x, baseline), oneLine(*name));
    }
}

void TimerLabelButton::refresh()
{
    const QString text = shownText();
    // The text is painted by hand and never set on the button, so assistive tools get it here, or
    // a fixed name when there is none.
    setAccessibleName(text.isEmpty() ? u"Plenko"_s : text);
    const QSize wanted = sizeHint();
    // Remembers the size last asked for, so a change of text that keeps the size only repaints.
    if (wanted != laidOutSize) {
        laidOutSize = wanted;
        updateGeometry();
        // A menu bar lays its corner widgets out only when one is set or the bar changes, not when one asks
        // for another size: setting it again makes room for the clock and the name.
        if (auto* bar = qobject_cast<QMenuBar*>(parentWidget())) {
            // The button does not know its corner, so both are tried. Under a parent that is no
            // menu bar the cast gives null and updateGeometry has to do.
            for (const Qt::Corner corner : {Qt::TopRightCorner, Qt::TopLeftCorner}) {
                if (bar->cornerWidget(corner) == this)
                    bar->setCornerWidget(this, corner);
            }
        }
    }
    update();
}

} // namespace plenko
