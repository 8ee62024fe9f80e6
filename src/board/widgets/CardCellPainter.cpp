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

std::shared_ptr<const CardCellPainter> makeCardCellPainter()
{
    return std::make_shared<CardFacePainter>();
}

} // namespace plenko
