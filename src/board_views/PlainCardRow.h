#pragma once

#include "board_views/CardCellPainter.h"

namespace plenko {

// A card drawn as a plain row: its title on the card's ground, the status stripe, and the selection
// ring.
class PlainCardRow final : public CardCellPainter {
public:
    int height(const CardFaceValues& face, int width, const QFont& font) const override;
    void paint(QPainter& painter, const QRect& rect, const CardFaceValues& face, const Pointer& pointer,
        const QPalette& palette, const QFont& font) const override;
};

} // namespace plenko
