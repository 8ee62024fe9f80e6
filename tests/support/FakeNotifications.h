#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace plenko::test {

// The desktop's notification service, org.freedesktop.Notifications, as far as showing one goes: it records each.
// A test serves it on a bus of its own at path().
class FakeNotifications final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Shown {
        QString applicationName;
        QString icon;
        QString summary;
        QString body;
        QVariantMap hints;
    };

    static QString path() { return QStringLiteral("/org/freedesktop/Notifications"); }

    QList<Shown> shown;
    QStringList capabilities {QStringLiteral("body")};

public Q_SLOTS:
    QStringList GetCapabilities() const { return capabilities; }
    uint Notify(const QString& applicationName, uint /*replacesID*/, const QString& icon, const QString& summary,
        const QString& body, const QStringList& /*actions*/, const QVariantMap& hints, int /*expireTimeout*/)
    {
        shown.append(Shown {applicationName, icon, summary, body, hints});
        return uint(shown.size());
    }
};

} // namespace plenko::test
