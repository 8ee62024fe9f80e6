/*
 * Checks which cards the timer menu offers, how a long name is shortened for the label, and how
 * menu and label follow a running timer. The first two are plain functions tested on values in
 * memory; the rest use a board fixture whose clock moves only when a test changes `now` and fires
 * the manual ticker. A menu is filled on request and read back as a list of texts, in which "-" is
 * a separator. When cards or the session change, the content signals that a new menu is due, while
 * a tick only rewrites the running duration in the menu already filled.
 */
#include "time/widgets/TimerMenuContent.h"
#include "time/widgets/TimerMenuLabel.h"

#include "support/BoardFixture.h"
#include "support/MenuReading.h"
#include "support/Printers.h"

#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace plenko {
namespace {

// Entries are found by object name because their texts vary with the card and the time. Null when
// the menu has no such entry.
QAction* entryNamed(const QMenu& menu, const QString& objectName)
{
    for (QAction* action : menu.actions()) {
        if (action->objectName() == objectName)
            return action;
    }
    return nullptr;
}

// Builds a card in memory only; nothing is stored, which is enough for offeredCards(). The id is
// the name in capitals.
Card card(const QString& name, CardStatus status, Priority priority)
{
    Card made;
    made.id = name.toUpper();
    made.displayName = name;
    made.status = status;
    made.priority = priority;
    return made;
}

QStringList namesOf(const QList<Card>& cards)
{
    QStringList names;
    for (const Card& c : cards)
        names.append(c.displayName);
    return names;
}

TEST(OfferedCards, InProgressOrNowByPriorityThenNumericNameOrder)
{
    // Not started and missing, yet expected among the offered cards: the priority "now" is enough,
    // whatever the status.
    Card missingNow = card(QStringLiteral("gone"), CardStatus::notStarted, Priority::now);
    missingNow.isMissing = true;
    const QList<Card> board = {
        card(QStringLiteral("x 10"), CardStatus::inProgress, Priority::today),
        card(QStringLiteral("late"), CardStatus::inProgress, Priority::later),
        card(QStringLiteral("waiting"), CardStatus::waiting, Priority::next),
        card(QStringLiteral("x 9"), CardStatus::inProgress, Priority::today),
        card(QStringLiteral("done now"), CardStatus::complete, Priority::now),
        missingNow,
        card(QStringLiteral("idle"), CardStatus::notStarted, Priority::next),
        card(QStringLiteral("Beta"), CardStatus::inProgress, Priority::next),
        card(QStringLiteral("alpha"), CardStatus::inProgress, Priority::next),
    };
    // "waiting" and "idle" drop out, being neither in progress nor "now". The rest are ordered
    // now, next, today, later. Within a priority "alpha" stands before "Beta", so case does not
    // count, and "x 9" before "x 10", so digits compare as numbers.
    EXPECT_EQ(namesOf(TimerMenuContent::offeredCards(board)),
        (QStringList {QStringLiteral("done now"), QStringLiteral("gone"), QStringLiteral("alpha"),
            QStringLiteral("Beta"), QStringLiteral("x 9"), QStringLiteral("x 10"), QStringLiteral("late")}));
}

TEST(OfferedCards, AtMostEightEarliestInPriorityAndEqualsKeepTheBoardsOrder)
{
    QList<Card> board;
    for (int i = 0; i < 12; ++i) {
        // Four of each: later, this week, now; the names of one priority are all equal.
        const Priority priority = i % 3 == 0 ? Priority::later : i % 3 == 1 ? Priority::thisWeek : Priority::now;
        // Priority and name tie within each group, so the id is the only way to tell which card
        // came first on the board.
        Card c = card(QStringLiteral("same"), CardStatus::inProgress, priority);
        c.id = QString::number(i);
        board.append(c);
    }
    const QList<Card> offered = TimerMenuContent::offeredCards(board);
    QStringList ids;
    for (const Card& c : offered)
        ids.append(c.id);
    // The four "now" cards and the four of this week fill the eight places, and the "later" cards
    // 0, 3, 6 and 9 are cut. The cut comes after the sorting: taking the board's first eight would
    // have kept 0, 3 and 6 and lost 8, 10 and 11. Rising ids within each group show that the sort
    // is stable.
    EXPECT_EQ(ids,
        (QStringList {QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("11"),
            QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("7"), QStringLiteral("10")}));
    // In priority "next" a card that has not been started is not offered, so the list is empty.
    EXPECT_TRUE(
        TimerMenuContent::offeredCards({card(QStringLiteral("n"), CardStatus::notStarted, Priority::next)}).isEmpty());
}

TEST(TimerMenuLabelName, CountsUserPerceivedCharacters)
{
    const auto repeated = [](const QString& piece, int times) { return piece.repeated(times); };
    const QString ellipsis = QStringLiteral("…");
    struct Case {
        const char* what;
        QString name;
        QString shown;
    };
    const QString accent = QStringLiteral("e\u0301"); // e and a combining acute accent
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // one emoji, five units
    // Two regional indicators, each a surrogate pair in UTF-16, which readers see as one flag.
    const QString flag = QStringLiteral("\U0001F1EB\U0001F1F7");
    // The limit is 22 visible characters. At 22 the name stays whole; at 23 the first 21 are kept
    // and the ellipsis takes the last place, so the result is 22 wide again. Counting UTF-16 units
    // instead would shorten names that fit, such as 22 accented letters of two units each, and
    // could cut a flag or an emoji in half.
    const Case cases[] = {
        {"22 letters", repeated(QStringLiteral("a"), 22), repeated(QStringLiteral("a"), 22)},
        {"23 letters", repeated(QStringLiteral("a"), 23), repeated(QStringLiteral("a"), 21) + ellipsis},
        {"22 combining", repeated(accent, 22), repeated(accent, 22)},
        {"23 combining", repeated(accent, 23), repeated(accent, 21) + ellipsis},
        {"22 emoji sequences", repeated(family, 22), repeated(family, 22)},
        {"23 flags", repeated(flag, 23), repeated(flag, 21) + ellipsis},
        {"empty", QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimerMenuLabel::shortened(c.name), c.shown) << c.what;
}

// A board and its timer, with the menu's content over them.
class TimerMenuTest : public test::BoardFixture {
protected:
    // The base comes first because it provides the timer and the board model that the content is
    // built over. The callback only counts how often the menu asks to show the application.
    void SetUp() override
    {
        BoardFixture::SetUp();
        content = std::make_unique<TimerMenuContent>(*timer, *model, [this] { ++shown; });
        label.setTimer(timer.get());
    }
    // The content goes before the base fixture is taken down, since it works on the timer and the
    // model from there. The label is a plain member and stays until the fixture object itself is
    // destroyed.
    void TearDown() override
    {
        content.reset();
        BoardFixture::TearDown();
    }

    // Refills the same menu from scratch. Clearing deletes the actions the menu owns, so a QAction
    // pointer taken earlier must not be used after another call.
    QStringList filled()
    {
        menu.clear();
        content->fill(menu);
        return test::menuTexts(menu);
    }
    // The clock moves before the tick fires, because whoever is told of the tick reads `now` to
    // work out the elapsed time. One tick can thus stand for any number of seconds.
    void advance(qint64 seconds)
    {
        now = now.addSecs(seconds);
        ticks->fire();
    }

    QMenu menu;
    TimerMenuLabel label;
    std::unique_ptr<TimerMenuContent> content;
    int shown = 0;
};

TEST_F(TimerMenuTest, NothingRunningAndNothingInProgress)
{
    addCard(QStringLiteral("idle"));
    reload();
    EXPECT_EQ(filled(),
        (QStringList {QStringLiteral("No timer running"), QStringLiteral("-"), QStringLiteral("Nothing in progress"),
            QStringLiteral("-"), QStringLiteral("Show Plenko")}));
    EXPECT_FALSE(entryNamed(menu, QStringLiteral("noTimerRunning"))->isEnabled());
    EXPECT_FALSE(entryNamed(menu, QStringLiteral("nothingInProgress"))->isEnabled());

    // Triggering the entry runs the callback given to the content, which raises `shown` from 0 to
    // 1.
    entryNamed(menu, QStringLiteral("showPlenko"))->trigger();
    EXPECT_EQ(shown, 1);

    EXPECT_EQ(label.symbol(), QStringLiteral("timer"));
    EXPECT_EQ(label.clock(), std::nullopt);
    EXPECT_EQ(label.toolTip(), QStringLiteral("Plenko"));
}

TEST_F(TimerMenuTest, RunningSessionWithItsStopAndTheCardsToSwitchTo)
{
    // A name with characters that are special in two places: "&" marks a shortcut in a menu text
    // and must be doubled there, while the tooltip is rich text and needs "&", "<" and ">"
    // escaped. label.name() gives it unchanged.
    const Card report = addCard(QStringLiteral("Tom & Jerry <b>"), CardStatus::inProgress);
    const Card other = addCard(QStringLiteral("other"), CardStatus::inProgress);
    reload();
    test::await(timer->start(report));
    // 125 seconds are 2 minutes and 5 seconds; the menu shows whole minutes only, hence "2m".
    advance(125);

    EXPECT_EQ(filled(),
        (QStringList {QStringLiteral("Tracking Tom && Jerry <b>"), QStringLiteral("2m"), QStringLiteral("-"),
            QStringLiteral("Stop Timer"), QStringLiteral("-"), QStringLiteral("other"),
            QStringLiteral("Tom && Jerry <b>"), QStringLiteral("-"), QStringLiteral("Show Plenko")}));
    const QList<QAction*> actions = menu.actions();
    // Positions 5 and 6 follow from the list above: the title, the duration, a separator, the stop
    // entry, another separator, then the cards by name.
    EXPECT_TRUE(actions[5]->isEnabled());
    EXPECT_FALSE(actions[6]->isEnabled()) << "the tracked card";

    // Each tick rewrites the duration in place; the rest stays.
    QAction* duration = entryNamed(menu, QStringLiteral("runningDuration"));
    QSignalSpy changed(content.get(), &TimerMenuContent::changed);
    // 3725 seconds in all: "1h 2m" in the menu, which drops the seconds, and "1:02:05" on the
    // label. The action fetched before the tick must be the one that changes, without a request
    // for a new menu.
    advance(3600);
    EXPECT_EQ(duration->text(), QStringLiteral("1h 2m"));
    EXPECT_EQ(changed.count(), 0);

    EXPECT_EQ(label.symbol(), QStringLiteral("record.circle"));
    EXPECT_EQ(label.clock(), QStringLiteral("1:02:05"));
    EXPECT_EQ(label.name(), QStringLiteral("Tom & Jerry <b>"));
    EXPECT_EQ(label.toolTip(), QStringLiteral("1:02:05 Tom &amp; Jerry &lt;b&gt;"));

    // Choosing the other card switches the timer to it.
    actions[5]->trigger();
    test::await(timer->stop(false)); // queued behind the start, so the start has landed
    const QList<TimeSession> sessions = test::await(database->fetchAllSessions());
    ASSERT_EQ(sessions.size(), 2);
    // The second session belongs to the other card, so the switch opened a new session and did not
    // move the first one.
    EXPECT_EQ(sessions[1].cardID, other.id);
    EXPECT_GE(changed.count(), 1);
}

// A card's name may hold a direction override; in the menu and the tray's tooltip it is one isolated run,
// so it reorders nothing after it, and a line break in it does not start a line.
TEST_F(TimerMenuTest, TheRunningCardsNameIsAnIsolatedRunOnOneLine)
{
    const Card odd = addCard(QStringLiteral("rtl\u202Eevil\nmore"), CardStatus::inProgress);
    addCard(QStringLiteral("\u202Egpj.exe"), CardStatus::inProgress);
    reload();
    test::await(timer->start(odd));
    advance(65);
    const QStringList entries = filled();
    // U+2068 opens the isolate and U+2069 closes it, with the override kept inside and the line
    // break turned into a space. "Tracking " stays outside. Names without such characters are
    // expected without the marks in the other tests.
    EXPECT_EQ(entries.value(0), QStringLiteral("Tracking \u2068rtl\u202Eevil more\u2069"));
    EXPECT_TRUE(entries.contains(QStringLiteral("\u2068\u202Egpj.exe\u2069"))) << entries.join(u", ").toStdString();
    EXPECT_TRUE(label.toolTip().contains(QStringLiteral("1:05 \u2068rtl\u202Eevil more\u2069")))
        << label.toolTip().toStdString();
}

TEST_F(TimerMenuTest, StopTimerStopsAndAsksForARating)
{
    const Card report = addCard(QStringLiteral("report"), CardStatus::inProgress);
    reload();
    test::await(timer->start(report));
    filled();
    QSignalSpy stopped(timer.get(), &TimerModel::justStoppedChanged);
    entryNamed(menu, QStringLiteral("stopTimer"))->trigger();
    // Triggering only begins the stop; the model reports the finished session later, from the
    // event loop. The rating is asked for through justStopped(), so it must name the card that was
    // tracked.
    ASSERT_TRUE(stopped.wait());
    EXPECT_FALSE(timer->isRunning());
    ASSERT_TRUE(timer->justStopped());
    EXPECT_EQ(timer->justStopped()->cardID, report.id);
}

TEST_F(TimerMenuTest, ASessionWithoutACardNameStillShowsItsClockAndStop)
{
    auto connection = inspect();
    connection->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    connection->execute(QStringLiteral("INSERT INTO time_sessions (id, card_id, started_at, source) "
                                       "VALUES ('ORPHAN', 'GONE', %1, 'manual')")
                            .arg(now.toSecsSinceEpoch() - 90));
    test::await(timer->adoptRunningSession());
    ASSERT_TRUE(timer->isRunning());
    ASSERT_EQ(timer->runningCardName(), std::nullopt);

    // Without a name there is no "Tracking" entry and the duration comes first. Stopping must
    // remain possible, or the session could not be ended from here.
    EXPECT_EQ(filled(),
        (QStringList {QStringLiteral("1m"), QStringLiteral("-"), QStringLiteral("Stop Timer"), QStringLiteral("-"),
            QStringLiteral("Nothing in progress"), QStringLiteral("-"), QStringLiteral("Show Plenko")}));
    EXPECT_EQ(label.symbol(), QStringLiteral("record.circle"));
    EXPECT_EQ(label.clock(), QStringLiteral("1:30"));
    EXPECT_EQ(label.name(), std::nullopt);
    EXPECT_EQ(label.toolTip(), QStringLiteral("1:30"));

    entryNamed(menu, QStringLiteral("stopTimer"))->trigger();
    // It is enough to create the spy after the trigger, because the change arrives only once
    // wait() runs the event loop.
    QSignalSpy running(timer.get(), &TimerModel::runningChanged);
    ASSERT_TRUE(running.wait());
    EXPECT_FALSE(timer->isRunning());
    // Asks the database itself, as the model saying that nothing runs does not prove that the end
    // was stored.
    EXPECT_EQ(connection->scalarInt(QStringLiteral("SELECT count(*) FROM time_sessions WHERE ended_at IS NULL")), 0);
}

TEST_F(TimerMenuTest, TheBoardAndTheTimerAskForANewMenu)
{
    QSignalSpy changed(content.get(), &TimerMenuContent::changed);
    const Card report = addCard(QStringLiteral("report"), CardStatus::inProgress);
    reload();
    // Adding the card writes to the database without a signal; the reload is what changes the
    // board, and it asks for a new menu exactly once.
    EXPECT_EQ(changed.count(), 1) << "the board's cards";
    test::await(timer->start(report));
    EXPECT_GE(changed.count(), 2) << "the timer runs";
    EXPECT_EQ(filled().first(), QStringLiteral("Tracking report"));

    // The timer's menu entries outlive no menu: clearing drops them without a dangling update.
    menu.clear();
    // The duration entry is gone by now, so this tick has nothing to write to. The check is that
    // it does not touch the deleted action.
    advance(5);
}

TEST_F(TimerMenuTest, LabelFollowsItsTimerAndTheTimerGoing)
{
    TimerMenuLabel placeholder;
    EXPECT_EQ(placeholder.symbol(), QStringLiteral("timer"));
    EXPECT_EQ(placeholder.toolTip(), QStringLiteral("Plenko"));

    auto ticker = std::make_unique<test::ManualTicker>();
    // The state has to be taken before the ticker is moved into the model, as the pointer is null
    // afterwards. It is the handle by which the test fires ticks for this second timer.
    const auto ownTicks = ticker->state();
    auto own = std::make_unique<TimerModel>(
        services(), focus, [this] { return now; }, std::move(ticker));
    placeholder.setTimer(own.get());
    QSignalSpy changed(&placeholder, &TimerMenuLabel::changed);
    test::await(own->start(addCard(QStringLiteral("report"))));
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(placeholder.clock(), QStringLiteral("0:00"));
    // Drops the signals of the start, whose number is not fixed, so that the single tick can be
    // counted exactly.
    changed.clear();
    now = now.addSecs(1);
    ownTicks->fire();
    EXPECT_EQ(changed.count(), 1) << "one tick, one change";
    EXPECT_EQ(placeholder.clock(), QStringLiteral("0:01"));

    // A retried start-up drops the timer: the placeholder symbol comes back.
    own.reset();
    EXPECT_EQ(placeholder.symbol(), QStringLiteral("timer"));
    EXPECT_EQ(placeholder.clock(), std::nullopt);
    // One signal from the tick and at least one more from the timer going away. The label was
    // declared before the timer and outlives it, so it must let go of the pointer by itself.
    EXPECT_GE(changed.count(), 2);
}

} // namespace
} // namespace plenko
