#include "app/widgets/PlenkoStyle.h"

#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace plenko {

namespace {

// As far from the edges as Fusion keeps its own lines.
constexpr int separatorMargin = 5;
// About Fusion's own line on a light menu; the box a little stronger, as it stands alone.
constexpr qreal separatorAlpha = 0.24;
constexpr qreal boxAlpha = 0.45;

QColor faintText(const QPalette& palette, qreal alpha)
{
    QColor colour = palette.color(QPalette::Text);
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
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
    if (element != PE_IndicatorCheckBox || !qobject_cast<const QMenu*>(widget))
        return;
    // Over Fusion's own outline, on the same half-pixel rectangle.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(faintText(option->palette, boxAlpha));
    painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
    painter->restore();
}

} // namespace plenko
