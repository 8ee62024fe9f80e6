#include "time/TimerModel.h"

#include "storage/Error.h"
#include "storage/Transaction.h"
#include "time/FocusSettings.h"

#include <QPointer>
#include <QUuid>

namespace plenko {

namespace {

template <typename T, typename Signal>
void assign(TimerModel* model, T& field, const T& value, Signal changed)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(model->*changed)();
}

} // namespace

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
    assign(this, runningSession, session, &TimerModel::runningChanged);
}

void TimerModel::setRunningCardName(const std::optional<QString>& name)
{
    assign(this, cardName, name, &TimerModel::runningCardNameChanged);
}

void TimerModel::setElapsed(double seconds)
{
    assign(this, elapsedSeconds, seconds, &TimerModel::elapsedChanged);
}

void TimerModel::setErrorMessage(const std::optional<QString>& message)
{
    assign(this, error, message, &TimerModel::errorMessageChanged);
}

void TimerModel::setJustStopped(const std::optional<TimeSession>& session)
{
    assign(this, stoppedSession, session, &TimerModel::justStoppedChanged);
}

void TimerModel::apply(const FocusPresentation::Event& event)
{
    const FocusPresentation next = focusPresentation.applying(event);
    assign(this, focusPresentation, next, &TimerModel::presentationChanged);
}

QCoro::Task<> TimerModel::start(Card card)
{
    QPointer<TimerModel> self(this);
    const Timestamp now = clock();
    TimeSession session;
    session.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    session.cardID = card.id;
    session.startedAt = now;
    session.source = TimeSession::Source::manual;
    session.confidence = 1.0;
    session.targetSeconds = focus->targetSeconds();

    // The transaction and the notification run in one job, so no other database work comes between.
    const std::shared_ptr<Database> database = services.database;
    auto job = [session, now, notifier = database->changeNotifier()](SQLiteConnection& connection) {
        inTransaction(connection, [&] { Database::replaceRunningSession(connection, now, session); });
        Database::post(notifier);
    };
    std::exception_ptr failure;
    try {
        co_await database->run(std::move(job));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        setErrorMessage(describe(failure));
        co_return;
    }
    setRunning(session);
    setRunningCardName(card.displayName);
    setElapsed(0);
    setJustStopped(std::nullopt);
    apply(FocusPresentation::Event::sessionStarted(session));
    startTicker();
    setErrorMessage(std::nullopt);
}

QCoro::Task<std::optional<TimeSession>> TimerModel::stop(bool rate)
{
    QPointer<TimerModel> self(this);
    const Timestamp at = clock();
    const std::shared_ptr<Database> database = services.database;
    std::optional<TimeSession> ended;
    std::exception_ptr failure;
    try {
        ended = co_await database->stopRunningSession(at);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return ended;
    if (failure) {
        setErrorMessage(describe(failure));
        co_return std::nullopt;
    }
    if (ended && rate) {
        setJustStopped(ended);
        apply(FocusPresentation::Event::ratingRaised(*ended));
    } else if (ended || focusPresentation.kind() == FocusPresentation::Kind::running) {
        // A rating that waits stays when there was nothing to stop.
        apply(FocusPresentation::Event::sessionEndedSilently());
    }
    clearRunningState();
    co_return ended;
}

QCoro::Task<> TimerModel::stopSilently()
{
    QPointer<TimerModel> self(this);
    const Timestamp at = clock();
    const std::shared_ptr<Database> database = services.database;
    try {
        co_await database->stopRunningSession(at);
    } catch (...) {
        // Nothing to report on the way to sleep or quit: a session left open is adopted next time.
    }
    if (!self)
        co_return;
    apply(FocusPresentation::Event::sessionEndedSilently());
    clearRunningState();
}

QCoro::Task<> TimerModel::adoptRunningSession()
{
    QPointer<TimerModel> self(this);
    const std::shared_ptr<Database> database = services.database;
    std::optional<TimeSession> open;
    std::exception_ptr failure;
    try {
        open = co_await database->fetchRunningSession();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        setErrorMessage(describe(failure));
        co_return;
    }
    setRunning(open);
    if (!open) {
        clearRunningState();
        co_return;
    }

    std::optional<Card> card;
    try {
        card = co_await database->fetchCard(open->cardID);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        setErrorMessage(describe(failure));
        co_return;
    }
    // A start or stop that finished while the card was read has the last word.
    if (runningSession != open)
        co_return;
    setRunningCardName(card ? std::optional<QString>(card->displayName) : std::nullopt);
    setElapsed(static_cast<double>(secondsSinceStart(*open)));
    apply(FocusPresentation::Event::sessionAdopted(*open));
    startTicker();
}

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

qint64 TimerModel::secondsSinceStart(const TimeSession& session) const
{
    return Timestamp(clock()).secsSinceEpoch() - session.startedAt.secsSinceEpoch();
}

void TimerModel::startTicker()
{
    ticker->stop();
    ticker->start([this] { tick(); });
    tick();
}

void TimerModel::tick()
{
    if (!runningSession) {
        ticker->stop();
        return;
    }
    setElapsed(static_cast<double>(secondsSinceStart(*runningSession)));
}

void TimerModel::clearRunningState()
{
    setRunning(std::nullopt);
    setRunningCardName(std::nullopt);
    setElapsed(0);
    ticker->stop();
}

} // namespace plenko
