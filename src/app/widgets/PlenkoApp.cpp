#include "app/widgets/PlenkoApp.h"

#include "app/AppModel.h"
#include "app/widgets/BoardWindow.h"
#include "app/widgets/MenuBarExtra.h"
#include "app/widgets/PlenkoCommands.h"
#include "app/widgets/RootView.h"
#include "app/widgets/StartupGatedView.h"
#include "platform/desktop/DesktopApplication.h"
#include "time/widgets/AnalyticsView.h"

#include <QAction>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

QWidget* analyticsView(QObject& model)
{
    return new AnalyticsView(static_cast<AnalyticsModel&>(model));
}

// Slot of the diagnostics window's view (DiagnosticsView) over its model.
QWidget* diagnosticsView(QObject&)
{
    return new QWidget;
}

// Slot of the settings window's content (SettingsView) over the application and the appearance.
QWidget* settingsView(AppModel&, AppearanceSetting&)
{
    return new QWidget;
}

QWidget* makeSecondaryWindow(const QString& identifier, const QString& title, QSize size, QWidget* content)
{
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(identifier + u"Window"_s);
    window->setWindowTitle(title);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    window->resize(size);
    return window;
}

} // namespace

PlenkoApp::PlenkoApp(AppModel& appModel, AppearanceSetting& appearanceSetting, DesktopApplication& desktop,
    InstallLocation::Verdict verdict, Options appOptions, QObject* parent)
    : QObject(parent)
    , app(appModel)
    , appearance(appearanceSetting)
    , application(desktop)
    , installLocation(verdict)
    , options(std::move(appOptions))
{
    const QPointer<DesktopApplication> target(&application);
    quit = new QAction(tr("Quit Plenko"), this);
    quit->setObjectName(u"quit"_s);
    quit->setShortcut(QKeySequence(u"Ctrl+Q"_s));
    connect(quit, &QAction::triggered, this, [target] {
        if (target)
            target->terminate();
    });
    const QPointer<PlenkoApp> self(this);
    extra = std::make_unique<MenuBarExtra>(app, options.trayAvailable,
        MenuBarExtra::Actions {[self] {
                                   if (self)
                                       self->openWindow(boardWindowID());
                               },
            [target] {
                if (target)
                    target->terminate();
            }});
}

PlenkoApp::~PlenkoApp()
{
    // Windows first: their views refer to the models and to the tray's menu.
    qDeleteAll(windows);
}

BoardWindow& PlenkoApp::boardWindow()
{
    if (!windows.contains(boardWindowID()))
        windows.insert(boardWindowID(), makeWindow(boardWindowID()));
    return *static_cast<BoardWindow*>(windows.value(boardWindowID()));
}

QWidget* PlenkoApp::openWindow(const QString& identifier)
{
    QWidget* window = identifier == boardWindowID() ? &boardWindow() : windows.value(identifier);
    if (!window) {
        window = makeWindow(identifier);
        if (!window)
            return nullptr;
        windows.insert(identifier, window);
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void PlenkoApp::activate()
{
    openWindow(boardWindowID());
}

QWidget* PlenkoApp::makeWindow(const QString& identifier)
{
    QWidget* window = nullptr;
    if (identifier == boardWindowID()) {
        auto* root = new RootView(
            app, appearance, application, installLocation, RootView::Services {options.workspace, options.boardViews});
        const QPointer<DesktopApplication> target(&application);
        const bool tray = extra->hasTray();
        auto* board = new BoardWindow(
            root, [tray] { return tray; },
            [target] {
                if (target)
                    target->terminate();
            });
        PlenkoCommands::build(*board->menuBar(), app, *quit);
        if (!tray)
            board->menuBar()->setCornerWidget(extra->makeCornerButton(board->menuBar()));
        window = board;
    } else if (identifier == analyticsWindowID()) {
        auto* content = new StartupGatedView([this] { return static_cast<QObject*>(app.analytics()); }, analyticsView);
        connect(&app, &AppModel::analyticsChanged, content, &StartupGatedView::refresh);
        window = makeSecondaryWindow(identifier, tr("Analytics"), QSize(720, 720), content);
    } else if (identifier == diagnosticsWindowID()) {
        auto* content
            = new StartupGatedView([this] { return static_cast<QObject*>(app.diagnostics()); }, diagnosticsView);
        connect(&app, &AppModel::diagnosticsChanged, content, &StartupGatedView::refresh);
        window = makeSecondaryWindow(identifier, tr("Plenko Diagnostics"), QSize(760, 680), content);
    } else if (identifier == settingsWindowID()) {
        window = makeSecondaryWindow(identifier, tr("Settings"), QSize(480, 420), settingsView(app, appearance));
    } else {
        return nullptr;
    }
    // Ctrl+Q quits from every window.
    window->addAction(quit);
    return window;
}

} // namespace plenko
