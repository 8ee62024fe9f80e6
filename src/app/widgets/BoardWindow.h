#pragma once

#include <QMainWindow>

#include <functional>

namespace plenko {

class RootView;

// The main window: "Plenko", with the menu bar and the root view. Closing it hides it when Plenko
// stays reachable from the tray; otherwise closing it is a request to quit, which the application
// delegate answers.
class BoardWindow final : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize defaultSize {1180, 760};

    // keepsRunning tells, when the window is closed, whether Plenko runs on without it; quit asks to quit.
    BoardWindow(
        RootView* root, std::function<bool()> keepsRunning, std::function<void()> quit, QWidget* parent = nullptr);

    RootView* rootView() const { return root; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    RootView* const root;
    const std::function<bool()> keepsRunning;
    const std::function<void()> quit;
};

} // namespace plenko
