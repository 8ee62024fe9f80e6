/*
 * Builds the entries of a menu from the timer's session and the board's cards, and turns clicks on
 * them into calls on the timer. Changes to the session or the cards end in changed(), upon which
 * the owner clears its menu and calls fill() again. A tick of the clock goes to
 * updateRunningTexts() instead, which rewrites the duration entries in place. Models and duration
 * entries are held through QPointers, so either may be destroyed first.
 */
#include "time/widgets/TimerMenuContent.h"

#include "board/BoardModel.h"
#include "platform/LocalizedStandardOrder.h"
#include "time/DurationText.h"
#include "time/TimerModel.h"
#include "widgets/MenuText.h"

#include <QApplication>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

QAction* addText(QMenu& menu, const QString& text, const QString& name)
{
    QAction* entry = menu.addAction(text);
    entry->setObjectName(name);
    entry->setEnabled(false);
    return entry;
}

// The pointer is taken by value: the coroutine's frame holds its own copy, null if the timer has
// gone. A QCoro task starts at once and runs on after its returned object is dropped, so the
// menu's handlers need not keep it.
QCoro::Task<> stopTracking(QPointer<TimerModel> timer)
{
    if (!timer)
        co_return;
    auto stopping = timer->stop(true);
    co_await std::move(stopping);
}

QCoro::Task<> startTracking(QPointer<TimerModel> timer, Card card)
{
    if (!timer)
        co_return;
    auto starting = timer->start(std::move(card));
    co_await std::move(starting);
}

} // namespace

TimerMenuContent::TimerMenuContent(
    TimerModel& timerModel, BoardModel& boardModel, std::function<void()> show, QObject* parent)
    : QObject(parent)
    , timer(&timerModel)
    , board(&boardModel)
    , showPlenko(std::move(show))
{
    connect(&timerModel, &TimerModel::runningChanged, this, &TimerMenuContent::changed);
    connect(&timerModel, &TimerModel::runningCardNameChanged, this, &TimerMenuContent::changed);
    connect(&timerModel, &TimerModel::elapsedChanged, this, &TimerMenuContent::updateRunningTexts);
    connect(&boardModel, &BoardModel::cardsChanged, this, &TimerMenuContent::changed);
}

void TimerMenuContent::fill(QMenu& menu)
{
    if (!timer || !board)
        return;
    // Clearing a menu deletes its entries and leaves null pointers here; without this the list
    // would grow with every filling.
    durationEntries.removeAll(nullptr);

    // The session runs whether or not its card is still known by name: its clock and Stop show either way.
    if (timer->isRunning()) {
        if (const std::optional<QString>& name = timer->runningCardName())
            addText(menu, tr("Tracking ") + menuText(*name), u"trackingName"_s);
        durationEntries.append(addText(menu, formatDuration(timer->elapsed()), u"runningDuration"_s));
        menu.addSeparator();
        QAction* stop = menu.addAction(tr("Stop Timer"));
        stop->setObjectName(u"stopTimer"_s);
        connect(stop, &QAction::triggered, this, [model = timer] { stopTracking(model); });
    } else {
        addText(menu, tr("No timer running"), u"noTimerRunning"_s);
    }
    menu.addSeparator();

    const QList<Card> offered = offeredCards(board->cards());
    if (offered.isEmpty())
        addText(menu, tr("Nothing in progress"), u"nothingInProgress"_s);
    for (const Card& card : offered) {
        QAction* entry = menu.addAction(menuText(card.displayName));
        entry->setObjectName(u"offeredCard"_s);
        entry->setData(card.id);
        entry->setEnabled(!timer->isTracking(card));
        // The card is copied into the handler, since the list it comes from is gone by the time
        // the entry is clicked.
        connect(entry, &QAction::triggered, this, [model = timer, card] { startTracking(model, card); });
    }
    menu.addSeparator();

    QAction* show = menu.addAction(tr("Show Plenko"));
    show->setObjectName(u"showPlenko"_s);
    connect(show, &QAction::triggered, this, [action = showPlenko] {
        if (action)
            action();
    });
}

// The limit is applied after the sort: of eleven matching cards, the last three in sorted order
// drop out, wherever they stood on the board.
QList<Card> TimerMenuContent::offeredCards(const QList<Card>& cards)
{
    QList<Card> offered;
    for (const Card& card : cards) {
        if (card.status == CardStatus::inProgress || card.priority == Priority::now)
            offered.append(card);
    }
    const QCollator collator = localizedStandardCollator();
    std::stable_sort(offered.begin(), offered.end(), [&collator](const Card& a, const Card& b) {
        if (sortIndex(a.priority) != sortIndex(b.priority))
            return sortIndex(a.priority) < sortIndex(b.priority);
        return collator.compare(a.displayName, b.displayName) < 0;
    });
    if (offered.size() > offeredLimit)
        offered.resize(offeredLimit);
    return offered;
}

// More than one filled menu may still exist, so each living duration entry gets the new text.
void TimerMenuContent::updateRunningTexts()
{
    if (!timer)
        return;
    const QString text = formatDuration(timer->elapsed());
    durationEntries.removeAll(nullptr);
    for (const QPointer<QAction>& entry : std::as_const(durationEntries))
        entry->setText(text);
}

void raiseOpenWindows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    QWidget* last = nullptr;
    for (QWidget* window : windows) {
        // Menus, popups and tooltips are top-level widgets too; the window type keeps them out.
        const Qt::WindowType type = window->windowType();
        if (!window->isVisible() || (type != Qt::Window && type != Qt::Dialog))
            continue;
        // Only the minimised flag is cleared, so a maximised window comes back maximised.
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        last = window;
    }
    // Just one window can be active, so activation waits for the end and goes to the last one
    // raised.
    if (last)
        last->activateWindow();
}

} // namespace plenko
