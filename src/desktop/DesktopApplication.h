#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace plenko {

class DesktopApplication;

// What the application object asks of its delegate.
class ApplicationDelegate {
public:
    enum class TerminateReply { terminateNow, terminateLater };

    virtual ~ApplicationDelegate();
    virtual void applicationDidFinishLaunching(DesktopApplication& application) = 0;
    // A later answer holds the quit until the delegate replies through the application.
    virtual TerminateReply applicationShouldTerminate(DesktopApplication& sender) = 0;
};

// The process's application object as its delegate sees it. Every way of quitting (the window, a menu
// command, SIGTERM from the session) goes through terminate(), so that the delegate is asked first.
// Main thread only.
class DesktopApplication final : public QObject {
    Q_OBJECT

public:
    // quit ends the event loop; tests hand in their own.
    explicit DesktopApplication(std::function<void()> quit = nullptr, QObject* parent = nullptr);
    ~DesktopApplication() override;

    // Not owned; it must outlive this object or be taken away first.
    void setDelegate(ApplicationDelegate* delegate) { appDelegate = delegate; }
    ApplicationDelegate* delegate() const { return appDelegate; }

    // The object that serves the "Add to Plenko Board" entry; not owned.
    void setServicesProvider(QObject* provider) { services = provider; }
    QObject* servicesProvider() const { return services; }

    // Tells the delegate that launching has finished; call once, before the event loop runs.
    void finishLaunching();

    // Brings the application to the front, as another launch asked with its activation token (empty when it had
    // none): the token is handed to the windowing system for the next activation, and activationRequested tells the
    // windows.
    void activate(const QString& activationToken);

    // Asks the delegate, then quits at once or waits for its reply. A request made while a reply is
    // awaited changes nothing.
    void terminate();
    // The delegate's answer to a later reply; only true quits. Ignored when no reply is awaited.
    void replyToApplicationShouldTerminate(bool shouldTerminate);
    bool isAwaitingTerminationReply() const { return awaitingReply; }

Q_SIGNALS:
    // Right before the event loop is told to end.
    void willTerminate();
    // The board window should come to the front.
    void activationRequested(const QString& activationToken);

private:
    void quitNow();

    std::function<void()> quit;
    ApplicationDelegate* appDelegate = nullptr;
    QPointer<QObject> services;
    bool awaitingReply = false;
    bool terminated = false;
};

} // namespace plenko
