#include "desktop/DesktopApplication.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace plenko {

ApplicationDelegate::~ApplicationDelegate() = default;

DesktopApplication::DesktopApplication(std::function<void()> quit, QObject* parent)
    : QObject(parent)
    , quit(quit ? std::move(quit) : [] { QCoreApplication::exit(0); })
{
}

DesktopApplication::~DesktopApplication() = default;

void DesktopApplication::finishLaunching()
{
    if (appDelegate)
        appDelegate->applicationDidFinishLaunching(*this);
}

void DesktopApplication::activate(const QString& activationToken)
{
    // Wayland lets a window take the focus only with the launcher's token, which Qt reads from here when the window
    // asks to be activated.
    if (!activationToken.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    Q_EMIT activationRequested(activationToken);
}

void DesktopApplication::terminate()
{
    if (awaitingReply || terminated)
        return;
    if (!appDelegate) {
        quitNow();
        return;
    }
    // The delegate may reply before it has given its answer.
    awaitingReply = true;
    const auto answer = appDelegate->applicationShouldTerminate(*this);
    if (answer == ApplicationDelegate::TerminateReply::terminateNow) {
        awaitingReply = false;
        if (!terminated)
            quitNow();
    }
}

void DesktopApplication::replyToApplicationShouldTerminate(bool shouldTerminate)
{
    if (!awaitingReply)
        return;
    awaitingReply = false;
    if (shouldTerminate)
        quitNow();
}

void DesktopApplication::quitNow()
{
    terminated = true;
    Q_EMIT willTerminate();
    quit();
}

} // namespace plenko
