/*
 * Keeps a symbol name and an unresolved colour and turns them into pixels only in paintEvent,
 * where colour() resolves the tint against this widget and Symbols::paint draws the shape.
 */
#include "widgets/SymbolView.h"

#include "widgets/Symbols.h"

#include <QPainter>

namespace plenko {

SymbolView::SymbolView(QString symbol, Colour colour, int size, QWidget* parent)
    : QWidget(parent)
    , name(std::move(symbol))
    , tint(std::move(colour))
    , side(size)
{
    setFixedSize(size, size);
}

void SymbolView::setSymbol(const QString& symbol)
{
    // An unchanged name schedules no repaint.
    if (name == symbol)
        return;
    name = symbol;
    update();
}

QColor SymbolView::colour() const
{
    return resolve(tint, *this);
}

QColor SymbolView::resolve(const Colour& colour, const QWidget& widget)
{
    if (const auto* platform = std::get_if<PlatformColor>(&colour))
        return platformColor(*platform, widget);
    // The variant holds one of two kinds, so with the platform colour ruled out std::get finds the
    // adaptive one.
    return std::get<AdaptiveColor>(colour).resolve(widget);
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Symbols::paint(painter, rect(), name, colour());
}

} // namespace plenko
