/*
 * Keeps a logind delay inhibitor ready between sleeps and gives it away when one begins. The first
 * successful observeWillSleep subscribes to PrepareForSleep and asks for an inhibitor, which
 * arrives later, in takeInhibitor's callback. The signal then drives the cycle: its true passes
 * the inhibitor to the handler, its false asks for the next one.
 */
#include "desktop/SleepMonitor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

namespace plenko {

namespace {

const QString login1Service = QStringLiteral("org.freedesktop.login1");
const QString login1Path = QStringLiteral("/org/freedesktop/login1");
const QString login1Manager = QStringLiteral("org.freedesktop.login1.Manager");

// The inhibitor's descriptor; logind lets the sleep go on once every copy of it is closed.
class InhibitorDelay final : public SleepMonitor::Delay {
public:
    explicit InhibitorDelay(QDBusUnixFileDescriptor descriptor)
        : descriptor(std::move(descriptor))
    {
    }

private:
    QDBusUnixFileDescriptor descriptor; // closes its copy when destroyed
};

// What the handler gets when no inhibitor is held: nothing to release.
class NoDelay final : public SleepMonitor::Delay { };

} // namespace

SleepMonitor::Delay::~Delay() = default;
SleepMonitor::~SleepMonitor() = default;

LogindSleepMonitor::LogindSleepMonitor(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , bus(std::move(bus))
{
}

LogindSleepMonitor::~LogindSleepMonitor() = default;

void LogindSleepMonitor::observeWillSleep(Handler observer)
{
    handler = std::move(observer);
    // Once subscribed, a later call only swaps the handler, so one signal never arrives twice.
    // While the subscription has not succeeded, each call tries again.
    if (listening || !bus.isConnected())
        return;
    listening = bus.connect(
        login1Service, login1Path, login1Manager, QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    if (listening)
        takeInhibitor();
}

void LogindSleepMonitor::prepareForSleep(bool start)
{
    if (!start) {
        // Awake again: be ready for the next sleep.
        takeInhibitor();
        return;
    }
    // Moved out, not copied: a copy left in the member would hold up the sleep after the handler
    // had let go of its own.
    std::shared_ptr<Delay> delay = std::move(inhibitor);
    inhibitor.reset();
    if (!delay)
        delay = std::make_shared<NoDelay>();
    if (handler)
        handler(std::move(delay));
}

void LogindSleepMonitor::takeInhibitor()
{
    // One inhibitor or one pending call at a time; a wake signal during either asks for nothing
    // more.
    if (inhibitor || requesting)
        return;
    QDBusMessage call
        = QDBusMessage::createMethodCall(login1Service, login1Path, login1Manager, QStringLiteral("Inhibit"));
    call.setArguments({QStringLiteral("sleep"), QStringLiteral("Plenko"),
        QStringLiteral("Ending the running work session"), QStringLiteral("delay")});
    requesting = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        requesting = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
        // After an error inhibitor stays null: the next sleep brings the handler a NoDelay, and
        // the next wake asks again.
        if (!reply.isError() && reply.value().isValid())
            inhibitor = std::make_shared<InhibitorDelay>(reply.value());
        Q_EMIT inhibitorAnswered();
    });
}

} // namespace plenko
