/*
 * Supplies the fallback answers for painters that override only height() and paint(), and creates
 * the painter that the board uses by default.
 */
#include "board/widgets/CardCellPainter.h"

#include "board/widgets/CardFacePainter.h"

namespace plenko {

CardCellPainter::~CardCellPainter() = default;

CardCellPainter::Hit CardCellPainter::hit(const CardFaceValues&, const QRect&, QPoint, const QFont&) const
{
    return Hit::card;
}

QString CardCellPainter::helpText(const CardFaceValues&, const QRect&, QPoint, const QFont&) const
{
    return {};
}

std::optional<int> CardCellPainter::estimatedHeight(const CardFaceValues&, int, const QFont&) const
{
    return std::nullopt;
}

QRect CardCellPainter::clockArea(const CardFaceValues&, const QRect& rect, const QFont&) const
{
    // Naming the whole cell costs a larger repaint but cannot leave part of a running clock out of
    // date.
    return rect;
}

std::shared_ptr<const CardCellPainter> makeCardCellPainter()
{
    return std::make_shared<CardFacePainter>();
}

} // namespace plenko
