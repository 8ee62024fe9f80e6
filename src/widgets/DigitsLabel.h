#pragma once

#include "widgets/PlatformColors.h"

#include <QString>
#include <QWidget>

namespace plenko {

// A short text whose digits keep equal widths (a total, a running clock), in the secondary colour.
class DigitsLabel final : public QWidget {
    Q_OBJECT

public:
    explicit DigitsLabel(QWidget* parent = nullptr);

    const QString& text() const { return shown; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString shown;
};

} // namespace plenko
