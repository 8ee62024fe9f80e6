#pragma once

#include <QWidget>

namespace plenko {

// A horizontal hairline in the separator colour, as wide as its layout makes it less its contents margins.
class Divider final : public QWidget {
    Q_OBJECT

public:
    explicit Divider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace plenko
