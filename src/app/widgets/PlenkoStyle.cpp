#include "app/widgets/PlenkoStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace plenko {

namespace {

// As far from the edges as Fusion keeps its own lines.
constexpr int separatorMargin = 5;
// About Fusion's own line on a light menu.
constexpr qreal separatorAlpha = 0.24;
// What a control's outline needs against what lies around it to be seen, with a margin for the blend of
// an antialiased edge.
constexpr double outlineContrast = 3.3;

QColor faintText(const QPalette& palette, qreal alpha)
{
    QColor colour = palette.color(QPalette::Text);
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

double luminance(const QColor& colour)
{
    const auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double one = luminance(a);
    const double other = luminance(b);
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

// The outline of a check box or radio indicator: the faintest blend of the text into the window that
// stands out from every ground such a control sits on (the window, a form's rows, a menu, a field).
QColor indicatorOutline(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::Text);
    const QColor grounds[] = {
        window, palette.color(QPalette::Base), palette.color(QPalette::AlternateBase), palette.color(QPalette::Button)};
    constexpr int steps = 20;
    for (int step = 1; step < steps; ++step) {
        const float t = static_cast<float>(step) / steps;
        const QColor blend = QColor::fromRgbF(window.redF() + (text.redF() - window.redF()) * t,
            window.greenF() + (text.greenF() - window.greenF()) * t,
            window.blueF() + (text.blueF() - window.blueF()) * t);
        if (std::all_of(std::begin(grounds), std::end(grounds),
                [&](const QColor& ground) { return contrast(blend, ground) >= outlineContrast; }))
            return blend;
    }
    return text;
}

} // namespace

PlenkoStyle::PlenkoStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void PlenkoStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !item || item->menuItemType != QStyleOptionMenuItem::Separator) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // A section's title, then the line after it.
    painter->save();
    int titleWidth = 0;
    if (!item->text.isEmpty()) {
        painter->setFont(item->font);
        proxy()->drawItemText(painter, item->rect.adjusted(separatorMargin, 0, -separatorMargin, 0),
            Qt::AlignLeft | Qt::AlignVCenter, item->palette, item->state & State_Enabled, item->text, QPalette::Text);
        titleWidth = item->fontMetrics.horizontalAdvance(item->text) + separatorMargin;
    }
    const bool reverse = item->direction == Qt::RightToLeft;
    const qreal y = item->rect.center().y() + 0.5;
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(faintText(item->palette, separatorAlpha));
    painter->drawLine(QPointF(item->rect.left() + separatorMargin + (reverse ? 0 : titleWidth), y),
        QPointF(item->rect.right() - separatorMargin - (reverse ? titleWidth : 0), y));
    painter->restore();
}

void PlenkoStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton)
        return;
    // Over Fusion's own outline, on the same half-pixel shape; the keyboard's focus shows in the accent.
    const bool keyboardFocus = (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(keyboardFocus ? option->palette.color(QPalette::Highlight) : indicatorOutline(option->palette));
    const QRectF rect(option->rect);
    if (element == PE_IndicatorCheckBox) {
        painter->drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        const qreal radius = (option->rect.width() + (option->rect.width() + 1) % 2) / 2.0 - 1;
        painter->drawEllipse(QPointF(option->rect.center() + QPoint(1, 1)), radius, radius);
    }
    painter->restore();
}

} // namespace plenko
