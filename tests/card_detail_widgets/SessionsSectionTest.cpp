/*
 * Checks the list of a card's time sessions, the sheet that adds or edits one, and the texts they
 * show. A test stores its sessions, opens the view, acts through the menu, the list or the sheet,
 * and calls settle() before it looks at what a save or a deletion left, since these may end after
 * the press that started them. activeSheet() tells which sheet is open: a session's id for an
 * edit, "add" for a new one, no value when there is none. Most times are offsets from the
 * fixture's now, so one reference point serves both the input and the expected values.
 */
#include "DetailViewFixture.h"

#include "card_detail/widgets/SessionEditor.h"
#include "card_detail/widgets/SessionListModel.h"
#include "card_detail/widgets/SessionTexts.h"
#include "card_detail/widgets/SessionsSection.h"
#include "widgets/DigitsLabel.h"
#include "widgets/StackListView.h"

#include <QAbstractItemModelTester>
#include <QDateTimeEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <limits>

using namespace plenko;
using namespace Qt::StringLiterals;
using plenko::test::await;

namespace {

class SessionsSectionTest : public test::DetailViewTest {
protected:
    void SetUp() override
    {
        DetailViewTest::SetUp();
        card = addCard(u"Site"_s);
    }

    // Needs openView() first, as do the helpers below that go through it.
    SessionsSection& sessions() const { return view->sessions(); }
    // The session has to be in the loaded list, since the row is read straight from the optional.
    int rowOf(const TimeSession& session) const { return *sessions().listModel().rowOf(session.id); }
    void doubleClick(int row)
    {
        StackListView& list = sessions().listView();
        // Scrolled into view first, since a point outside the visible part would send the click to
        // something else.
        view->ensureWidgetVisible(&list);
        const QPoint at = list.visualRect(list.model()->index(row, 0)).center();
        // The click goes to the window and not to the list, so Qt finds the widget under it as for
        // a real mouse. The point is therefore mapped from the list's viewport to the window.
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, list.viewport()->mapTo(window.get(), at));
    }
    QPushButton& editorButton(const QString& name) const { return *sessions().editor()->findChild<QPushButton*>(name); }
    // Seconds since the epoch, counted from the fixture's now: t(-7200) is two hours ago.
    qint64 t(qint64 offset) const { return now.toSecsSinceEpoch() + offset; }

    Card card;
};

TEST_F(SessionsSectionTest, ARunningSessionShowsRunningAndOnlyEndedOnesCanBeEdited)
{
    // From 7200 to 5400 seconds ago makes 1800 seconds, the 30m expected below. The other session
    // began ten minutes ago and has no end.
    const TimeSession ended = addSession(card, t(-7200), t(-5400));
    const TimeSession running = addSession(card, t(-600), std::nullopt);
    openView(card);
    // Checks the model against Qt's rules for item models, now and on each change while the tester
    // lives.
    QAbstractItemModelTester tester(&sessions().listModel());
    SessionListModel& list = sessions().listModel();
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.row(0).id, running.id) << "newest start first";
    EXPECT_TRUE(list.data(list.index(rowOf(running)), SessionListModel::isRunningRole).toBool());
    EXPECT_EQ(list.data(list.index(rowOf(ended)), SessionListModel::durationTextRole).toString(), u"30m"_s);
    EXPECT_EQ(sessions().findChild<DigitsLabel*>(u"totalTracked"_s)->text(), u"30m"_s)
        << "the running one adds nothing";

    QMenu menu;
    // The menu is filled without being opened, so its actions can be examined without an event
    // loop of its own.
    sessions().fillRowMenu(menu, running);
    EXPECT_FALSE(menu.findChild<QAction*>(u"editSession"_s)->isEnabled());
    EXPECT_TRUE(menu.findChild<QAction*>(u"deleteSession"_s)->isEnabled());
    EXPECT_EQ(menu.findChild<QAction*>(u"editSession"_s)->text(), u"Edit…"_s);

    // The double click has to keep the same rule as the menu. The running session goes first,
    // while no editor is open, so a null editor shows that the click was refused.
    doubleClick(rowOf(running));
    EXPECT_EQ(sessions().editor(), nullptr);
    doubleClick(rowOf(ended));
    ASSERT_TRUE(sessions().editor());
    EXPECT_EQ(sessions().activeSheet(), ended.id);
    EXPECT_EQ(sessions().editor()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sessions().editor()->findChild<QLabel*>(u"sheetTitle"_s)->text(), u"Edit Session"_s);
}

