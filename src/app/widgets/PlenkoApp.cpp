/*
 * Creates the application's windows on demand and looks after them until it goes itself. Menu
 * commands, the tray entry and activate() lead to openWindow(), which finds the window in the hash
 * or has makeWindow() build, place and register it. When a window is hidden, the event filter
 * saves its place under its identifier. The constructor makes the commands and the tray item but
 * no window, since makeWindow() needs both. The hash is what keeps hold of the windows, and the
 * destructor deletes them from it.
 */
#include "app/widgets/PlenkoApp.h"

#include "app/AppModel.h"
#include "app/widgets/BoardWindow.h"
#include "app/widgets/DiagnosticsView.h"
#include "app/widgets/FittedScrollArea.h"
#include "app/widgets/MenuBarExtra.h"
#include "app/widgets/PlenkoCommands.h"
#include "app/widgets/RootView.h"
#include "app/widgets/SettingsView.h"
#include "app/widgets/StartupGatedView.h"
#include "app/widgets/WindowPlacement.h"
#include "desktop/DesktopApplication.h"
#include "platform/PreferenceSuite.h"
#include "time/widgets/AnalyticsView.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// The cast is unchecked, so this may only be paired with a getter that returns the AnalyticsModel.
QWidget* analyticsView(QObject& model)
{
    return new AnalyticsView(static_cast<AnalyticsModel&>(model));
}

// A window of its own with the menu bar, so that the commands work while the board window is hidden.
QWidget* makeSecondaryWindow(
    const QString& identifier, const QString& title, QWidget* content, PlenkoCommands& commands)
{
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(identifier + u"Window"_s);
    window->setWindowTitle(title);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* menuBar = new QMenuBar(window);
    commands.addMenus(*menuBar);
    layout->setMenuBar(menuBar);
    layout->addWidget(content);
    // The desktop's usual key for closing the window in front.
    auto* close = new QAction(window);
    close->setObjectName(u"closeWindow"_s);
    close->setShortcuts(QKeySequence::Close);
    close->setShortcutContext(Qt::WindowShortcut);
    // WA_DeleteOnClose is not set, so closing only hides the window; it stays in the hash and can
    // be opened again.
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
    // No menu holds this action, so the window itself must, or its shortcut would not fire.
    window->addAction(close);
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
    // The callbacks below are kept by the commands and the tray item and run later, so they check
    // through these pointers that their target still lives.
    const QPointer<DesktopApplication> target(&application);
    const QPointer<PlenkoApp> self(this);
    const auto opener = [self](const QString& identifier) {
        return [self, identifier] {
            if (self)
                self->openWindow(identifier);
        };
    };
    menuCommands = std::make_unique<PlenkoCommands>(app,
        WindowActions {
            opener(analyticsWindowID()), opener(diagnosticsWindowID()), opener(settingsWindowID()), [target] {
                if (target)
                    target->terminate();
            }});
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
    // The windows still open are left as they stand now, for the next run.
    for (QWidget* window : std::as_const(windows)) {
        // Deleting a visible window sends it a Hide event, which would otherwise reach
        // eventFilter() in the middle of this teardown.
        window->removeEventFilter(this);
        // A window hidden earlier had its place saved at that moment.
        if (window->isVisible())
            savePlace(*window);
    }
    // Windows first: their views refer to the models and to the tray's menu.
    qDeleteAll(windows);
}

bool PlenkoApp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide) {
        if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow())
            savePlace(*window);
    }
    return QObject::eventFilter(watched, event);
}

void PlenkoApp::savePlace(const QWidget& window) const
{
    // A window that is not in the hash gives an empty identifier and is not saved; without a
    // preference suite nothing is.
    const QString identifier = windows.key(const_cast<QWidget*>(&window));
    if (PreferenceSuite* suite = app.standardDefaults().get(); suite && !identifier.isEmpty())
        WindowPlacement::save(window, *suite, identifier);
}

