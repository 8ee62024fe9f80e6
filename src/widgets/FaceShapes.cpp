/*
 * Stateless helpers for shapes and single lines of text. Those that paint put the painter back as
 * they found it, so they can be called in any order. Measuring and drawing text both replace line
 * breaks first, so they work on the same characters.
 */
#include "widgets/FaceShapes.h"

#include "core/IsolatedText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace plenko {

QPainterPath roundedRectPath(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void strokeInside(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal width)
{
    const qreal half = width / 2;
    // A pen straddles its path, so the path moves in by half the width: for a 20-wide rectangle
    // and a 1-wide pen it runs from 0.5 to 19.5 and the ink covers 0 to 20.
    const QRectF inner = rect.adjusted(half, half, -half, -half);
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width));
    // A radius of 6 becomes 5.5 on the path, which keeps the outer edge at 6; the clamp covers
    // pens wider than twice the radius.
    painter.drawPath(roundedRectPath(inner, std::max<qreal>(0, radius - half)));
    painter.restore();
}

void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedRectPath(rect, radius), color);
    painter.restore();
}

void fillOutlined(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& outline)
{
    // Fill first: it covers the whole shape and would hide an outline drawn before it.
    fillRounded(painter, rect, radius, fill);
    strokeInside(painter, rect, radius, outline);
}

qreal symbolSide(qreal points)
{
    // A symbol stands about as tall as the capitals and figures of its font, and a little over.
    return std::round(points * 1.1);
}

qreal lineHeight(const QFont& font)
{
    return std::ceil(QFontMetricsF(font).height());
}

qreal textWidth(const QString& text, const QFont& font)
{
    // Rounded up, so that a rectangle of this width has room for the whole text.
    return std::ceil(QFontMetricsF(font).horizontalAdvance(singleLine(text)));
}

QString singleLine(const QString& text)
{
    // Works on a copy and swaps character for character, so the length stays the same and "\r\n"
    // becomes two spaces.
    QString line = text;
    for (QChar& c : line) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line;
}

void drawTextLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
    Qt::TextElideMode mode)
{
    if (rect.width() <= 0)
        return;
    const QFontMetricsF metrics(font);
    const QString shown = isolated(metrics.elidedText(singleLine(text), mode, rect.width()));
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // For a top of 10, a height of 20, a line height of 16 and an ascent of 12, the baseline is 10
    // + 2 + 12 = 24.
    const qreal baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(QPointF(rect.left(), baseline), shown);
    painter.restore();
}

} // namespace plenko
