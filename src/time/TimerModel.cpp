/*
 * Keeps one tracked session in step with the database and publishes it through observable fields.
 * Each operation that needs the database awaits its step through outcomeOf, which turns an
 * exception into data, then checks that the model still exists, and only then changes fields. The
 * same session feeds three things: the running fields, the elapsed seconds that the ticker
 * refreshes, and the presentation, which moves on by events. Clearing the running state and
 * applying an event are separate steps, so an operation that ends a session has to do both.
 */
#include "time/TimerModel.h"

#include "core/Error.h"
#include "core/ObservedField.h"
#include "core/SaturatingArithmetic.h"
#include "storage/Identifier.h"
#include "storage/Transaction.h"
#include "time/FocusSettings.h"
#include "time/TimeLog.h"

#include <QPointer>

#include <variant>

namespace plenko {

namespace {

// What a database step gave: its value, or the failure it threw.
template <typename T>
struct Outcome {
    // Once outcomeOf returns, exactly one of the two is set, so a null failure means that value
    // may be dereferenced.
    std::optional<T> value;
    std::exception_ptr failure;
};

// Takes the task by value, so that this coroutine's frame owns it until it finishes.
template <typename T>
QCoro::Task<Outcome<T>> outcomeOf(QCoro::Task<T> step)
{
    Outcome<T> outcome;
    try {
        outcome.value.emplace(co_await std::move(step));
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// A step without a result still has to fill value on success; monostate serves as that filler and
// callers look only at failure.
QCoro::Task<Outcome<std::monostate>> outcomeOf(QCoro::Task<> step)
{
    Outcome<std::monostate> outcome;
    try {
        co_await std::move(step);
        outcome.value.emplace();
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

} // namespace

// On the right side of the initialisers the names mean the parameters, which hide the members of
// the same name.
TimerModel::TimerModel(PlenkoServices services, std::shared_ptr<FocusSettings> focus, Clock clock,
    std::unique_ptr<Ticker> ticker, QObject* parent)
    : QObject(parent)
    , services(std::move(services))
    , focus(std::move(focus))
    , clock(std::move(clock))
    , ticker(ticker ? std::move(ticker) : std::make_unique<IntervalTicker>())
{
}

TimerModel::~TimerModel() = default;

void TimerModel::setRunning(const std::optional<TimeSession>& session)
{
    assignObserved(this, runningSession, session, &TimerModel::runningChanged);
}

void TimerModel::setRunningCardName(const std::optional<QString>& name)
{
    assignObserved(this, cardName, name, &TimerModel::runningCardNameChanged);
}

void TimerModel::setElapsed(double seconds)
{
    assignObserved(this, elapsedSeconds, seconds, &TimerModel::elapsedChanged);
}

void TimerModel::setErrorMessage(const std::optional<QString>& message)
{
    assignObserved(this, error, message, &TimerModel::errorMessageChanged);
}

void TimerModel::setJustStopped(const std::optional<TimeSession>& session)
{
    assignObserved(this, stoppedSession, session, &TimerModel::justStoppedChanged);
}

// The log and the user get different texts for one failure. A null failure changes nothing, so an
// earlier message stays until start succeeds or dismissError is called.
bool TimerModel::reportFailure(const std::exception_ptr& failure)
{
    if (failure) {
        qCWarning(timeLog).noquote() << describeForLog(failure);
        setErrorMessage(describe(failure));
    }
    return bool(failure);
}

void TimerModel::apply(const FocusPresentation::Event& event)
{
    const FocusPresentation next = focusPresentation.applying(event);
    assignObserved(this, focusPresentation, next, &TimerModel::presentationChanged);
}

QCoro::Task<> TimerModel::start(Card card)
{
    // The coroutine can outlive the model. After each co_await, self has to be tested before a
    // member is touched.
    QPointer<TimerModel> self(this);
    // Read before the wait, so time spent on the database does not move the session's start.
    const Timestamp now = clock();
    TimeSession session;
    session.id = newIdentifier();
    session.cardID = card.id;
    session.startedAt = now;
    session.source = TimeSession::Source::manual;
    session.confidence = 1.0;
    session.targetSeconds = focus->targetSeconds();

    // The transaction and the notification run in one job, so no other database work comes between.
    const std::shared_ptr<Database> database = services.database;
    // The job holds copies, since it runs while this coroutine is suspended; the local session is
    // used again below.
    auto job = [session, now, notifier = database->changeNotifier()](SQLiteConnection& connection) {
        inTransaction(connection, [&] { Database::replaceRunningSession(connection, now, session); });
        Database::post(notifier);
    };
    auto replacing = database->run(std::move(job));
    const Outcome<std::monostate> outcome = co_await outcomeOf(std::move(replacing));
    // The order matters: reportFailure writes members, so self is tested first. On failure the
    // session tracked before stays as it was.
    if (!self || reportFailure(outcome.failure))
        co_return;
    setRunning(session);
    setRunningCardName(card.displayName);
    setElapsed(0);
    setJustStopped(std::nullopt);
    apply(FocusPresentation::Event::sessionStarted(session));
    // Has to follow setRunning: startTicker ticks at once, and a tick that finds no running
    // session stops the ticker again.
    startTicker();
    setErrorMessage(std::nullopt);
}

QCoro::Task<std::optional<TimeSession>> TimerModel::stop(bool rate)
{
    QPointer<TimerModel> self(this);
    const Timestamp at = clock();
    const std::shared_ptr<Database> database = services.database;
    auto stopping = database->stopRunningSession(at);
    // Two levels of absence: the outer optional is empty when the step failed, the inner one when
    // no session was open. If the model is gone but the step succeeded, the caller still gets the
    // ended session.
    const Outcome<std::optional<TimeSession>> outcome = co_await outcomeOf(std::move(stopping));
    if (!self || reportFailure(outcome.failure))
        co_return outcome.value.value_or(std::nullopt);
    const std::optional<TimeSession> ended = *outcome.value;
    if (ended && rate) {
        setJustStopped(ended);
        apply(FocusPresentation::Event::ratingRaised(*ended));
    } else if (ended || focusPresentation.kind() == FocusPresentation::Kind::running) {
        // A rating that waits stays when there was nothing to stop.
        apply(FocusPresentation::Event::sessionEndedSilently());
    }
    // Also reached when the database had nothing open, so a session tracked only in memory is
    // dropped too.
    clearRunningState();
    co_return ended;
}

QCoro::Task<> TimerModel::stopSilently()
{
    QPointer<TimerModel> self(this);
    const Timestamp at = clock();
    const std::shared_ptr<Database> database = services.database;
    auto stopping = database->stopRunningSession(at);
    // Nothing to report on the way to sleep or quit: a session left open is adopted next time.
    co_await outcomeOf(std::move(stopping));
    if (!self)
        co_return;
    // Applied without the conditions of stop, so a waiting rating gets this event as well.
    apply(FocusPresentation::Event::sessionEndedSilently());
    clearRunningState();
}

QCoro::Task<> TimerModel::adoptRunningSession()
{
    QPointer<TimerModel> self(this);
    const std::shared_ptr<Database> database = services.database;
    auto fetching = database->fetchRunningSession();
    const Outcome<std::optional<TimeSession>> fetched = co_await outcomeOf(std::move(fetching));
    if (!self || reportFailure(fetched.failure))
        co_return;
    const std::optional<TimeSession> open = *fetched.value;
    // Set before the card is read, because the comparison after that second wait needs it to
    // notice a start or stop in between.
    setRunning(open);
    if (!open) {
        clearRunningState();
        co_return;
    }

    auto reading = database->fetchCard(open->cardID);
    const Outcome<std::optional<Card>> card = co_await outcomeOf(std::move(reading));
    if (!self || reportFailure(card.failure))
        co_return;
    // A start or stop that finished while the card was read has the last word.
    if (runningSession != open)
        co_return;
    const std::optional<Card>& found = *card.value;
    // A session whose card no longer exists is still tracked, just without a name.
    setRunningCardName(found ? std::optional<QString>(found->displayName) : std::nullopt);
    setElapsed(static_cast<double>(secondsSinceStart(*open)));
    apply(FocusPresentation::Event::sessionAdopted(*open));
    startTicker();
}

// The running and the just-stopped session are checked separately, as both can belong to the card;
// the flag makes that one presentation event instead of two.
void TimerModel::forgetCard(const QString& cardID)
{
    bool forgot = false;
    if (runningSession && runningSession->cardID == cardID) {
        clearRunningState();
        forgot = true;
    }
    if (stoppedSession && stoppedSession->cardID == cardID) {
        setJustStopped(std::nullopt);
        forgot = true;
    }
    if (forgot)
        apply(FocusPresentation::Event::sessionEndedSilently());
}

void TimerModel::forgetSession(const QString& sessionID)
{
    if (!runningSession || runningSession->id != sessionID)
        return;
    clearRunningState();
    apply(FocusPresentation::Event::sessionEndedSilently());
}

// Always worked out from the start time, never counted up, so late or missed ticks cause no drift:
// a start at 100 and a clock at 165 give 65.
qint64 TimerModel::secondsSinceStart(const TimeSession& session) const
{
    return saturatingSubtract(Timestamp(clock()).secsSinceEpoch(), session.startedAt.secsSinceEpoch());
}

void TimerModel::startTicker()
{
    // Ends any earlier run before the new one begins. The direct tick afterwards shows the elapsed
    // time without waiting for the first interval.
    ticker->stop();
    ticker->start([this] { tick(); });
    tick();
}

void TimerModel::tick()
{
    // A tick that arrives with nothing running switches its own source off.
    if (!runningSession) {
        ticker->stop();
        return;
    }
    setElapsed(static_cast<double>(secondsSinceStart(*runningSession)));
}

// Leaves justStopped, the presentation and the error message alone; callers decide about those.
void TimerModel::clearRunningState()
{
    setRunning(std::nullopt);
    setRunningCardName(std::nullopt);
    setElapsed(0);
    ticker->stop();
}

} // namespace plenko
