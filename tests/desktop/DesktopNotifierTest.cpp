/*
 * Sends desktop notifications over D-Bus to a fake service and checks what arrives, then checks
 * how one notifier stands in for another. The fixture opens two connections to a private bus, one
 * for the service and one for the notifier, so messages cross a bus without touching the user's
 * desktop. The awaited result says whether the message was shown, and the fallback case is built
 * on that answer.
 */
#include "desktop/DesktopNotifier.h"

#include "support/DatabaseFixture.h"
#include "support/FakeDesktop.h"
#include "support/FakeNotifications.h"
#include "support/Printers.h"
#include "support/PrivateBus.h"

#include <gtest/gtest.h>

#include <memory>

namespace plenko {
namespace {

// A notification service of the test's own, on a session bus of its own.
class FreedesktopNotifierTest : public ::testing::Test {
protected:
    // Without a bus the tests are skipped, not failed. The object is registered before the service
    // name, so whoever sees the name can already reach the object behind it.
    void SetUp() override
    {
        if (bus.address.isEmpty())
            GTEST_SKIP() << "no dbus-daemon to stand in for the session bus";
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(client.isConnected());
        ASSERT_TRUE(
            service.registerObject(test::FakeNotifications::path(), &notifications, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(FreedesktopNotifier::serviceName()));
    }

    // The order matters: members are built from top to bottom, and both connections are made from
    // bus.
    test::PrivateBus bus;
    QDBusConnection service = bus.connect(QStringLiteral("plenko-test-notifications"));
    QDBusConnection client = bus.connect(QStringLiteral("plenko-test-notifier"));
    test::FakeNotifications notifications;
};

TEST_F(FreedesktopNotifierTest, ShowsTheMessageAsPlenkosNotification)
{
    FreedesktopNotifier notifier(client);
    EXPECT_TRUE(test::await(
        notifier.notify(QStringLiteral("Add to Plenko Board"), QStringLiteral("Plenko is not ready yet. <b>&</b>"))));
    ASSERT_EQ(notifications.shown.size(), 1);
    const test::FakeNotifications::Shown& shown = notifications.shown.first();
    EXPECT_EQ(shown.applicationName, QStringLiteral("Plenko"));
    EXPECT_EQ(shown.icon, QStringLiteral("io.fennimark.Plenko"));
    EXPECT_EQ(shown.summary, QStringLiteral("Add to Plenko Board"));
    EXPECT_EQ(shown.body, QStringLiteral("Plenko is not ready yet. <b>&</b>")) << "a service without markup";
    EXPECT_EQ(shown.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("io.fennimark.Plenko"));

    // A service that reads markup in the body gets the text as text.
    notifications.capabilities.append(QStringLiteral("body-markup"));
    // The same notifier is used again after the service has gained the capability, so an answer
    // remembered from the first message would fail here.
    EXPECT_TRUE(test::await(notifier.notify(QStringLiteral("Plenko"), QStringLiteral("a <b> & c"))));
    ASSERT_EQ(notifications.shown.size(), 2);
    EXPECT_EQ(notifications.shown.last().body, QStringLiteral("a &lt;b&gt; &amp; c"));
}

TEST_F(FreedesktopNotifierTest, WithoutTheServiceOrABusNothingIsShown)
{
    // The client is still connected, so this is the case of a bus without a notification service;
    // the next one has no bus at all.
    ASSERT_TRUE(service.unregisterService(FreedesktopNotifier::serviceName()));
    EXPECT_FALSE(test::await(FreedesktopNotifier(client).notify(QStringLiteral("Plenko"), QStringLiteral("text"))));

    const QString name = QStringLiteral("plenko-test-no-session-bus");
    EXPECT_FALSE(test::await(
        FreedesktopNotifier(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), name))
            .notify(QStringLiteral("Plenko"), QStringLiteral("text"))));
    // Qt keeps connections by name for the whole process, so the failed one is removed by its
    // name.
    QDBusConnection::disconnectFromBus(name);
    EXPECT_TRUE(notifications.shown.isEmpty());
}

TEST(FallbackNotifier, TheFallbackShowsOnlyWhatThePreferredOneCouldNot)
{
    auto preferred = std::make_shared<test::FakeDesktopNotifier>();
    auto fallback = std::make_shared<test::FakeDesktopNotifier>();
    FallbackNotifier notifier(preferred, fallback);
    const std::pair<QString, QString> message {QStringLiteral("Plenko"), QStringLiteral("Plenko is not ready yet.")};

    EXPECT_TRUE(test::await(notifier.notify(message.first, message.second)));
    EXPECT_EQ(preferred->messages, (QList<std::pair<QString, QString>> {message}));
    EXPECT_TRUE(fallback->messages.isEmpty());

    preferred->shows = false;
    EXPECT_TRUE(test::await(notifier.notify(message.first, message.second)));
    // The list holds one entry: the first message never came here, and the second arrived with its
    // title and text unchanged.
    EXPECT_EQ(fallback->messages, (QList<std::pair<QString, QString>> {message}));

    fallback->shows = false;
    // With neither able to show the message, the caller is told so.
    EXPECT_FALSE(test::await(notifier.notify(message.first, message.second)));
}

} // namespace
} // namespace plenko
