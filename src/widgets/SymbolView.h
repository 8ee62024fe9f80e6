#pragma once

#include "widgets/AdaptiveColor.h"
#include "widgets/PlatformColors.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <variant>

namespace plenko {

// One symbol painted at the widget's size, in a platform colour or an adaptive one, resolved at each
// paint so that it follows the appearance.
class SymbolView final : public QWidget {
    Q_OBJECT

public:
    using Colour = std::variant<PlatformColor, AdaptiveColor>;

    SymbolView(QString symbol, Colour colour, int size, QWidget* parent = nullptr);

    const QString& symbol() const { return name; }
    void setSymbol(const QString& symbol);
    // The colour it paints in now.
    QColor colour() const;
    // A colour of either kind as it is drawn in widget now.
    static QColor resolve(const Colour& colour, const QWidget& widget);

    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name;
    const Colour tint;
    const int side;
};

} // namespace plenko
