/*
 * Draws a one-line notice, a symbol followed by a label, and tells how tall that notice has to be.
 * height and paint measure with the same constants and the same label font, so a caller that
 * reserves height(base) should paint with that base too. Nothing is kept between calls.
 */
#include "board/widgets/RepairChip.h"

#include "widgets/AdaptiveColor.h"
#include "widgets/FaceShapes.h"
#include "widgets/Symbols.h"
#include "widgets/ViewFont.h"

#include <QPainter>

#include <algorithm>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal horizontalPadding = 7;
constexpr qreal verticalPadding = 5;
constexpr qreal symbolPoints = 10;
constexpr qreal gap = 5;
constexpr qreal radius = 6;

QFont labelFont(const QFont& base)
{
    return viewFont(base, 11, QFont::Medium);
}

} // namespace

qreal RepairChip::height(const QFont& base)
{
    // The taller of the symbol and the text line decides, so a larger font makes the chip grow.
    return std::max(symbolSide(symbolPoints), lineHeight(labelFont(base))) + 2 * verticalPadding;
}

void RepairChip::paint(
    QPainter& painter, const QRectF& rect, const RepairChipContent& content, const QPalette& palette, const QFont& base)
{
    fillOutlined(painter, rect, radius, AdaptiveColor {u"#2B2418"_s, u"#F7EFDD"_s}.resolve(palette),
        AdaptiveColor {u"#4A3C22"_s, u"#EFE2C6"_s}.resolve(palette));
    const QColor ink = AdaptiveColor {u"#E5C07B"_s, u"#7A5B12"_s}.resolve(palette);
    const qreal side = symbolSide(symbolPoints);
    const QRectF symbol(rect.left() + horizontalPadding, rect.center().y() - side / 2, side, side);
    Symbols::paint(painter, symbol, content.symbol, ink);
    // The label takes what is left between the symbol and the right padding. In a 200 wide rect
    // starting at 0, a symbol side of 12 would put the symbol at 7 to 19 and the label at 24 to
    // 193.
    const QRectF label(
        symbol.right() + gap, rect.top(), rect.right() - horizontalPadding - symbol.right() - gap, rect.height());
    drawTextLine(painter, label, content.label, labelFont(base), ink);
}

} // namespace plenko
