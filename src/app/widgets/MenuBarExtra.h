#pragma once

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

// Plenko's item in the desktop's tray: the timer's menu, or "Plenko is still starting up." until the
// models exist, followed by the entries that bring the board window back and quit. Where the desktop
// has no tray the same menu opens from a button in the board window's menu bar.
class MenuBarExtra final : public QObject {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> openBoardWindow;
        std::function<void()> quit;
    };

    MenuBarExtra(AppModel& app, bool trayAvailable, Actions actions, QObject* parent = nullptr);
    ~MenuBarExtra() override;

    bool hasTray() const { return tray != nullptr; }
    QSystemTrayIcon* trayIcon() const { return tray; }
    // Rebuilt each time it opens.
    QMenu& menu() const { return *popup; }
    // Fills the menu from the models as they are now; tests read it unshown.
    void fillMenu(QMenu& menu) const;
    // The label in the board window's menu bar, for a desktop without a tray.
    QToolButton* makeCornerButton(QWidget* parent) const;

private:
    AppModel& app;
    const Actions actions;
    std::unique_ptr<QMenu> popup;
    QSystemTrayIcon* tray = nullptr;
};

} // namespace plenko
