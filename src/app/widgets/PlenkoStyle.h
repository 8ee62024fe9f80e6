#pragma once

#include <QProxyStyle>

namespace plenko {

// Fusion, with the lines of a menu drawn in a faint shade of the palette's text, and the outlines of check
// boxes and radio indicators in a blend of the text that stands out 3 to 1 from their ground: Fusion draws
// a menu's separators in a fixed translucent black and an unchecked box in shades of the window and base
// colours, which all but vanish on a dark menu and are faint on a light form.
class PlenkoStyle final : public QProxyStyle {
    Q_OBJECT

public:
    PlenkoStyle();

    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
};

} // namespace plenko
