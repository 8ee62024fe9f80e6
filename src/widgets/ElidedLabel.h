#pragma once

#include <QString>
#include <QWidget>

namespace plenko {

// One line of plain text that is shortened in the middle when it does not fit, so that the start of a
// name and its extension both stay visible. The whole text is its tooltip while it is shortened.
class ElidedLabel final : public QWidget {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    const QString& text() const { return full; }
    void setText(const QString& text);
    // What it shows at its present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString full;
};

} // namespace plenko
