#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

namespace plenko {

class ContentUnavailableView;

// The board window's page for a failed start: the failure's text, selectable so that it can be copied,
// and "Try again".
class StartupFailureView final : public QWidget {
    Q_OBJECT

public:
    StartupFailureView(const QString& message, std::function<void()> retry, QWidget* parent = nullptr);

    QString message() const;
    QPushButton* retryButton() const { return retry; }
    ContentUnavailableView* page() const { return content; }

private:
    ContentUnavailableView* content = nullptr;
    QPushButton* retry = nullptr;
};

} // namespace plenko
