#pragma once

#include <QDBusConnection>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace plenko {

// Shows the user a short message outside Plenko's windows, where they see it although nothing of Plenko is in view.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier();
    // Resumes with true once the message is shown, false when it could not be.
    virtual QCoro::Task<bool> notify(QString title, QString text) = 0;
};

// A desktop notification, through org.freedesktop.Notifications on the session bus; false without one.
class FreedesktopNotifier final : public DesktopNotifier {
public:
    explicit FreedesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus());

    QCoro::Task<bool> notify(QString title, QString text) override;

    static QString serviceName() { return QStringLiteral("org.freedesktop.Notifications"); }

private:
    QDBusConnection bus;
};

// The first that shows the message: the preferred one, else the fallback.
class FallbackNotifier final : public DesktopNotifier {
public:
    FallbackNotifier(std::shared_ptr<DesktopNotifier> preferred, std::shared_ptr<DesktopNotifier> fallback);

    QCoro::Task<bool> notify(QString title, QString text) override;

private:
    std::shared_ptr<DesktopNotifier> preferred;
    std::shared_ptr<DesktopNotifier> fallback;
};

} // namespace plenko
