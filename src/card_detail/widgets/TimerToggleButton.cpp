/*
 * Turns a press into a start or stop of the timer for one card. The press leaves the button's look
 * alone: text, icon and tooltip are renewed by refresh, on runningChanged or setCard.
 */
#include "card_detail/widgets/TimerToggleButton.h"

#include "board_views/Symbols.h"
#include "card_detail/widgets/StandIns.h"
#include "time/TimerModel.h"

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// Both parameters are taken by value, so they live in the coroutine and stay valid if the button
// is deleted or given another card during the wait.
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

TimerToggleButton::TimerToggleButton(TimerModel& timerModel, QWidget* parent)
    : QPushButton(parent)
    , timer(&timerModel)
{
    setObjectName(u"timerButton"_s);
    connect(&timerModel, &TimerModel::runningChanged, this, &TimerToggleButton::refresh);
    connect(this, &QPushButton::clicked, this, &TimerToggleButton::toggle);
    refresh();
}

void TimerToggleButton::setCard(const Card& shown)
{
    card = shown;
    refresh();
}

void TimerToggleButton::refresh()
{
    // Without a timer or a card the button reads "Start".
    const bool tracking = timer && card && timer->isTracking(*card);
    setText(tracking ? tr("Stop") : tr("Start"));
    setIcon(Symbols::icon(tracking ? u"stop.fill"_s : u"play.fill"_s));
    setToolTip(
        standin::plainToolTip(tracking ? tr("Stop tracking time on this card")
                                       : tr("Start tracking time on this card. Any other running timer stops.")));
}

void TimerToggleButton::toggle()
{
    if (card)
        toggleTimer(timer, *card);
}

} // namespace plenko
