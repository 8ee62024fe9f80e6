/*
 * Stores only the whole text and works out the shortened form from the present width at each paint
 * or tooltip request, so a resize leaves nothing stale.
 */
#include "widgets/ElidedLabel.h"

#include "core/IsolatedText.h"
#include "widgets/PlainToolTip.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>

namespace plenko {

ElidedLabel::ElidedLabel(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text)
{
    if (full == text)
        return;
    full = text;
    updateGeometry();
    update();
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(full, Qt::ElideMiddle, width());
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(full) + 1, metrics.height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    // Room for one wide letter on each side of the ellipsis, which lets a layout squeeze the label
    // well below its hint.
    return QSize(metrics.horizontalAdvance(QStringLiteral("W…W")), metrics.height());
}

bool ElidedLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // An unshortened label passes an empty text, as there is nothing more to tell.
        showPlainToolTip(*static_cast<QHelpEvent*>(event), shownText() != full ? full : QString(), this);
        return true;
    }
    return QWidget::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    // Isolation comes last; shownText stays free of it, so that event can compare it with the
    // whole text.
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, isolated(shownText()));
}

} // namespace plenko
