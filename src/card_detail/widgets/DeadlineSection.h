#pragma once

#include "storage/Card.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <optional>

class QDateEdit;

namespace plenko {

class BoardModel;
class LinkButton;
class DeadlineBadge;

// "Deadline": "Add a deadline" without one; with one, the date picker, its badge and "Clear". A date is
// written when the user has chosen it (a day in the calendar, Return, or leaving the field), never while
// typing, and keeps the deadline's time of day; a date the program sets writes nothing.
class DeadlineSection final : public QWidget {
    Q_OBJECT

public:
    explicit DeadlineSection(BoardModel& board, QWidget* parent = nullptr);

    void setCard(const Card& card);

    // Seven calendar days from now, at the same wall-clock time.
    void addDeadline();
    void clearDeadline();
    // The user chose this date for the deadline.
    void pickDate(const QDate& date);

    QDateEdit& datePicker() const { return *picker; }

private:
    void refresh();

    const QPointer<BoardModel> board;
    std::optional<Card> card;
    LinkButton* clear = nullptr;
    LinkButton* add = nullptr;
    QDateEdit* picker = nullptr;
    DeadlineBadge* badge = nullptr;
    // The date last asked for, so that a choice reported twice (the calendar, then leaving the field) is
    // written once.
    std::optional<QDate> asked;
};

} // namespace plenko
