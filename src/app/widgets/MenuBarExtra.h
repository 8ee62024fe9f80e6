#pragma once

#include "time/widgets/TimerMenuLabel.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;
class QToolButton;
class QWidget;

namespace plenko {

class AppModel;
class TimerMenuContent;
class TimerTrayItem;

// Plenko's item in the desktop's tray: the timer's label and menu, or the "timer" symbol and "Plenko is
// still starting up." until the models exist, followed by the entries that bring the board window back
// and quit. Where the desktop has no tray the same label and menu sit in the board window's menu bar.
class MenuBarExtra final : public QObject {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> openBoardWindow;
        std::function<void()> quit;
    };

    MenuBarExtra(AppModel& app, bool trayAvailable, Actions actions, QObject* parent = nullptr);
    ~MenuBarExtra() override;

    bool hasTray() const { return trayItem != nullptr; }
    QSystemTrayIcon* trayIcon() const;
    const TimerMenuLabel& label() const { return timerLabel; }
    // Filled again each time it opens and whenever the timer or the board change what it shows.
    QMenu& menu() const { return *popup; }
    // Fills the menu from the models as they are now; tests read it unshown.
    void fillMenu(QMenu& menu);
    // The label in the board window's menu bar, for a desktop without a tray.
    QToolButton* makeCornerButton(QWidget* parent);

private:
    // A start-up or a retry made new models: the label and the menu follow them.
    void followModels();
    // Fills the menu again once the event that changed it is over (it may come from one of its entries).
    void scheduleRefill();

    AppModel& app;
    const Actions actions;
    std::unique_ptr<QMenu> popup;
    TimerMenuLabel timerLabel;
    std::unique_ptr<TimerMenuContent> content;
    TimerTrayItem* trayItem = nullptr;
    bool refillScheduled = false;
};

} // namespace plenko
