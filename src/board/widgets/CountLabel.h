#pragma once

#include "widgets/PlatformColors.h"

#include <QFont>
#include <QWidget>

namespace plenko {

// A whole number in tabular digits, so that a column of counts lines up and a count keeps its width.
class CountLabel final : public QWidget {
    Q_OBJECT

public:
    CountLabel(PlatformColor colour, const QFont& font, QWidget* parent = nullptr);

    qsizetype value() const { return number; }
    void setValue(qsizetype value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PlatformColor tint;
    qsizetype number = 0;
};

} // namespace plenko