TEST_F(SessionsSectionTest, DeletingTheRunningSessionLeavesTheTimerIdle)
{
    // Awaited so that the running session is stored before openView() loads the card.
    await(timer->start(card));
    ASSERT_TRUE(timer->isRunning());
    openView(card);
    ASSERT_EQ(sessions().listModel().rowCount(), 1);
    // isHidden() asks about the label itself, while isVisible() would also depend on its parents.
    EXPECT_FALSE(sessions().findChild<DigitsLabel*>(u"runningClock"_s)->isHidden());

    QMenu menu;
    sessions().fillRowMenu(menu, sessions().listModel().row(0));
    menu.findChild<QAction*>(u"deleteSession"_s)->trigger();
    settle();
    EXPECT_EQ(sessions().listModel().rowCount(), 0);
    // Deleting the session also has to stop the timer that was running on it, or the timer would
    // go on for a session no longer there.
    EXPECT_FALSE(timer->isRunning());
    EXPECT_TRUE(sessions().findChild<DigitsLabel*>(u"runningClock"_s)->isHidden());
    EXPECT_FALSE(sessions().findChild<QLabel*>(u"noSessions"_s)->isHidden());
    // With no sessions the total is a dash, not a zero length.
    EXPECT_EQ(sessions().findChild<DigitsLabel*>(u"totalTracked"_s)->text(), u"—"_s);
}

TEST_F(SessionsSectionTest, TheEditorWarnsAndKeepsSaveOffUntilTheEndIsAfterTheStart)
{
    openView(card);
    sessions().openAddSheet();
    SessionEditor& editor = *sessions().editor();
    EXPECT_EQ(editor.findChild<QLabel*>(u"sheetTitle"_s)->text(), u"Add Session"_s);
    // A new session is proposed as the hour that ends now.
    EXPECT_EQ(editor.start(), now.addSecs(-3600));
    EXPECT_EQ(editor.end(), now);

    struct Case {
        qint64 endAfterStart;
        bool saves;
        QString duration;
    };
    // The end has to be later than the start: 0 and -60 seconds are refused, 60 is accepted. 5400
    // seconds read as 1h 30m.
    const Case cases[] = {{0, false, {}}, {-60, false, {}}, {60, true, u"1m"_s}, {5400, true, u"1h 30m"_s}};
    for (const Case& c : cases) {
        editor.setEnd(editor.start().addSecs(c.endAfterStart));
        EXPECT_EQ(editorButton(u"save"_s).isEnabled(), c.saves) << c.endAfterStart;
        // Of the length and the warning exactly one shows, and Save goes with the length.
        EXPECT_EQ(editor.findChild<QWidget*>(u"duration"_s)->isHidden(), !c.saves);
        EXPECT_EQ(editor.findChild<QWidget*>(u"orderWarning"_s)->isHidden(), c.saves);
        if (c.saves) {
            EXPECT_EQ(editor.findChild<QLabel*>(u"duration"_s)->text(), c.duration);
        } else {
            EXPECT_EQ(
                editor.findChild<QLabel*>(u"orderWarningText"_s)->text(), u"A session has to end after it starts."_s);
        }
    }
}

// The editor writes its times as the session rows write a start, in the user's locale and clock.
TEST_F(SessionsSectionTest, TheEditorWritesItsTimesAsTheRowsDo)
{
    // The default locale belongs to the whole process. The guard puts it back even when an ASSERT
    // leaves the test early, so later tests are not affected.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    const TimeSession session = addSession(card, t(-7200), t(-3600));
    for (const char* locale : {"en_US", "en_GB", "de_DE"}) {
        SCOPED_TRACE(locale);
        // Set before openView() builds the next view, so that its widgets start out in this
        // locale.
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        openView(card);
        doubleClick(rowOf(session));
        ASSERT_TRUE(sessions().editor());
        // Both in the zone the editor shows its times in.
        const SessionStartFormat rowText(QTimeZone::systemTimeZone());
        EXPECT_EQ(sessions().editor()->findChild<QDateTimeEdit*>(u"started"_s)->text(),
            rowText.format(session.startedAt.toDateTime()));
        EXPECT_EQ(sessions().editor()->findChild<QDateTimeEdit*>(u"ended"_s)->text(),
            rowText.format(session.endedAt->toDateTime()));
    }
}

