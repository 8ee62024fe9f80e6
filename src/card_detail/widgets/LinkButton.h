#pragma once

#include <QAbstractButton>

namespace plenko {

// A button drawn as a link: its text alone, in the accent colour, dimmed while pressed or disabled.
class LinkButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit LinkButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace plenko
