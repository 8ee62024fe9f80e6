#pragma once

#include "app/InstallLocation.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace plenko {

class AppModel;
class AppearanceSetting;
class BoardModel;
class DesktopApplication;
class Workspace;

// The board window until the board's own views exist: it runs start-up each time it is shown and shows how far it got,
// the failure with "Try again", or how many cards the board holds; or, in place of all of that, the install-location
// gate. Closing it asks to quit, since nothing else keeps the application reachable yet.
class StartupWindow final : public QWidget {
    Q_OBJECT

public:
    StartupWindow(AppModel& app, AppearanceSetting& appearance, DesktopApplication& application,
        InstallLocation::Verdict installLocation, std::shared_ptr<Workspace> workspace, QWidget* parent = nullptr);
    ~StartupWindow() override;

    // What the page says now, for tests.
    QString headline() const;
    QString message() const;
    QPushButton* retryButton() const { return retry; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void watchBoard();
    void refresh();

    AppModel& app;
    AppearanceSetting& appearance;
    DesktopApplication& application;
    QLabel* title = nullptr;
    QLabel* detail = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* retry = nullptr;
    QPointer<BoardModel> watchedBoard;
};

} // namespace plenko