void PlenkoApp::place(QWidget& window, const QString& identifier)
{
    if (const PreferenceSuite* suite = app.standardDefaults().get();
        suite && WindowPlacement::restore(window, *suite, identifier))
        return;
    // The reference is also null when the board window has not been made yet, so another window
    // opened before it is centred as the board window would be.
    WindowPlacement::centre(window, identifier == boardWindowID() ? nullptr : windows.value(boardWindowID()));
}

QAction& PlenkoApp::quitAction() const
{
    return menuCommands->action(PlenkoCommands::Command::quit);
}

BoardWindow& PlenkoApp::boardWindow()
{
    if (!windows.contains(boardWindowID()))
        makeWindow(boardWindowID());
    // The cast holds because makeWindow() files only a BoardWindow under this identifier.
    return *static_cast<BoardWindow*>(windows.value(boardWindowID()));
}

QWidget* PlenkoApp::openWindow(const QString& identifier)
{
    QWidget* window = identifier == boardWindowID() ? &boardWindow() : windows.value(identifier);
    if (!window)
        window = makeWindow(identifier);
    if (!window)
        return nullptr;
    // Clears the minimised flag alone: a window that was both maximised and minimised comes back
    // maximised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    // Shown first, since a hidden window cannot take the focus.
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void PlenkoApp::activate()
{
    openWindow(boardWindowID());
}

// Call it only for an identifier that has no window yet: a second insert would replace the first
// pointer, and the destructor would no longer delete that window.
QWidget* PlenkoApp::makeWindow(const QString& identifier)
{
    QWidget* window = nullptr;
    if (identifier == boardWindowID()) {
        auto* root = new RootView(
            app, appearance, application, installLocation, RootView::Services {options.workspace, options.boardViews});
        const QPointer<DesktopApplication> target(&application);
        // Read once and copied into the board window's callback, so that the answer matches the
        // choice of corner button below.
        const bool tray = extra->hasTray();
        auto* board = new BoardWindow(
            root, [tray] { return tray; },
            [target] {
                if (target)
                    target->terminate();
            });
        menuCommands->addMenus(*board->menuBar());
        if (!tray)
            board->menuBar()->setCornerWidget(extra->makeCornerButton(board->menuBar()));
        window = board;
    } else if (identifier == analyticsWindowID()) {
        // The view gets a way to ask for the model, not the model itself, as start-up or a retry
        // can bring a new one; the signal below makes it refresh then.
        auto* content = new StartupGatedView([this] { return static_cast<QObject*>(app.analytics()); }, analyticsView);
        connect(&app, &AppModel::analyticsChanged, content, &StartupGatedView::refresh);
        window = makeSecondaryWindow(identifier, tr("Analytics"), content, *menuCommands);
        window->resize(720, 720);
    } else if (identifier == diagnosticsWindowID()) {
        auto* content = new StartupGatedView([this] { return static_cast<QObject*>(app.diagnostics()); },
            [](QObject& model) { return new DiagnosticsView(*qobject_cast<DiagnosticsModel*>(&model)); });
        connect(&app, &AppModel::diagnosticsChanged, content, &StartupGatedView::refresh);
        window = makeSecondaryWindow(identifier, tr("Plenko Diagnostics"), content, *menuCommands);
        window->resize(760, 680);
    } else if (identifier == settingsWindowID()) {
        window = makeSecondaryWindow(identifier, tr("Settings"),
            new FittedScrollArea(new SettingsView(app, appearance, options.finder)), *menuCommands);
        // As wide as the form and as tall as its rows, which change when start-up ends.
        window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    } else {
        return nullptr;
    }
    // The order matters: the place is set after the default size and before the first show, and
    // the filter comes last, as savePlace() finds the identifier through the hash.
    place(*window, identifier);
    windows.insert(identifier, window);
    window->installEventFilter(this);
    return window;
}

} // namespace plenko
