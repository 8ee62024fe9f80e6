/*
 * Runs LogindSleepMonitor against a fake login manager on a private bus, so that no real suspend
 * is needed. The main test walks through one cycle: an inhibitor is taken, sleep is announced, the
 * handler receives the delay and later drops it, waking is announced, and a second inhibitor is
 * taken. The other tests leave out the bus or the login manager and expect that no inhibitor is
 * held. Replies and signals travel through the event loop, so a test has to wait for them before
 * it checks their effect.
 */
#include "desktop/SleepMonitor.h"

#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace plenko {
namespace {

constexpr int busTimeout = 10000; // milliseconds

// logind's manager as far as sleep goes: each Inhibit hands out one end of a pipe and keeps the other,
// so that the test sees when every copy of the handed-out end is closed.
class FakeLogin1 final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    ~FakeLogin1() override
    {
        for (int descriptor : kept)
            ::close(descriptor);
    }

    QList<QStringList> calls;
    QList<int> kept; // read ends, one per Inhibit

    // True when nobody holds the write end of that inhibitor any more.
    bool released(int index) const
    {
        // Nothing is ever written to the pipe. With a write end still open, the non-blocking read
        // fails with -1, which means not released; once the last one is closed it reports end of
        // file, 0.
        char byte = 0;
        return ::read(kept[index], &byte, 1) == 0;
    }

public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode)
    {
        calls.append({what, who, why, mode});
        int ends[2] = {-1, -1};
        // The call is recorded before this point, so a failed pipe leaves calls one longer than
        // kept, and their indexes no longer match.
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return {};
        kept.append(ends[0]);
        // The original write end must be closed here: left open in this process, it would keep
        // released() false for good.
        QDBusUnixFileDescriptor handed(ends[1]); // holds its own copy
        ::close(ends[1]);
        return handed;
    }
};

// Builds the signal by hand with the path and interface the fake is registered under; true
// announces the sleep, false the waking.
QDBusMessage prepareForSleep(bool start)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
    signal << start;
    return signal;
}

TEST(LogindSleepMonitor, WithoutASystemBusNothingHappensAndNothingFails)
{
    LogindSleepMonitor monitor(QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("plenko-test-no-bus")));
    int sleeps = 0;
    monitor.observeWillSleep([&](std::shared_ptr<SleepMonitor::Delay>) { ++sleeps; });
    EXPECT_FALSE(monitor.holdsInhibitor());
    EXPECT_EQ(sleeps, 0);
    QDBusConnection::disconnectFromBus(QStringLiteral("plenko-test-no-bus"));
}

TEST(LogindSleepMonitor, HoldsADelayInhibitorUntilTheHandlerIsDoneWithTheSleep)
{
    test::PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon to stand in for the system bus";
    QDBusConnection service = bus.connect(QStringLiteral("plenko-test-login1"));
    QDBusConnection client = bus.connect(QStringLiteral("plenko-test-client"));
    ASSERT_TRUE(service.isConnected());
    ASSERT_TRUE(client.isConnected());
    FakeLogin1 login1;
    // The object is exported before the service name is claimed, so whoever finds the name can
    // already call Inhibit.
    ASSERT_TRUE(
        service.registerObject(QStringLiteral("/org/freedesktop/login1"), &login1, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.login1")));

    LogindSleepMonitor monitor(client);
    int answered = 0;
    QObject::connect(&monitor, &LogindSleepMonitor::inhibitorAnswered, [&] { ++answered; });
    // Lives outside the handler, so the delay outlasts the handler's return and ends only at the
    // reset below.
    std::shared_ptr<SleepMonitor::Delay> delay;
    int sleeps = 0;
    monitor.observeWillSleep([&](std::shared_ptr<SleepMonitor::Delay> given) {
        ++sleeps;
        delay = std::move(given);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered == 1; }, busTimeout));
    ASSERT_TRUE(monitor.holdsInhibitor());
    ASSERT_EQ(login1.calls.size(), 1);
    EXPECT_EQ(login1.calls[0],
        (QStringList {QStringLiteral("sleep"), QStringLiteral("Plenko"),
            QStringLiteral("Ending the running work session"), QStringLiteral("delay")}));

    ASSERT_TRUE(service.send(prepareForSleep(true)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sleeps == 1; }, busTimeout));
    EXPECT_FALSE(monitor.holdsInhibitor()) << "handed to the handler";
    // Gives the event loop time in which a release that came too early would show.
    QTest::qWait(20);
    EXPECT_FALSE(login1.released(0)) << "the sleep waits while the handler holds the delay";

    delay.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return login1.released(0); }, busTimeout));

    // Awake again: a new inhibitor for the next sleep.
    ASSERT_TRUE(service.send(prepareForSleep(false)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered == 2; }, busTimeout));
    EXPECT_TRUE(monitor.holdsInhibitor());
    EXPECT_EQ(login1.calls.size(), 2);
    EXPECT_EQ(sleeps, 1);
}

TEST(LogindSleepMonitor, WithoutLogindNoInhibitorIsHeldAndNothingFails)
{
    test::PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon to stand in for the system bus";
    QDBusConnection client = bus.connect(QStringLiteral("plenko-test-client-alone"));
    LogindSleepMonitor monitor(client);
    int answered = 0;
    QObject::connect(&monitor, &LogindSleepMonitor::inhibitorAnswered, [&] { ++answered; });
    monitor.observeWillSleep([](std::shared_ptr<SleepMonitor::Delay>) {});
    // The signal is expected for a failed request as well, which gives the test a definite moment
    // to check that nothing is held.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered == 1; }, busTimeout));
    EXPECT_FALSE(monitor.holdsInhibitor());
}

} // namespace
} // namespace plenko

#include "SleepMonitorTest.moc"
