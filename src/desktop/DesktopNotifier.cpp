/*
 * Sends a message to the session's notification service and reports through a coroutine whether it
 * was accepted, with a second notifier to turn to when the first reports false. The service is
 * asked what it supports before the message goes out, so that the text can be put in a fitting
 * form. Replies are awaited without blocking the thread, so after a wait the coroutines use their
 * own copies rather than the object's members.
 */
#include "desktop/DesktopNotifier.h"

#include "desktop/InstanceLog.h"
#include "platform/InstallLayout.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

#include <qcoro/qcorodbus.h>

namespace plenko {

namespace {

const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString notificationsInterface = QStringLiteral("org.freedesktop.Notifications");
// A notification service that does not answer within this is taken for none.
constexpr int callTimeout = 5000; // milliseconds

} // namespace

DesktopNotifier::~DesktopNotifier() = default;

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus)
    : bus(std::move(bus))
{
}

// Title and text are taken by value so that they live on in the coroutine across both waits. Each
// call has its own timeout, so a slow service can delay the result by up to about ten seconds.
QCoro::Task<bool> FreedesktopNotifier::notify(QString title, QString text)
{
    const QDBusConnection connection = bus; // this object may be gone once the calls come back
    if (!connection.isConnected()) {
        qCDebug(instanceLog) << "no session bus for a notification:" << connection.lastError().message();
        co_return false;
    }
    // A service that reads markup in the body would take "<" or "&" for it.
    const QDBusPendingCall asking
        = connection.asyncCall(QDBusMessage::createMethodCall(serviceName(), notificationsPath, notificationsInterface,
                                   QStringLiteral("GetCapabilities")),
            callTimeout);
    const QDBusMessage capabilities = co_await asking;
    // An error reply and a timeout both arrive as a message of another type, so this one check
    // covers both.
    if (capabilities.type() != QDBusMessage::ReplyMessage) {
        qCDebug(instanceLog) << "no notification service:" << capabilities.errorMessage();
        co_return false;
    }
    // A reply without arguments gives an empty list, and the text is then sent unescaped.
    const bool markup = capabilities.arguments().value(0).toStringList().contains(QStringLiteral("body-markup"));

    QDBusMessage call = QDBusMessage::createMethodCall(
        serviceName(), notificationsPath, notificationsInterface, QStringLiteral("Notify"));
    const QString identifier = InstallLayout::applicationIdentifier();
    // The C++ types set the D-Bus signature, hence uint(0), which replaces no earlier
    // notification, and int(-1), which leaves the duration to the service. Only the body can carry
    // markup, so the title is never escaped.
    call.setArguments({QStringLiteral("Plenko"), uint(0), identifier, title, markup ? text.toHtmlEscaped() : text,
        QStringList(), QVariantMap {{QStringLiteral("desktop-entry"), identifier}}, int(-1)});
    const QDBusPendingCall notifying = connection.asyncCall(call, callTimeout);
    const QDBusMessage shown = co_await notifying;
    if (shown.type() != QDBusMessage::ReplyMessage) {
        qCWarning(instanceLog) << "the notification service did not show" << text << shown.errorMessage();
        co_return false;
    }
    co_return true;
}

// Both must be set, as notify() calls through them directly.
FallbackNotifier::FallbackNotifier(
    std::shared_ptr<DesktopNotifier> preferred, std::shared_ptr<DesktopNotifier> fallback)
    : preferred(std::move(preferred))
    , fallback(std::move(fallback))
{
}

QCoro::Task<bool> FallbackNotifier::notify(QString title, QString text)
{
    // Copies: this object may be gone by the time the first answers.
    const std::shared_ptr<DesktopNotifier> first = preferred;
    const std::shared_ptr<DesktopNotifier> second = fallback;
    // Passes copies, since the second attempt still needs the strings; the fallback is not started
    // until the first has reported false.
    QCoro::Task<bool> preferredShows = first->notify(title, text);
    if (co_await std::move(preferredShows))
        co_return true;
    QCoro::Task<bool> fallbackShows = second->notify(std::move(title), std::move(text));
    co_return co_await std::move(fallbackShows);
}

} // namespace plenko
