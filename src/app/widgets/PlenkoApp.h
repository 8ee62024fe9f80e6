#pragma once

#include "app/InstallLocation.h"
#include "board/widgets/BoardViewServices.h"
#include "finder/FinderIntegration.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QWidget;

namespace plenko {

class AppModel;
class AppearanceSetting;
class BoardWindow;
class DesktopApplication;
class MenuBarExtra;
class PlenkoCommands;
class Workspace;

// The application's windows and its tray item over the one AppModel: the board window, the analytics,
// diagnostics and settings windows, each made once and brought to the front when opened again, and the
// menu commands whose menu bar every window carries. Each window comes back where it was left in an
// earlier run; one opened the first time stands in the middle of the board window (the board window in
// the middle of its screen). Ctrl+W closes the window in front, the board window apart. Main thread only.
class PlenkoApp final : public QObject {
    Q_OBJECT

public:
    struct Options {
        // Whether the desktop shows tray items; without one, closing the board window quits.
        bool trayAvailable = false;
        std::shared_ptr<Workspace> workspace;
        BoardViewServices boardViews;
        // What the settings window's file-manager section reaches.
        FinderIntegrationPlatform finder;
    };

    static QString boardWindowID() { return QStringLiteral("board"); }
    static QString analyticsWindowID() { return QStringLiteral("analytics"); }
    static QString diagnosticsWindowID() { return QStringLiteral("diagnostics"); }
    static QString settingsWindowID() { return QStringLiteral("settings"); }

    PlenkoApp(AppModel& app, AppearanceSetting& appearance, DesktopApplication& application,
        InstallLocation::Verdict installLocation, Options options, QObject* parent = nullptr);
    ~PlenkoApp() override;

    // Makes the window the first time, then shows it, raises it and gives it the focus. Null for an
    // identifier that names no window.
    QWidget* openWindow(const QString& identifier);
    // The window once made; null before and for an unknown identifier.
    QWidget* window(const QString& identifier) const { return windows.value(identifier); }
    BoardWindow& boardWindow();
    MenuBarExtra& menuBarExtra() const { return *extra; }
    PlenkoCommands& commands() const { return *menuCommands; }
    QAction& quitAction() const;

    // A second launch asked for Plenko: its board window comes to the front.
    void activate();

protected:
    // Keeps each window's place as it is hidden.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the window, places it and keeps it; null for an identifier that names no window.
    QWidget* makeWindow(const QString& identifier);
    // Where the new window first shows: where it was left, else in the middle of the board window.
    void place(QWidget& window, const QString& identifier);
    void savePlace(const QWidget& window) const;

    AppModel& app;
    AppearanceSetting& appearance;
    DesktopApplication& application;
    const InstallLocation::Verdict installLocation;
    const Options options;
    std::unique_ptr<PlenkoCommands> menuCommands;
    std::unique_ptr<MenuBarExtra> extra;
    QHash<QString, QWidget*> windows;
};

} // namespace plenko
