/*
 * Builds a card's time section and keeps it in step with two models: row changes run refresh, and
 * timer signals run refreshClock. Add, a double click and the row menu all lead to one editor
 * sheet at a time, shown by present. Its save starts an operation on the detail model, and
 * closeWhenDone closes the sheet once that ends. Each sheet takes a number from sheetsShown, which
 * tells a late save whether its own sheet is still the latest. Both models are held by QPointer
 * and tested before use, since they may go first.
 */
#include "card_detail/widgets/SessionsSection.h"

#include "card_detail/CardDetailModel.h"
#include "card_detail/widgets/SectionParts.h"
#include "card_detail/widgets/SessionEditor.h"
#include "card_detail/widgets/SessionListModel.h"
#include "card_detail/widgets/SessionRowDelegate.h"
#include "time/DurationText.h"
#include "time/TimerModel.h"
#include "time/widgets/TimerButton.h"
#include "widgets/ColouredLabel.h"
#include "widgets/DigitsLabel.h"
#include "widgets/PlainToolTip.h"
#include "widgets/StackListView.h"
#include "widgets/Symbols.h"
#include "widgets/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// A free coroutine with parameters taken by value: they are copied into its frame, so the deletion
// and the timer's update can finish even if the section, or the row the session came from, is
// gone.
QCoro::Task<> deleteAndForget(QPointer<CardDetailModel> detail, QPointer<TimerModel> timer, TimeSession session)
{
    if (!detail)
        co_return;
    auto deleting = detail->deleteSession(session);
    // The timer is tested only after this wait, because it may be destroyed while the deletion
    // runs.
    const bool deleted = co_await std::move(deleting);
    // A deleted running session must not go on running in the timer.
    if (deleted && timer)
        timer->forgetSession(session.id);
}

} // namespace

SessionsSection::SessionsSection(CardDetailModel& detailModel, TimerModel& timerModel, Clock clockSource,
    std::function<QTimeZone()> zone, QWidget* parent)
    : QWidget(parent)
    , detail(&detailModel)
    , timer(&timerModel)
    , clock(std::move(clockSource))
{
    setObjectName(u"sessionsSection"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    total = new DigitsLabel(this);
    total->setObjectName(u"totalTracked"_s);
    total->setFont(textStyleFont(TextStyle::body));
    column->addLayout(makeHeadingRow(tr("Time"), total, this));

    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    timerButton = new TimerButton(timerModel, this);
    runningClock = new DigitsLabel(this);
    runningClock->setObjectName(u"runningClock"_s);
    runningClock->setFont(textStyleFont(TextStyle::body));
    auto* add = new QPushButton(Symbols::icon(u"plus"_s), tr("Add"), this);
    add->setObjectName(u"addSession"_s);
    add->setToolTip(plainToolTip(tr("Record a session by hand")));
    controls->addWidget(timerButton);
    controls->addWidget(runningClock);
    controls->addStretch(1);
    controls->addWidget(add);
    column->addLayout(controls);

    empty = new ColouredLabel(PlatformColor::tertiaryText, tr("No time tracked on this card yet."), this);
    empty->setObjectName(u"noSessions"_s);
    empty->setFont(textStyleFont(TextStyle::callout));
    column->addWidget(empty);

    list = new SessionListModel(detailModel, std::move(zone), this);
    rows = new StackListView(this);
    rows->setObjectName(u"sessionList"_s);
    rows->setItemDelegate(new SessionRowDelegate(rows));
    rows->setModel(list);
    column->addWidget(rows);

    connect(add, &QPushButton::clicked, this, &SessionsSection::openAddSheet);
    connect(rows, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            openEditor(list->row(index.row()));
    });
    // The row is looked up when the menu is built. fillRowMenu then copies the session into its
    // actions, so they do not depend on the row number later.
    giveRowsMenus(*rows, this, [this](QMenu& menu, int row) { fillRowMenu(menu, list->row(row)); });
    whenRowsChange(*list, this, [this] { refresh(); });
    connect(&timerModel, &TimerModel::runningChanged, this, &SessionsSection::refreshClock);
    connect(&timerModel, &TimerModel::elapsedChanged, this, &SessionsSection::refreshClock);
    // The signals report only later changes, so the first state is set by hand.
    refresh();
    refreshClock();
}

SessionsSection::~SessionsSection()
{
    // present makes the sheet a child of the window, so it would not go with this section by
    // itself.
    if (sheet)
        sheet->closeQuietly();
}

void SessionsSection::setCard(const Card& shown)
{
    card = shown;
    timerButton->setCard(shown);
    // The timer may be tracking the old card or the new one, so the clock's visibility is decided
    // again.
    refreshClock();
}

SessionEditor* SessionsSection::editor() const
{
    return sheet;
}

