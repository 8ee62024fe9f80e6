/*
 * Reads the database's diagnostics into a state for display and counts the change notifications
 * that arrive. The first load() also registers the observer, which stays for later loads and feeds
 * recordNotification().
 */
#include "app/DiagnosticsModel.h"

#include "app/AppLog.h"
#include "core/Error.h"
#include "core/ObservedField.h"

#include <QPointer>

namespace plenko {

DiagnosticsModel::DiagnosticsModel(PlenkoServices services, Clock clock, QObject* parent)
    : QObject(parent)
    , plenkoServices(std::move(services))
    , clock(std::move(clock))
{
}

DiagnosticsModel::~DiagnosticsModel() = default;

// Signals on every call, even for an equal state, so each load shows as loading and then as its
// result.
void DiagnosticsModel::setState(State state)
{
    current = std::move(state);
    Q_EMIT stateChanged();
}

QCoro::Task<> DiagnosticsModel::load()
{
    QPointer<DiagnosticsModel> self(this);
    setState(State::loading());
    // Before the first suspension, so that overlapping loads register once.
    if (!observation) {
        observation = plenkoServices.notifier.observe([self] {
            if (self)
                self->recordNotification();
        });
        Q_EMIT observationChanged();
    }

    // This copy keeps the database alive through the wait, even if the model is destroyed
    // meanwhile.
    const std::shared_ptr<Database> database = plenkoServices.database;
    std::optional<DatabaseDiagnostics> reading;
    std::exception_ptr failure;
    try {
        reading = co_await database->diagnostics();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        qCWarning(appLog).noquote() << "Diagnostics could not be read:" << describeForLog(failure);
        setState(State::failed(describe(failure)));
        co_return;
    }
    // A notifier problem does not fail the load; it is logged and shown beside the reading.
    const std::optional<QString> notificationProblem = plenkoServices.notifier.problem();
    if (notificationProblem)
        qCWarning(appLog).noquote() << *notificationProblem;
    setState(State::ready({plenkoServices.container, plenkoServices.migration, *reading, plenkoServices.notifier.name,
        notificationProblem}));
}

void DiagnosticsModel::recordNotification()
{
    // Two notifications with the same clock time both raise the count, but the time is signalled
    // once.
    ++received;
    Q_EMIT notificationsReceivedChanged();
    assignObserved(this, lastAt, std::optional<QDateTime>(clock()), &DiagnosticsModel::lastNotificationAtChanged);
}

} // namespace plenko
