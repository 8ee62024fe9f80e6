/*
 * Shows and edits the deadline of one card. setCard() stores a copy of the card and refresh()
 * displays it. The user's choices go to the board through setDeadline() and leave that copy as it
 * was, so the display changes only with the next setCard(). The stored deadline is a point in
 * time, turned into a calendar day in the platform's time zone for display and back again when a
 * day is picked.
 */
#include "card_detail/widgets/DeadlineSection.h"

#include "board/BoardModel.h"
#include "platform/LocalizedDateFormat.h"
#include "widgets/ColouredLabel.h"
#include "widgets/DeadlineBadge.h"
#include "widgets/LinkButton.h"
#include "widgets/TextStyle.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace plenko {

using namespace Qt::StringLiterals;

DeadlineSection::DeadlineSection(BoardModel& boardModel, QWidget* parent)
    : QWidget(parent)
    , board(&boardModel)
{
    setObjectName(u"deadlineSection"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* header = new QHBoxLayout;
    auto* caption = new ColouredLabel(PlatformColor::secondaryText, tr("Deadline"), this);
    caption->setFont(textStyleFont(TextStyle::callout));
    clear = new LinkButton(tr("Clear"), this);
    clear->setObjectName(u"clearDeadline"_s);
    clear->setFont(textStyleFont(TextStyle::caption));
    header->addWidget(caption);
    header->addStretch(1);
    header->addWidget(clear);
    column->addLayout(header);

    add = new LinkButton(tr("Add a deadline"), this);
    add->setObjectName(u"addDeadline"_s);
    column->addWidget(add);

    picker = new QDateEdit(this);
    picker->setObjectName(u"deadlinePicker"_s);
    // Must come before the connections below: without the calendar popup, calendarWidget() has no
    // calendar to return.
    picker->setCalendarPopup(true);
    // As the other dates of the window are written.
    const LocalizedDateFormat shown(
        picker->locale(), QString::fromUtf16(LocalizedDateFormat::date), boardModel.platform().timeZone());
    picker->setDisplayFormat(shown.editorFormat());
    picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    column->addWidget(picker, 0, Qt::AlignLeft);

    const BoardPlatform& platform = boardModel.platform();
    badge = new DeadlineBadge(platform.clock, platform.timeZone, this);
    column->addWidget(badge, 0, Qt::AlignLeft);

    connect(add, &QAbstractButton::clicked, this, &DeadlineSection::addDeadline);
    connect(clear, &QAbstractButton::clicked, this, &DeadlineSection::clearDeadline);
    // Typing and the arrow keys change the shown date only; the choice is taken when it is made.
    connect(picker, &QDateEdit::editingFinished, this, [this] { pickDate(picker->date()); });
    // A mouse click reports clicked, while Return or a double click reports activated, so one
    // choice can reach pickDate() more than once. The comparison with asked there absorbs the
    // repeats.
    connect(picker->calendarWidget(), &QCalendarWidget::clicked, this, &DeadlineSection::pickDate);
    connect(picker->calendarWidget(), &QCalendarWidget::activated, this, &DeadlineSection::pickDate);
    refresh();
}

// Forgetting asked matters as much as storing the card. Suppose 10 May was asked for and the card
// now comes with 12 May: with asked still set, choosing 10 May again would be taken for a repeat
// and dropped.
void DeadlineSection::setCard(const Card& shown)
{
    asked.reset();
    card = shown;
    refresh();
}

void DeadlineSection::refresh()
{
    const bool dated = card && card->deadline;
    clear->setVisible(dated);
    add->setVisible(!dated);
    picker->setVisible(dated);
    badge->setVisible(dated);
    badge->setCard(card);
    if (dated) {
        const QSignalBlocker quiet(picker);
        // The zone decides the day: a deadline at 23:30 UTC on 3 May is shown as 4 May in a zone
        // two hours ahead.
        picker->setDate(card->deadline->toDateTime().toTimeZone(board->platform().timeZone()).date());
    }
}

void DeadlineSection::addDeadline()
{
    if (!board || !card)
        return;
    // Calendar days in the user's zone, so that a change of daylight saving time keeps the wall clock.
    const QDateTime now = board->platform().clock().toTimeZone(board->platform().timeZone());
    const QDateTime later = now.addDays(7);
    board->setDeadline(Timestamp(later.isValid() ? later : now), *card);
}

// The link and picker stay as they are until the board's change comes back through setCard().
void DeadlineSection::clearDeadline()
{
    if (board && card)
        board->setDeadline(std::nullopt, *card);
}

void DeadlineSection::pickDate(const QDate& date)
{
    // The picker can still report a date when it loses the focus, even if the card has no
    // deadline. There is then no time of day to keep, and current below could not be read.
    if (!board || !card || !card->deadline || !date.isValid())
        return;
    const QTimeZone zone = board->platform().timeZone();
    const QDateTime current = card->deadline->toDateTime().toTimeZone(zone);
    // With a deadline on 3 May, a click on 9 May is compared with 3 May and written. When the
    // field is then left, 9 May equals asked and is ignored. Going back to 3 May before a new card
    // arrives differs from asked and is written.
    if (date == (asked ? *asked : current.date()))
        return;
    // Set before the board is called: should that call lead straight back to setCard(), its reset
    // has to come last, or an outdated date would remain.
    asked = date;
    // The deadline keeps its time of day on the new date.
    const QDateTime moved(date, current.time(), zone);
    board->setDeadline(Timestamp(moved.isValid() ? moved : current), *card);
}

} // namespace plenko
