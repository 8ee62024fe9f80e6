#pragma once

#include "widgets/AdaptiveColor.h"
#include "widgets/PlatformColors.h"

#include <QLabel>

#include <variant>

namespace plenko {

// A plain-text label drawn in a colour that follows the appearance: a platform colour or an adaptive
// one, resolved from the surrounding palette on every palette change.
class ColouredLabel final : public QLabel {
    Q_OBJECT

public:
    using Colour = std::variant<PlatformColor, AdaptiveColor>;

    explicit ColouredLabel(Colour colour, const QString& text = {}, QWidget* parent = nullptr);

    // The colour the text is drawn in now.
    QColor colour() const { return palette().color(QPalette::WindowText); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void recolour();

    const Colour tint;
    bool recolouring = false;
};

} // namespace plenko
