/*
 * Shows whether the timer tracks the button's card and turns a press into a start or stop. The
 * press does not touch the button's look: that changes when the model reports runningChanged and
 * refresh runs.
 */
#include "time/widgets/TimerButton.h"

#include "time/TimerModel.h"
#include "widgets/Symbols.h"

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// Both parameters are taken by value and live in the coroutine's frame, so the button may go away
// or get another card while the start or stop is awaited.
QCoro::Task<> toggleTimer(QPointer<TimerModel> timer, Card card)
{
    if (!timer)
        co_return;
    if (timer->isTracking(card)) {
        auto stopping = timer->stop(true);
        co_await std::move(stopping);
    } else {
        auto starting = timer->start(std::move(card));
        co_await std::move(starting);
    }
}

} // namespace

TimerButton::TimerButton(TimerModel& timerModel, QWidget* parent)
    : QPushButton(parent)
    , timer(&timerModel)
{
    setObjectName(u"timerButton"_s);
    connect(&timerModel, &TimerModel::runningChanged, this, &TimerButton::refresh);
    connect(this, &QPushButton::clicked, this, &TimerButton::toggle);
    refresh();
}

void TimerButton::setCard(const Card& card)
{
    shown = card;
    refresh();
}

void TimerButton::refresh()
{
    // With no card or no timer left, the button reads "Start".
    const bool tracking = timer && shown && timer->isTracking(*shown);
    setText(tracking ? tr("Stop") : tr("Start"));
    setIcon(Symbols::icon(tracking ? u"stop.fill"_s : u"play.fill"_s));
    setToolTip(tracking ? tr("Stop tracking time on this card")
                        : tr("Start tracking time on this card. Any other running timer stops."));
}

void TimerButton::toggle()
{
    if (shown)
        toggleTimer(timer, *shown);
}

} // namespace plenko
