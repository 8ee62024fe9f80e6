#pragma once

#include "storage/CardStatus.h"

#include <QWidget>

namespace plenko {

// The status lamp of a column's header: a hollow ring for not started, a dot with a halo for in
// progress, a plain dot otherwise, in the status's accent. Its help text is the status's title.
class StatusLamp final : public QWidget {
    Q_OBJECT

public:
    // The lamp itself; the halo reaches beyond it.
    static constexpr int lampSize = 8;
    static constexpr int haloSize = 14;

    explicit StatusLamp(CardStatus status, QWidget* parent = nullptr);

    CardStatus status() const { return shown; }
    QSize sizeHint() const override { return QSize(haloSize, haloSize); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CardStatus shown;
};

} // namespace plenko
