/*
 * Draws a button as bare coloured text, sized to that text and underlined when it has the keyboard
 * focus. The disabled colour takes precedence over the pressed look.
 */
#include "card_detail/widgets/LinkButton.h"

#include "board_views/PlatformColors.h"

#include <QFontMetrics>
#include <QPainter>

namespace plenko {

LinkButton::LinkButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab; a click does not move the focus here.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LinkButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()) + 2, metrics.height());
}

void LinkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor colour = platformColor(PlatformColor::accent, *this);
    if (!isEnabled())
        colour = palette().color(QPalette::Disabled, QPalette::WindowText);
    else if (isDown())
        colour.setAlphaF(0.6f);
    painter.setPen(colour);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    if (hasFocus()) {
        QPen underline(colour);
        underline.setWidth(1);
        painter.setPen(underline);
        // sizeHint adds 2 to the text's width, so text 40 wide gives a button of 42 and an
        // underline from 0 to 40.
        painter.drawLine(0, height() - 1, width() - 2, height() - 1);
    }
}

} // namespace plenko
