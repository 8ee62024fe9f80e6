#pragma once

#include "platform/Clock.h"
#include "storage/Card.h"
#include "storage/TimeSession.h"

#include <QPointer>
#include <QTimeZone>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QPushButton;

namespace plenko {

class CardDetailModel;
class DigitsLabel;
class SessionEditor;
class SessionListModel;
class StackListView;
class TimerModel;
class TimerButton;

// "Time": the total of the card's ended sessions, the timer's button with its running clock, "Add" for
// a session entered by hand, and one row per session. A double click or "Edit…" opens the editor on an
// ended session; "Delete" removes any session, and the timer forgets a running one that was deleted.
class SessionsSection final : public QWidget {
    Q_OBJECT

public:
    SessionsSection(CardDetailModel& detail, TimerModel& timer, Clock clock, std::function<QTimeZone()> zone,
        QWidget* parent = nullptr);
    ~SessionsSection() override;

    void setCard(const Card& card);

    // The editor sheet shown now; none when no sheet is open.
    SessionEditor* editor() const;
    // What the sheet edits: the session's id, "add", or none.
    std::optional<QString> activeSheet() const;

    // The context menu of a row, unshown.
    void fillRowMenu(QMenu& menu, const TimeSession& session);
    void openEditor(const TimeSession& session);
    void openAddSheet();

    SessionListModel& listModel() const { return *list; }
    StackListView& listView() const { return *rows; }

private:
    // Closes the sheet numbered sheet once its save has finished, whatever the outcome.
    void closeWhenDone(quint64 sheet, QCoro::Task<> operation);
    void present(SessionEditor* editor, std::optional<QString> activeSheet);
    void closeSheet();
    void refresh();
    void refreshClock();
    void deleteSession(const TimeSession& session);

    const QPointer<CardDetailModel> detail;
    const QPointer<TimerModel> timer;
    const Clock clock;
    std::optional<Card> card;
    SessionListModel* list = nullptr;
    StackListView* rows = nullptr;
    DigitsLabel* total = nullptr;
    DigitsLabel* runningClock = nullptr;
    TimerButton* timerButton = nullptr;
    QLabel* empty = nullptr;
    QPointer<SessionEditor> sheet;
    std::optional<QString> sheetFor;
    // Numbers the sheets, so that a save finishing late closes only its own sheet.
    quint64 sheetsShown = 0;
};

} // namespace plenko
