#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace plenko {

class LinkButton;

// The strip under the filter bar that shows an error: a warning symbol, the text (plain, selectable)
// and "Dismiss".
class ErrorBanner final : public QWidget {
    Q_OBJECT

public:
    explicit ErrorBanner(std::function<void()> dismiss, QWidget* parent = nullptr);

    QString message() const;
    void setMessage(const QString& message);
    QLabel* messageLabel() const { return text; }
    LinkButton* dismissButton() const { return button; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* text = nullptr;
    LinkButton* button = nullptr;
};

} // namespace plenko
