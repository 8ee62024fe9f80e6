#include "app/AppModel.h"
#include "app/AppearanceSetting.h"
#include "app/ApplicationIdentity.h"
#include "app/InstallLocation.h"
#include "app/PlenkoAppDelegate.h"
#include "app/SingleInstance.h"
#include "app/widgets/PlenkoApp.h"
#include "app/widgets/PlenkoStyle.h"
#include "desktop/DesktopApplication.h"
#include "desktop/DesktopNotifier.h"
#include "desktop/SleepMonitor.h"
#include "desktop/Workspace.h"
#include "desktop/widgets/ClipboardPasteboard.h"
#include "desktop/widgets/MessageWindowNotifier.h"
#include "desktop/widgets/QtOpenPanel.h"
#include "platform/InstallLayout.h"
#include "platform/JsonPreferenceSuite.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QFileInfo>
#include <QSystemTrayIcon>

#include <cstdio>

#include <unistd.h>

#include <qcoro/qcorotask.h>

namespace {

void report(const QString& line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

// Only with PLENKO_TEST_EVENTS set: one line on standard output for where the badge process and the icon were found,
// for each change of the start-up state and of the timer, for each activation another launch asked for, and when the
// application terminates, so that a test driving the process knows where it stands. Nothing else reads the variable.
void reportEventsForTests(plenko::AppModel& app, plenko::DesktopApplication& application)
{
    if (!qEnvironmentVariableIsSet("PLENKO_TEST_EVENTS"))
        return;
    // Where this copy found the rest of its installation.
    const plenko::InstallLayout layout = plenko::InstallLayout::ofThisProcess();
    for (const auto& [what, path] : {std::pair {QStringLiteral("badge service "), layout.badgeServiceExecutable()},
             std::pair {QStringLiteral("application icon "), layout.applicationIconFile()}})
        report(what + (QFileInfo(path).isFile() ? path : QStringLiteral("missing")));
    using Kind = plenko::AppModel::Startup::Kind;
    QObject::connect(&app, &plenko::AppModel::startupChanged, &app, [&app] {
        const auto& startup = app.startup();
        report(startup.kind == Kind::ready     ? QStringLiteral("startup ready")
                : startup.kind == Kind::failed ? QStringLiteral("startup failed: ") + startup.message
                                               : QStringLiteral("startup starting"));
    });
    QObject::connect(&app, &plenko::AppModel::timerChanged, &app, [&app] {
        if (plenko::TimerModel* timer = app.timer()) {
            QObject::connect(timer, &plenko::TimerModel::runningChanged, timer, [timer] {
                report(timer->isRunning() ? QStringLiteral("timer running") : QStringLiteral("timer idle"));
            });
        }
    });
    QObject::connect(&application, &plenko::DesktopApplication::willTerminate, &application,
        [] { report(QStringLiteral("terminating")); });
    QObject::connect(&application, &plenko::DesktopApplication::activationRequested, &application,
        [](const QString& token) { report(QStringLiteral("activated ") + token); });
}

// Plenko's look and name on the application object.
void dressApplication()
{
    QApplication::setStyle(new plenko::PlenkoStyle);
    plenko::applyApplicationIdentity(plenko::InstallLayout::ofThisProcess());
}

// Whether a window on this platform is one the user can see.
bool windowsAreSeen()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
}

// The error of a launch that handed over and is about to end, shown where the user sees it: a desktop notification,
// else a window that stays until they close it.
void showBeforeExit(int& qtArgumentCount, char* argv[], const QString& title, const QString& text)
{
    // Without a display only the notification can be tried; an application object for the window would fail.
    if (!qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && !qEnvironmentVariableIsSet("DISPLAY")
        && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        QCoreApplication core(qtArgumentCount, argv);
        QCoro::waitFor(plenko::FreedesktopNotifier().notify(title, text));
        return;
    }
    QApplication qtApplication(qtArgumentCount, argv);
    dressApplication();
    if (QCoro::waitFor(plenko::FreedesktopNotifier().notify(title, text)) || !windowsAreSeen())
        return;
    plenko::MessageWindowNotifier window;
    QObject::connect(&window, &plenko::MessageWindowNotifier::closed, &qtApplication, &QCoreApplication::quit);
    QCoro::waitFor(window.notify(title, text));
    qtApplication.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    using Command = plenko::SingleInstance::Launch::Command;
    const plenko::SingleInstance::Launch launch = plenko::SingleInstance::Launch::ofThisProcess(argc, argv);
    switch (launch.command) {
    case Command::help:
        std::fputs(plenko::SingleInstance::Launch::usage().toLocal8Bit().constData(), stdout);
        return 0;
    case Command::version:
        std::fputs("plenko " PLENKO_VERSION "\n", stdout);
        return 0;
    case Command::refused:
        std::fputs(QString(launch.refusal + u'\n').toLocal8Bit().constData(), stderr);
        return 2;
    case Command::run:
        break;
    }

    // First of all: a launch that finds Plenko running hands its folders over and ends here, without a display.
    plenko::SingleInstance instance(launch);
    int qtArgumentCount = instance.launch().qtArgumentCount;
    // A file manager's action throws standard error away: what it says is shown where the user sees it as well.
    const bool errorsUnseen = !::isatty(STDERR_FILENO);
    if (const std::optional<int> status = instance.handOver()) {
        if (errorsUnseen && !instance.handOverError().isEmpty())
            showBeforeExit(qtArgumentCount, argv, instance.noticeTitle(), instance.handOverError());
        return *status;
    }

    // Before QApplication, so that every thread starts with these signals blocked: a SIGTERM from the session, like
    // Ctrl+C in a terminal, is a quit request that the delegate answers.
    plenko::TerminationSignals termination;
    QApplication qtApplication(qtArgumentCount, argv);
    dressApplication();
    // Every quit goes through the delegate.
    QApplication::setQuitOnLastWindowClosed(false);
    if (errorsUnseen) {
        auto notifications = std::make_shared<plenko::FreedesktopNotifier>();
        instance.notifier = windowsAreSeen() ? std::make_shared<plenko::FallbackNotifier>(
                                notifications, std::make_shared<plenko::MessageWindowNotifier>())
                                             : std::shared_ptr<plenko::DesktopNotifier>(notifications);
    }

    plenko::DesktopApplication application;
    QObject::connect(
        &termination, &plenko::TerminationSignals::received, &application, &plenko::DesktopApplication::terminate);
    termination.listen();

    plenko::PlenkoAppDelegate delegate(std::make_shared<plenko::LogindSleepMonitor>());
    application.setDelegate(&delegate);
    int status = 0;
    {
        // The folder panel keeps the folder last chosen from in the standard preferences.
        const auto openPanel = std::make_shared<plenko::QtOpenPanel>(
            plenko::JsonPreferenceSuiteProvider::system().open(plenko::AppPlatform::standardSuiteName()));
        const plenko::AppPlatform platform = plenko::AppPlatform::system(
            &application, plenko::BoardPlatform::system(openPanel, std::make_shared<plenko::ClipboardPasteboard>()));
        plenko::AppModel app(platform);
        instance.serve(app, application);
        plenko::AppearanceSetting appearance(platform.standardDefaults);
        reportEventsForTests(app, application);
        plenko::PlenkoApp::Options options;
        options.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
        options.workspace = std::make_shared<plenko::DesktopWorkspace>();
        options.finder = plenko::FinderIntegrationPlatform::system();
        plenko::PlenkoApp windows(app, appearance, application, plenko::InstallLocation::check(), std::move(options));
        // A second launch brings the board window back, from the tray or minimised alike.
        QObject::connect(
            &application, &plenko::DesktopApplication::activationRequested, &windows, &plenko::PlenkoApp::activate);
        application.finishLaunching();
        windows.openWindow(plenko::PlenkoApp::boardWindowID());
        status = qtApplication.exec();
    }
    application.setDelegate(nullptr);
    instance.notifier.reset();
    return status;
}
