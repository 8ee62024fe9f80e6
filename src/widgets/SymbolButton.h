#pragma once

#include "widgets/SymbolView.h"

#include <QAbstractButton>
#include <QString>

namespace plenko {

// A borderless button that is one symbol, painted at its size in a colour that follows the appearance;
// pressed, it dims.
class SymbolButton final : public QAbstractButton {
    Q_OBJECT

public:
    using Colour = SymbolView::Colour;

    SymbolButton(QString symbol, Colour colour, int size, QWidget* parent = nullptr);

    const QString& symbol() const { return name; }
    QColor colour() const;

    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QString name;
    const Colour tint;
    const int side;
};

} // namespace plenko
