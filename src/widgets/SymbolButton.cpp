/*
 * Paints one symbol as a button, resolving its tint at each paint so that no colour is stored.
 */
#include "widgets/SymbolButton.h"

#include "widgets/Symbols.h"

#include <QPainter>

namespace plenko {

SymbolButton::SymbolButton(QString symbol, Colour colour, int size, QWidget* parent)
    : QAbstractButton(parent)
    , name(std::move(symbol))
    , tint(std::move(colour))
    , side(size)
{
    setFixedSize(size, size);
    setFocusPolicy(Qt::TabFocus);
}

QColor SymbolButton::colour() const
{
    return SymbolView::resolve(tint, *this);
}

void SymbolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor shown = colour();
    // Halves the opacity the colour already has: 1.0 becomes 0.5, and 0.5 becomes 0.25.
    if (isDown())
        shown.setAlphaF(shown.alphaF() * 0.5f);
    Symbols::paint(painter, rect(), name, shown);
}

} // namespace plenko