TEST_F(SessionsSectionTest, ASecondSaveWhileTheFirstWaitsStoresOneSession)
{
    openView(card);
    sessions().openAddSheet();
    // Held in a QPointer because the sheet goes away once its save has ended, and the checks need
    // to tell whether it is still there.
    QPointer<SessionEditor> editor = sessions().editor();
    editorButton(u"save"_s).click();
    EXPECT_FALSE(editorButton(u"save"_s).isEnabled()) << "off from the first press";
    EXPECT_TRUE(editor) << "the sheet stays while its save runs";
    // Both ways to save are tried again while the first save runs. click() does nothing on a
    // disabled button, and Return has to be refused as well.
    editorButton(u"save"_s).click();
    QTest::keyClick(editor.data(), Qt::Key_Return);
    settle();
    EXPECT_EQ(sessions().editor(), nullptr);
    EXPECT_EQ(sessions().activeSheet(), std::nullopt);

    const QList<TimeSession> stored = await(database->fetchSessions(card.id));
    ASSERT_EQ(stored.size(), 1);
    // The sheet was saved untouched, so the stored times are its proposal. A session entered by
    // hand is marked manual, with full confidence.
    EXPECT_EQ(stored.first().startedAt, Timestamp(now.addSecs(-3600)));
    EXPECT_EQ(stored.first().endedAt, Timestamp(now));
    EXPECT_EQ(stored.first().source, TimeSession::Source::manual);
    EXPECT_EQ(stored.first().confidence, 1.0);
    EXPECT_EQ(sessions().listModel().rowCount(), 1);
}

