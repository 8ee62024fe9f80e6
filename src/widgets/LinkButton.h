#pragma once

#include <QAbstractButton>

namespace plenko {

// A button drawn as a link: its text alone, in the palette's link colour, underlined under the pointer.
class LinkButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit LinkButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hovering = false;
};

} // namespace plenko
