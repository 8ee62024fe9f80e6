#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace plenko {

// Stands where a chart has nothing to draw: the message, dimmed and centred, on a faint rounded panel
// the full width of the section and at least 120 points high.
class EmptyChartHint final : public QWidget {
    Q_OBJECT

public:
    explicit EmptyChartHint(const QString& message, QWidget* parent = nullptr);

    QString message() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* text = nullptr;
};

} // namespace plenko
