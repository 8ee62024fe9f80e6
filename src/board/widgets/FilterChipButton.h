#pragma once

#include <QAbstractButton>
#include <QString>

#include <optional>

namespace plenko {

// One active filter in the filter bar's chips row: a capsule with the project's dot when it has a
// colour, the label as plain text and a cross. The whole capsule is one button.
class FilterChipButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit FilterChipButton(QWidget* parent = nullptr);

    const QString& label() const { return labelText; }
    const std::optional<QString>& colorHex() const { return dotColor; }
    void setFace(const QString& label, const std::optional<QString>& colorHex);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString labelText;
    std::optional<QString> dotColor;
};

} // namespace plenko
