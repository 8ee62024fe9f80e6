#pragma once

#include <QProxyStyle>

namespace plenko {

// Fusion, with the lines of a menu drawn in a faint shade of the palette's text: Fusion draws a menu's
// separators in a fixed translucent black and the box of an unchecked item in shades of the window and
// base colours, which all but vanish on a dark menu. The shade of the text shows on light and dark alike.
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
