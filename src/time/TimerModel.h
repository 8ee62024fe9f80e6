#pragma once

#include "platform/Clock.h"
#include "storage/Card.h"
#include "storage/PlenkoServices.h"
#include "storage/TimeSession.h"
#include "time/FocusPresentation.h"
#include "time/Ticker.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace plenko {

class FocusSettings;

// The application's one running work session, with its elapsed time kept up to date once a second.
// Lives on the main thread; its operations never throw, a failure lands in errorMessage.
class TimerModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<plenko::TimeSession> running READ running NOTIFY runningChanged)
    Q_PROPERTY(std::optional<QString> runningCardName READ runningCardName NOTIFY runningCardNameChanged)
    Q_PROPERTY(double elapsed READ elapsed NOTIFY elapsedChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(std::optional<plenko::TimeSession> justStopped READ justStopped NOTIFY justStoppedChanged)
    Q_PROPERTY(plenko::FocusPresentation presentation READ presentation NOTIFY presentationChanged)

public:
    // Without a ticker, a one-second interval timer drives the elapsed time.
    TimerModel(PlenkoServices services, std::shared_ptr<FocusSettings> focus, Clock clock = systemNow,
        std::unique_ptr<Ticker> ticker = nullptr, QObject* parent = nullptr);
    ~TimerModel() override;

    const std::optional<TimeSession>& running() const { return runningSession; }
    // The folder's name of the running session's card; absent when no card has its identifier.
    const std::optional<QString>& runningCardName() const { return cardName; }
    // Whole seconds from the running session's start to now, as of the last tick; 0 while idle.
    double elapsed() const { return elapsedSeconds; }
    const std::optional<QString>& errorMessage() const { return error; }
    // The last session ended by a stop that asked for a rating.
    const std::optional<TimeSession>& justStopped() const { return stoppedSession; }
    const FocusPresentation& presentation() const { return focusPresentation; }

    // Ends every open session and starts a new one on the card, in one transaction.
    QCoro::Task<> start(Card card);
    // Ends the newest open session, also one this model does not track; with rate, keeps it in
    // justStopped for its rating. Absent when nothing was open or on failure.
    QCoro::Task<std::optional<TimeSession>> stop(bool rate);
    // As stop, but the model ends idle whatever happened and reports nothing.
    QCoro::Task<> stopSilently();
    // Tracks the newest session an earlier run left open.
    QCoro::Task<> adoptRunningSession();
    // Drops the tracked and the just-stopped session of a card that left the board; no database work.
    void forgetCard(const QString& cardID);
    // Drops the tracked session when it is this one, whose row was deleted; no database work.
    void forgetSession(const QString& sessionID);

    bool isRunning() const { return runningSession.has_value(); }
    bool isTracking(const Card& card) const { return isTracking(card.id); }
    bool isTracking(const QString& cardID) const { return runningSession && runningSession->cardID == cardID; }

    void dismissError() { setErrorMessage(std::nullopt); }

Q_SIGNALS:
    void runningChanged();
    void runningCardNameChanged();
    void elapsedChanged();
    void errorMessageChanged();
    void justStoppedChanged();
    void presentationChanged();

private:
    void setRunning(const std::optional<TimeSession>& session);
    void setRunningCardName(const std::optional<QString>& name);
    void setElapsed(double seconds);
    void setErrorMessage(const std::optional<QString>& message);
    void setJustStopped(const std::optional<TimeSession>& session);
    void apply(const FocusPresentation::Event& event);
    // Stores the failure's description; true when there was one.
    bool reportFailure(const std::exception_ptr& failure);

    qint64 secondsSinceStart(const TimeSession& session) const;
    void startTicker();
    void tick();
    void clearRunningState();

    const PlenkoServices services;
    const std::shared_ptr<FocusSettings> focus;
    const Clock clock;
    std::optional<TimeSession> runningSession;
    std::optional<QString> cardName;
    double elapsedSeconds = 0;
    std::optional<QString> error;
    std::optional<TimeSession> stoppedSession;
    FocusPresentation focusPresentation;
    const std::unique_ptr<Ticker> ticker;
};

} // namespace plenko
