#pragma once

#include "board/BoardModel.h"
#include "storage/Card.h"
#include "time/TimerModel.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;

namespace plenko {

// The timer's menu in the tray: the running session with "Stop Timer", up to eight cards to start a timer
// on, and "Show Plenko". It fills a menu the owner holds, asks for a new filling whenever the board or the
// timer change what it shows, and keeps the running duration of the menus it filled current each tick.
class TimerMenuContent final : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype offeredLimit = 8;

    // showPlenko brings the application's open windows to the front.
    TimerMenuContent(TimerModel& timer, BoardModel& board, std::function<void()> showPlenko, QObject* parent = nullptr);

    // Appends the entries to the menu; tests read them unshown.
    void fill(QMenu& menu);

    // The cards in progress or of priority now, by priority, then by name in the file manager's order
    // (the board's order among equals), at most eight.
    static QList<Card> offeredCards(const QList<Card>& cards);

Q_SIGNALS:
    // The entries are out of date: the owner clears its menu and fills it again.
    void changed();

private:
    void updateRunningTexts();

    const QPointer<TimerModel> timer;
    const QPointer<BoardModel> board;
    const std::function<void()> showPlenko;
    QList<QPointer<QAction>> durationEntries;
};

// Raises and activates every window that is open (restoring a minimised one) and opens none.
void raiseOpenWindows();

} // namespace plenko
