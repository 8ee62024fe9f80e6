/*
 * Draws a card as one rounded row, from back to front: ground, status stripe, border, selection
 * ring, title. The height and the painted title take their font from the same helper, so the row
 * is measured with the font it is drawn in. Status, a missing card and hovering choose the
 * colours, which are then resolved for the palette given.
 */
#include "board_views/PlainCardRow.h"

#include "board_views/StatusPalette.h"
#include "board_views/ViewFont.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

constexpr int verticalPadding = 10;
constexpr qreal radius = 8;

QFont titleFont(const QFont& font)
{
    return viewFont(font, 13, QFont::DemiBold);
}

} // namespace

int PlainCardRow::height(const CardFaceValues&, int, const QFont& font) const
{
    // The title is elided to one line, so neither the face nor the width has a say in the height.
    return QFontMetrics(titleFont(font)).height() + 2 * verticalPadding;
}

void PlainCardRow::paint(QPainter& painter, const QRect& rect, const CardFaceValues& face, const Pointer& pointer,
    const QPalette& palette, const QFont& font) const
{
    const bool active = face.card.status != CardStatus::complete && !face.card.isMissing;
    // Half a unit in on each side, the 1-wide border covers whole pixels and stays within rect.
    const QRectF shape = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath card;
    card.addRoundedRect(shape, radius, radius);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const AdaptiveColor ground = active ? StatusPalette::dynamicColor(u"#26241F"_s, u"#FFFFFF"_s)
                                        : StatusPalette::dynamicColor(u"#211F1B"_s, u"#FBFAF8"_s);
    painter.fillPath(card, ground.resolve(palette));
    // The clip cuts the stripe's square corners to the card's rounding. It ends before the border
    // is drawn, which would otherwise lose its outer half.
    painter.save();
    painter.setClipPath(card);
    painter.fillRect(
        QRectF(shape.left(), shape.top(), 3, shape.height()), StatusPalette::accent(face.card.status).resolve(palette));
    painter.restore();

    const AdaptiveColor border = pointer.hovering ? StatusPalette::dynamicColor(u"#4A4640"_s, u"#D6D2CA"_s)
                                                  : StatusPalette::dynamicColor(u"#383530"_s, u"#E6E3DD"_s);
    painter.setPen(QPen(border.resolve(palette), 1));
    painter.drawPath(card);
    if (face.isSelected) {
        QPainterPath ring;
        // Another half unit in, so that the 2-wide ring has the same outer edge as the border and
        // grows inwards.
        ring.addRoundedRect(shape.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
        painter.setPen(QPen(palette.color(QPalette::Highlight), 2));
        painter.drawPath(ring);
    }

    const QFont title = titleFont(font);
    painter.setFont(title);
    painter.setPen((active ? StatusPalette::dynamicColor(u"#EFECE6"_s, u"#1A1917"_s)
                           : StatusPalette::dynamicColor(u"#8C877E"_s, u"#8A857C"_s))
                       .resolve(palette));
    const QRect text = rect.adjusted(12, 0, -11, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(title).elidedText(face.card.displayTitle(), Qt::ElideRight, text.width()));
    painter.restore();
}

} // namespace plenko