TEST_F(SessionsSectionTest, AnEditChangesOnlyTheStartAndTheEnd)
{
    // The fields besides the times are filled with values unlike those of a session added by hand,
    // which gets manual and 1.0, so an edit that rebuilt the session would show in the comparison.
    TimeSession session;
    session.id = u"S"_s;
    session.cardID = card.id;
    session.startedAt = Timestamp::fromSecsSinceEpoch(t(-7200));
    session.endedAt = Timestamp::fromSecsSinceEpoch(t(-3600));
    session.source = TimeSession::Source::automatic;
    session.confidence = 0.5;
    session.note = u"call"_s;
    session.targetSeconds = 1500;
    session.mood = Mood::focused;
    await(database->insertSession(session));
    openView(card);

    sessions().openEditor(session);
    SessionEditor& editor = *sessions().editor();
    editor.setStart(editor.start().addMSecs(60'700)); // sub-second values are floored on the way out
    editorButton(u"save"_s).click();
    settle();
    // The start moved by 60.7 seconds and is stored 60 later. Copying the whole session makes the
    // comparison cover the fields that must not change.
    TimeSession expected = session;
    expected.startedAt = expected.startedAt.addSecs(60);
    EXPECT_EQ(await(database->fetchSessions(card.id)), QList<TimeSession> {expected});
    EXPECT_EQ(sessions().editor(), nullptr);
}

TEST_F(SessionsSectionTest, CancelClosesTheSheetAtOnceAndALateSaveClosesOnlyItsOwn)
{
    openView(card);
    sessions().openAddSheet();
    editorButton(u"cancel"_s).click();
    // Checked without settle(), since cancelling has nothing to wait for.
    EXPECT_EQ(sessions().activeSheet(), std::nullopt);

    // The first sheet's save is still running when another sheet opens: that one stays.
    sessions().openAddSheet();
    editorButton(u"save"_s).click();
    // Opened before the event loop runs again, so the first sheet's save has not reported back
    // yet. Its end must close only the sheet it came from.
    sessions().openAddSheet();
    settle();
    EXPECT_EQ(sessions().activeSheet(), u"add"_s);
    // The block against a second save belongs to the sheet that was saved, so the new one starts
    // with Save on.
    EXPECT_TRUE(editorButton(u"save"_s).isEnabled());
}

// Stored times may lie anywhere in the 64-bit range: a start that no date can show reads as unknown, never as
// 1970, and lengths and their total saturate.
TEST_F(SessionsSectionTest, StoredTimesNoDateCanShowReadAsUnknownAndLengthsSaturate)
{
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    constexpr qint64 lastShown = Timestamp::latestShowable;
    // The largest 64-bit number of seconds, 9223372036854775807, makes 2562047788015215 hours and
    // 1807 seconds, shown as 30m with the rest dropped.
    const QString longest = u"2562047788015215h 30m"_s;
    // From the lowest value to now is more than 64 signed bits can hold, so the second case ends
    // at the same cap as the first. In the last two, 90 and 60 seconds both read as 1m.
    const struct {
        qint64 start;
        qint64 end;
        QString startText; // empty: a date of the year 9999
        QString duration;
    } cases[] = {
        {lowest, highest, u"Unknown date"_s, longest},
        {lowest, t(0), u"Unknown date"_s, longest},
        {lastShown - 90, highest, QString(), u"2562047717625687h 36m"_s},
        {lastShown + 1, lastShown + 91, u"Unknown date"_s, u"1m"_s},
        {Timestamp::earliestShowable - 1, Timestamp::earliestShowable + 59, u"Unknown date"_s, u"1m"_s},
    };
    QList<TimeSession> stored;
    for (const auto& c : cases)
        stored.append(addSession(card, c.start, c.end));
    openView(card);
    SessionListModel& list = sessions().listModel();
    for (qsizetype i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(i);
        // The list is sorted by start and not by the order of storing, so each row is found by its
        // session's id, while i keeps the session and its case together.
        const QModelIndex row = list.index(rowOf(stored[i]));
        const QString startText = list.data(row, SessionListModel::startTextRole).toString();
        if (cases[i].startText.isEmpty())
            EXPECT_TRUE(startText.contains(u"9999"_s)) << startText.toStdString();
        else
            EXPECT_EQ(startText, cases[i].startText);
        EXPECT_EQ(list.data(row, SessionListModel::durationTextRole).toString(), cases[i].duration);
    }
    // The total is capped like a single length; a plain sum of these would overflow.
    EXPECT_EQ(sessions().findChild<DigitsLabel*>(u"totalTracked"_s)->text(), longest);

    // The editor opens at the current time for what it cannot show.
    sessions().openEditor(stored[0]);
    ASSERT_TRUE(sessions().editor());
    EXPECT_EQ(sessions().editor()->start(), now);
    EXPECT_EQ(sessions().editor()->end(), now);
    // Closes this sheet before the next session is opened.
    sessions().editor()->reject();
    sessions().openEditor(stored[2]);
    // Start and end are judged separately: this start can be shown and is kept, while the end is
    // out of range and falls back to now.
    EXPECT_EQ(sessions().editor()->start(), Timestamp::fromSecsSinceEpoch(lastShown - 90).toDateTime());
    EXPECT_EQ(sessions().editor()->end(), now);
}

TEST(SessionTexts, AnEndBeforeTheStartReadsAsNoTime)
{
    TimeSession backwards;
    backwards.startedAt = Timestamp::fromSecsSinceEpoch(1000);
    // The end is 600 seconds before the start. That reads as a dash, not as a negative length.
    backwards.endedAt = Timestamp::fromSecsSinceEpoch(400);
    EXPECT_EQ(sessionDurationText(backwards), u"—"_s);
    backwards.endedAt.reset();
    EXPECT_EQ(sessionDurationText(backwards), QString()) << "a running session has no length to show";
}

TEST(SessionTexts, TheStartFollowsTheLocalesOrderAndClock)
{
    // The time is in UTC, and the format below is given its zone and locale, so the result does
    // not depend on the settings of the machine.
    const QDateTime start(QDate(2026, 3, 10), QTime(16, 45), QTimeZone::utc());
    struct Case {
        const char* locale;
        QString text;
    };
    const Case cases[] = {
        {"en_US", u"Mar 10, 2026, 4:45\u202fPM"_s},
        {"de_DE", u"10. März 2026, 16:45"_s},
        {"en_GB", u"10 Mar 2026, 16:45"_s},
    };
    for (const Case& c : cases) {
        const QString text = SessionStartFormat(QTimeZone::utc(), QLocale(QString::fromLatin1(c.locale))).format(start);
        // The space before AM and PM differs between data versions.
        QString loose = text;
        // U+202F is the narrow no-break space. It becomes a plain space on both sides, so either
        // form passes while the rest must match exactly.
        loose.replace(QChar(0x202F), u' ');
        QString wanted = c.text;
        wanted.replace(QChar(0x202F), u' ');
        EXPECT_EQ(loose, wanted) << c.locale;
    }
}

} // namespace
