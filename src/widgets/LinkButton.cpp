/*
 * Paints a link-like button from three states: pointer over it, pressed, and keyboard focus. The
 * enter and leave handlers only set a flag and request a repaint; paintEvent turns the flag into
 * the underline.
 */
#include "widgets/LinkButton.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace plenko {

LinkButton::LinkButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // Tab can focus it, while a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LinkButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The text is drawn centred, so the extra pixels leave 2 at each side and 1 above and below.
    return QSize(metrics.horizontalAdvance(text()) + 4, metrics.height() + 2);
}

void LinkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont face = font();
    face.setUnderline(hovering || isDown());
    painter.setFont(face);
    QColor colour = palette().color(QPalette::Link);
    // darker(130) divides the brightness by 1.3: a value of 208 becomes 160.
    if (isDown())
        colour = colour.darker(130);
    painter.setPen(colour);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void LinkButton::enterEvent(QEnterEvent* event)
{
    hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void LinkButton::leaveEvent(QEvent* event)
{
    hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace plenko
