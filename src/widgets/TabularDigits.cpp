/*
 * Measures and draws text one character at a time, giving each ASCII digit a cell as wide as the
 * font's widest. width() and the painting loop advance by the same amounts, which is what makes
 * the aligned overload, built on both, land where it should.
 */
#include "widgets/TabularDigits.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace plenko {

namespace {

// The widest digit of the font: every digit gets a cell this wide.
qreal digitCell(const QFontMetricsF& metrics)
{
    qreal widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

bool isDigit(QChar c)
{
    // ASCII digits only, the ones digitCell measures; QChar::isDigit would also accept other
    // scripts.
    return c >= u'0' && c <= u'9';
}

} // namespace

qreal TabularDigits::width(QStringView text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const qreal cell = digitCell(metrics);
    qreal total = 0;
    for (QChar c : text)
        total += isDigit(c) ? cell : metrics.horizontalAdvance(c);
    return total;
}

void TabularDigits::paint(QPainter& painter, QPointF origin, QStringView text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const qreal cell = digitCell(metrics);
    painter.save();
    painter.setFont(font);
    qreal x = origin.x();
    for (QChar c : text) {
        const qreal advance = metrics.horizontalAdvance(c);
        if (isDigit(c)) {
            // A narrow digit is centred in its cell: with a cell of 8 and an advance of 5 it moves
            // right by 1.5.
            painter.drawText(QPointF(x + (cell - advance) / 2, origin.y()), QString(c));
            x += cell;
        } else {
            painter.drawText(QPointF(x, origin.y()), QString(c));
            x += advance;
        }
    }
    painter.restore();
}

void TabularDigits::paint(
    QPainter& painter, const QRectF& rect, Qt::Alignment alignment, QStringView text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const qreal total = width(text, font);
    qreal x = rect.left();
    if (alignment & Qt::AlignRight)
        x = rect.right() - total;
    else if (alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - total) / 2;
    // Centres the line's height, then goes down to the baseline: in a rectangle 30 high, height 20
    // and ascent 15 give 5 + 15 = 20 below the top.
    const qreal baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    paint(painter, QPointF(x, baseline), text, font);
}

} // namespace plenko