std::optional<QString> SessionsSection::activeSheet() const
{
    // The sheet pointer clears itself when the dialog is destroyed, so it decides the answer even
    // if sheetFor still holds a value.
    return sheet ? sheetFor : std::nullopt;
}

void SessionsSection::refresh()
{
    // Taken with the rows, which follow the sessions once a load has ended.
    if (detail)
        total->setText(formatDuration(detail->totalTrackedSeconds()));
    const bool none = list->rowCount() == 0;
    empty->setVisible(none);
    rows->setVisible(!none);
}

void SessionsSection::refreshClock()
{
    // With no card set or no timer left, the clock is hidden.
    const bool tracking = timer && card && timer->isTracking(*card);
    runningClock->setVisible(tracking);
    if (tracking)
        runningClock->setText(formatClock(timer->elapsed()));
}

void SessionsSection::fillRowMenu(QMenu& menu, const TimeSession& session)
{
    QAction* edit = menu.addAction(tr("Edit…"));
    edit->setObjectName(u"editSession"_s);
    edit->setEnabled(!session.isRunning());
    // The session is captured by value, because the list may have changed by the time the action
    // fires.
    connect(edit, &QAction::triggered, this, [this, session] { openEditor(session); });
    QAction* remove = menu.addAction(tr("Delete"));
    remove->setObjectName(u"deleteSession"_s);
    connect(remove, &QAction::triggered, this, [this, session] { deleteSession(session); });
}

void SessionsSection::deleteSession(const TimeSession& session)
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    deleteAndForget(detail, timer, session);
}

// The menu disables Edit for a running session but a double click does not, so the check is
// repeated here.
void SessionsSection::openEditor(const TimeSession& session)
{
    // A running session is edited by stopping it.
    if (session.isRunning() || !detail)
        return;
    // Numbered before the sheet is built, so that the save callback can carry the number.
    const quint64 shown = ++sheetsShown;
    QPointer<SessionsSection> self(this);
    auto save = [self, shown, session](QDateTime start, QDateTime end) {
        if (!self || !self->detail)
            return;
        // Only the start and the end change, each floored to the second.
        TimeSession edited = session;
        edited.startedAt = Timestamp(start);
        edited.endedAt = Timestamp(end);
        auto updating = self->detail->updateSession(std::move(edited));
        self->closeWhenDone(shown, std::move(updating));
    };
    // A stored time that no date can show opens at the current time, for the user to put right.
    const auto initial
        = [this](std::optional<Timestamp> time) { return time && time->isShowable() ? time->toDateTime() : clock(); };
    // Start and end fall back to the current time separately, so one unusable value leaves the
    // other as stored. The session's id is what activeSheet reports while the sheet is open.
    present(new SessionEditor(tr("Edit Session"), initial(session.startedAt), initial(session.endedAt), std::move(save),
                [self] {
                    if (self)
                        self->closeSheet();
                }),
        session.id);
}

void SessionsSection::openAddSheet()
{
    if (!detail)
        return;
    const quint64 shown = ++sheetsShown;
    QPointer<SessionsSection> self(this);
    auto save = [self, shown](QDateTime start, QDateTime end) {
        if (!self || !self->detail)
            return;
        auto adding = self->detail->addSession(std::move(start), std::move(end));
        self->closeWhenDone(shown, std::move(adding));
    };
    const QDateTime now = clock();
    // The sheet opens on the hour just past: at 15:00 it offers 14:00 to 15:00.
    present(new SessionEditor(tr("Add Session"), now.addSecs(-3600), now, std::move(save),
                [self] {
                    if (self)
                        self->closeSheet();
                }),
        u"add"_s);
}

void SessionsSection::closeWhenDone(quint64 sheet, QCoro::Task<> operation)
{
    // The sheet stays open while its save runs; a sheet opened since is not this one.
    QCoro::connect(std::move(operation), this, [this, sheet] {
        // If sheet 1 is still saving when sheet 2 opens, sheetsShown is 2 and the end of save 1
        // closes nothing. As this section is the connection's context, the callback does not run
        // once it is destroyed.
        if (sheetsShown == sheet)
            closeSheet();
    });
}

void SessionsSection::present(SessionEditor* editor, std::optional<QString> activeSheet)
{
    // A new request replaces the sheet shown.
    if (sheet)
        sheet->closeQuietly();
    // The editor arrives without a parent. This gives it to the window, and has to come before
    // open because setParent hides a widget.
    editor->setParent(window(), Qt::Dialog);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    sheet = editor;
    sheetFor = std::move(activeSheet);
    editor->open();
}

void SessionsSection::closeSheet()
{
    sheetFor.reset();
    // The pointer is cleared before the dialog closes, so code run by the closing already finds no
    // sheet.
    if (sheet)
        std::exchange(sheet, nullptr)->closeQuietly();
}

} // namespace plenko
