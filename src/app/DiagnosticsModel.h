#pragma once

#include "platform/Clock.h"
#include "storage/DatabaseDiagnostics.h"
#include "storage/PlenkoServices.h"

#include <QDateTime>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace plenko {

// One reading for the diagnostics window: what start-up found, and the database as it is now.
struct DiagnosticsReport {
    AppGroupContainer container;
    MigrationOutcome migration;
    DatabaseDiagnostics database;
    QString notificationName;
    // Why the change notification can be neither posted nor observed, when something stands in the way
    // (a notification folder that is refused, for instance).
    std::optional<QString> notificationProblem = std::nullopt;

    bool operator==(const DiagnosticsReport&) const = default;
};

// The model behind the diagnostics window. It reads the database and never writes it; from its first
// load on it counts the change notifications that reach this process. Main thread only.
class DiagnosticsModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(plenko::DiagnosticsModel::State state READ state NOTIFY stateChanged)
    Q_PROPERTY(qint64 notificationsReceived READ notificationsReceived NOTIFY notificationsReceivedChanged)
    Q_PROPERTY(std::optional<QDateTime> lastNotificationAt READ lastNotificationAt NOTIFY lastNotificationAtChanged)
    Q_PROPERTY(bool isObserving READ isObserving NOTIFY observationChanged)

public:
    struct State {
        enum class Kind { ready, failed, loading };

        Kind kind = Kind::loading;
        std::optional<DiagnosticsReport> report; // with ready
        QString message; // with failed

        static State ready(DiagnosticsReport report) { return {Kind::ready, std::move(report), {}}; }
        static State failed(QString message) { return {Kind::failed, std::nullopt, std::move(message)}; }
        static State loading() { return {}; }
        bool operator==(const State&) const = default;
    };

    explicit DiagnosticsModel(PlenkoServices services, Clock clock = systemNow, QObject* parent = nullptr);
    ~DiagnosticsModel() override;

    const PlenkoServices& services() const { return plenkoServices; }
    const State& state() const { return current; }
    qint64 notificationsReceived() const { return received; }
    const std::optional<QDateTime>& lastNotificationAt() const { return lastAt; }
    bool isObserving() const { return bool(observation); }

    // Registers for the change notification when not registered yet, then reads the database. Never
    // throws: a failure becomes the failed state.
    QCoro::Task<> load();
    void recordNotification();

Q_SIGNALS:
    // On every assignment, so that each load shows its loading state.
    void stateChanged();
    void notificationsReceivedChanged();
    void lastNotificationAtChanged();
    void observationChanged();

private:
    void setState(State state);

    const PlenkoServices plenkoServices;
    const Clock clock;
    State current;
    qint64 received = 0;
    std::optional<QDateTime> lastAt;
    std::shared_ptr<DatabaseChangeNotifier::Observation> observation;
};

} // namespace plenko
