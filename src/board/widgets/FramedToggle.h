#pragma once

#include <QAbstractButton>
#include <QString>

namespace plenko {

// A button that stays pressed while on, drawn in the filter bar's field frame: one symbol, shaded
// while it is on.
class FramedToggle final : public QAbstractButton {
    Q_OBJECT

public:
    FramedToggle(QString symbol, qreal symbolSize, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QString symbolName;
    const qreal side;
};

} // namespace plenko
