#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

namespace plenko {

// The drawing steps the card face and its chips share.

QPainterPath roundedRectPath(const QRectF& rect, qreal radius);
// An outline `width` wide lying wholly inside the rounded rectangle, so that it never grows the shape.
void strokeInside(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color, qreal width = 1);
void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color);
// A filled rounded rectangle with a 1-point outline inside its edge.
void fillOutlined(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& outline);

// The square frame a symbol takes beside text of that many points.
qreal symbolSide(qreal points);
// The height of one line of text in the font.
qreal lineHeight(const QFont& font);
qreal textWidth(const QString& text, const QFont& font);

// Line breaks as spaces: a name from a folder may hold one, and a one-line text must stay one line.
QString singleLine(const QString& text);

// One line of text in rect, vertically centred, elided by `mode` when it does not fit. Literal: no
// mnemonics, no markup; drawn as one isolated run, since it may be a name from data.
void drawTextLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
    Qt::TextElideMode mode = Qt::ElideRight);

} // namespace plenko
