/*
 * Drives PlenkoCommands, which owns the menu actions, and checks their texts, shortcuts, enabled
 * states and effects. The fixture puts the menus on a plain main window and passes in callbacks
 * that write window names into a list, so opening is tested without the real windows. Tests select
 * a card on the board, trigger an action or press its keys, and then wait for the board, timer or
 * database to follow. The board and timer exist only after start(), so tests that use them call it
 * first.
 */
#include "app/widgets/PlenkoCommands.h"

#include "app_widgets/AppWindowsFixture.h"
#include "support/DatabaseFixture.h"
#include "support/MenuReading.h"
#include "time/TimerModel.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QtCore/qtestsupport_core.h>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;
using Command = PlenkoCommands::Command;

// An upper limit, not a delay: the waits return as soon as their condition holds.
constexpr int eventTimeout = 10000; // milliseconds

class PlenkoCommandsTest : public test::AppWindowsFixture {
protected:
    // The base class goes first, because the commands are built over *app. TearDown releases them
    // in the reverse order, before the base class cleans up.
    void SetUp() override
    {
        AppWindowsFixture::SetUp();
        // The callbacks are matched by position (analytics, diagnostics, settings, quit) and all
        // look alike, so swapping two would still compile and only show as a wrong name in opened.
        commands = std::make_unique<PlenkoCommands>(*app,
            WindowActions {[this] { opened.append(u"analytics"_s); }, [this] { opened.append(u"diagnostics"_s); },
                [this] { opened.append(u"settings"_s); }, [this] { application.terminate(); }});
        window.setObjectName(u"commandsWindow"_s);
        commands->addMenus(*window.menuBar());
    }

    void TearDown() override
    {
        commands.reset();
        AppWindowsFixture::TearDown();
    }

    // Looks the menu up by object name. findChild searches recursively, so the nested statusMenu
    // is found as well as the top-level menus.
    QMenu& menu(const QString& name) const
    {
        auto* found = window.menuBar()->findChild<QMenu*>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return *found;
    }

    // The texts of every enabled item of the four menus, submenus as "Name >".
    QStringList enabledItems() const
    {
        QStringList enabled;
        // The fixed order File, View, Card, Timer lets tests compare whole lists. The status menu
        // is not walked itself; it appears once, as an item of the card menu.
        for (const QString& name : {u"fileMenu"_s, u"viewMenu"_s, u"cardMenu"_s, u"timerMenu"_s}) {
            for (QAction* item : menu(name).actions()) {
                // A separator is an action too and enabled by default, so without this check it
                // would add an empty text to the list.
                if (item->isSeparator() || !item->isEnabled())
                    continue;
                enabled.append(item->menu() ? item->text() + u" >"_s : item->text());
            }
        }
        return enabled;
    }

    QAction& action(Command command) const { return commands->action(command); }
    // Valid only after start-up has finished and until a retry takes the models away, since there
    // is no board to refer to otherwise.
    BoardModel& board() const { return *app->board(); }

    QStringList opened;
    std::unique_ptr<PlenkoCommands> commands;
    QMainWindow window;
};

TEST_F(PlenkoCommandsTest, TheMenusHoldTheirItemsInOrderWithTheirShortcuts)
{
    QStringList titles;
    for (QAction* item : window.menuBar()->actions())
        titles.append(item->text());
    EXPECT_EQ(titles, (QStringList {u"&File"_s, u"&View"_s, u"&Card"_s, u"&Timer"_s}));
    EXPECT_EQ(test::menuTexts(menu(u"fileMenu"_s)),
        (QStringList {u"Add Folder…"_s, u"Open in File Manager"_s, u"-"_s, u"Settings…"_s, u"-"_s, u"Quit Plenko"_s}));
    // The doubled ampersand shows as a single one on screen. A lone one, as in the titles above,
    // marks the letter used with Alt.
    EXPECT_EQ(test::menuTexts(menu(u"viewMenu"_s)),
        (QStringList {u"Refresh"_s, u"-"_s, u"Projects && Tags…"_s, u"-"_s, u"Analytics"_s, u"Diagnostics"_s}));
    EXPECT_EQ(test::menuTexts(menu(u"cardMenu"_s)),
        (QStringList {u"Move to Top"_s, u"Move Up"_s, u"Move Down"_s, u"Move to Bottom"_s, u"-"_s, u"Status >"_s,
            u"-"_s, u"Sort Columns by Priority"_s}));
    EXPECT_EQ(test::menuTexts(menu(u"statusMenu"_s)),
        (QStringList {u"Not Started"_s, u"In Progress"_s, u"Waiting on Others"_s, u"Complete"_s}));
    EXPECT_EQ(
        test::menuTexts(menu(u"timerMenu"_s)), (QStringList {u"Start Timer on Selected Card"_s, u"Stop Timer"_s}));

    // A null QString stands for a command without a shortcut, as it makes an empty key sequence.
    const std::pair<Command, QString> shortcuts[] = {
        {Command::addFolder, u"Ctrl+O"_s},
        {Command::openInFileManager, u"Ctrl+Return"_s},
        {Command::settings, u"Ctrl+,"_s},
        {Command::quit, u"Ctrl+Q"_s},
        {Command::refresh, u"Ctrl+R"_s},
        {Command::projectsAndTags, u"Ctrl+Shift+P"_s},
        {Command::analytics, u"Ctrl+Shift+1"_s},
        {Command::diagnostics, u"Ctrl+Shift+D"_s},
        {Command::moveToTop, QString()},
        {Command::moveUp, u"Ctrl+Alt+Up"_s},
        {Command::moveDown, u"Ctrl+Alt+Down"_s},
        {Command::moveToBottom, QString()},
        {Command::sortByPriority, QString()},
        {Command::startTimer, u"Ctrl+Shift+T"_s},
        {Command::stopTimer, u"Ctrl+Shift+."_s},
    };
    for (const auto& [command, keys] : shortcuts) {
        SCOPED_TRACE(action(command).text().toStdString());
        // The first shortcut is the one the menu shows.
        EXPECT_EQ(action(command).shortcut(), QKeySequence(keys));
    }
    for (QAction* status : menu(u"statusMenu"_s).actions())
        EXPECT_TRUE(status->shortcut().isEmpty());
    EXPECT_TRUE(action(Command::sortByPriority).isCheckable());
}

TEST_F(PlenkoCommandsTest, TheEnabledItemsFollowStartUpTheSelectionTheSortAndTheTimer)
{
    // The expected lists follow the order in which enabledItems() walks the menus, not the order
    // in which items become enabled.
    const QStringList always {u"Settings…"_s, u"Quit Plenko"_s, u"Analytics"_s, u"Diagnostics"_s};
    EXPECT_EQ(enabledItems(), always) << "before start-up";
    EXPECT_FALSE(action(Command::sortByPriority).isChecked());

    start();
    const QStringList ready {u"Add Folder…"_s, u"Settings…"_s, u"Quit Plenko"_s, u"Refresh"_s, u"Projects && Tags…"_s,
        u"Analytics"_s, u"Diagnostics"_s, u"Sort Columns by Priority"_s};
    EXPECT_EQ(enabledItems(), ready) << "ready, nothing selected";

    const Card first = addCard(*app, u"Thesis"_s);
    addCard(*app, u"Taxes"_s);
    const QStringList selected {u"Add Folder…"_s, u"Open in File Manager"_s, u"Settings…"_s, u"Quit Plenko"_s,
        u"Refresh"_s, u"Projects && Tags…"_s, u"Analytics"_s, u"Diagnostics"_s, u"Move to Top"_s, u"Move Up"_s,
        u"Move Down"_s, u"Move to Bottom"_s, u"Status >"_s, u"Sort Columns by Priority"_s,
        u"Start Timer on Selected Card"_s};
    board().setSelectedCardID(first.id);
    EXPECT_EQ(enabledItems(), selected);

    // Hidden by the filter, it is still the selected card.
    board().editFilter([](BoardFilter& filter) { filter.searchText = u"nothing matches this"_s; });
    EXPECT_EQ(enabledItems(), selected);

    board().setSortByPriority(true);
    QStringList sorted = selected;
    // Sorting takes away the four moves and nothing else: the 15 enabled items become 11.
    for (const QString& move : {u"Move to Top"_s, u"Move Up"_s, u"Move Down"_s, u"Move to Bottom"_s})
        sorted.removeOne(move);
    EXPECT_EQ(enabledItems(), sorted);
    EXPECT_TRUE(action(Command::sortByPriority).isChecked());
    // Switched off again, so that the next comparison differs by the selection alone.
    board().setSortByPriority(false);

    // A selection no card on the board carries counts as none.
    board().setSelectedCardID(u"4B0C4B4E-0000-4000-8000-000000000000"_s);
    EXPECT_EQ(enabledItems(), ready);

    // Started through the timer itself, because with no valid selection the menu's start item is
    // disabled. Stop Timer comes last in the list as the timer menu is walked last.
    test::await(app->timer()->start(first));
    EXPECT_EQ(enabledItems(), ready + QStringList {u"Stop Timer"_s}) << "stop needs no selection";
    test::await(app->timer()->stop(false));
    EXPECT_FALSE(action(Command::stopTimer).isEnabled());

    // A retry takes the models away: back to the state before start-up.
    board().setSelectedCardID(first.id);
    // With the environment emptied the retry cannot reach the ready state, so the commands have to
    // drop what they knew of the earlier models.
    fakes.environment->values.clear();
    test::await(app->retry());
    EXPECT_EQ(enabledItems(), always);
    EXPECT_FALSE(menu(u"statusMenu"_s).isEnabled());
}

TEST_F(PlenkoCommandsTest, TheWindowItemsOpenTheirWindowsAlsoBeforeStartUp)
{
    action(Command::analytics).trigger();
    action(Command::diagnostics).trigger();
    action(Command::settings).trigger();
    EXPECT_EQ(opened, (QStringList {u"analytics"_s, u"diagnostics"_s, u"settings"_s}));

    // The board's items do nothing without a board, even when asked directly.
    commands->moveSelected(BoardModel::CardMove::top);
    commands->setSelectedStatus(CardStatus::complete);
    // A checkable action normally flips its own check mark when triggered, so the mark is tested
    // separately: it must not claim a sort order that no board has.
    action(Command::sortByPriority).trigger();
    EXPECT_FALSE(action(Command::sortByPriority).isChecked());
}

TEST_F(PlenkoCommandsTest, TheBoardItemsActOnTheSelectedCard)
{
    start();
    const Card thesis = addCard(*app, u"Thesis"_s);
    const Card taxes = addCard(*app, u"Taxes"_s);
    board().setSelectedCardID(taxes.id);

    action(Command::moveUp).trigger();
    // The commands return before their work is done, so each effect is awaited before the next
    // command builds on it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return board().cardsInColumn(CardStatus::notStarted).first().id == taxes.id; }, eventTimeout));
    action(Command::moveToBottom).trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return board().cardsInColumn(CardStatus::notStarted).last().id == taxes.id; }, eventTimeout));

    commands->statusAction(CardStatus::waiting).trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedCard(taxes.id)->status == CardStatus::waiting; }, eventTimeout));

    action(Command::openInFileManager).trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace->revealed.isEmpty(); }, eventTimeout));
    // Each reveal request is recorded as a list of URLs, so one selected card gives one list with
    // one entry.
    EXPECT_EQ(workspace->revealed.first(), QList<QUrl> {QUrl::fromLocalFile(taxes.displayPath)});

    action(Command::startTimer).trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->timer()->isTracking(taxes.id); }, eventTimeout));
    board().setSelectedCardID(thesis.id);
    action(Command::startTimer).trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->timer()->isTracking(thesis.id); }, eventTimeout))
        << "a running session on another card is ended by the new one";
    action(Command::stopTimer).trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->timer()->isRunning(); }, eventTimeout));
    // Tested before it is dereferenced. The card ID then shows that the session stopped last was
    // the one on Thesis, not the earlier one on Taxes.
    ASSERT_TRUE(app->timer()->justStopped()) << "stopped to be rated";
    EXPECT_EQ(app->timer()->justStopped()->cardID, thesis.id);
}

TEST_F(PlenkoCommandsTest, TheViewAndFileItemsReachTheBoard)
{
    start();
    QSignalSpy taxonomy(&board(), &BoardModel::isManagingTaxonomyChanged);
    action(Command::projectsAndTags).trigger();
    EXPECT_TRUE(board().isManagingTaxonomy());
    action(Command::projectsAndTags).trigger();
    EXPECT_EQ(taxonomy.count(), 1) << "already up: nobody is told";

    // Unlike Projects & Tags, which only switches its state on, this item toggles, so two triggers
    // give two changes.
    QSignalSpy sorting(&board(), &BoardModel::sortByPriorityChanged);
    action(Command::sortByPriority).trigger();
    EXPECT_TRUE(board().sortByPriority());
    EXPECT_TRUE(action(Command::sortByPriority).isChecked());
    action(Command::sortByPriority).trigger();
    EXPECT_FALSE(board().sortByPriority());
    EXPECT_EQ(sorting.count(), 2);

    const QString folder = dir.makeFolder(u"folders/Garden"_s);
    // The fake panel's answer has to be queued before the action is triggered, as nobody is there
    // to choose a folder.
    openPanel->answers.append({QUrl::fromLocalFile(folder)});
    action(Command::addFolder).trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board().cards().size() == 1; }, eventTimeout));
    // The card takes its name from the last part of the path: folders/Garden becomes Garden.
    EXPECT_EQ(board().cards().first().displayName, u"Garden"_s);

    // A card stored behind the board's back shows once the board is refreshed.
    Card stored = board().cards().first();
    // A fresh ID keeps the copy from colliding with the card already stored. The other name aside,
    // the rest stays the same.
    stored.id = u"0D7C6D3E-1A4B-4C3D-8E5F-000000000001"_s;
    stored.displayName = u"Elsewhere"_s;
    test::await(app->services()->database->insertCard(stored));
    action(Command::refresh).trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return board().cards().size() == 2; }, eventTimeout));
}

// Shift changes the sign that the digit and the full stop keys give, and the key event names the sign.
struct KeyPress {
    // Serves only as the trace text when a check fails; the key alone decides which event is sent.
    const char* layout;
    Qt::Key key;
};

TEST_F(PlenkoCommandsTest, TheShiftedShortcutsFireForTheKeyEventsOfEachLayout)
{
    start();
    const Card card = addCard(*app, u"Thesis"_s);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;

    // On a US keyboard Shift+1 types an exclamation mark, so Ctrl+Shift+1 arrives as Key_Exclam.
    // On a French one the digit itself needs Shift and arrives as Key_1, with the ampersand as the
    // unshifted sign. The one action has to answer to all of them.
    const KeyPress analytics[] = {{"US", Qt::Key_Exclam}, {"German", Qt::Key_Exclam}, {"French", Qt::Key_1},
        {"French, as xkb matches the unshifted sign", Qt::Key_Ampersand}};
    for (const KeyPress& press : analytics) {
        SCOPED_TRACE(press.layout);
        opened.clear();
        QTest::keyClick(&window, press.key, ctrlShift);
        EXPECT_EQ(opened, QStringList {u"analytics"_s});
    }

    QSignalSpy stops(&action(Command::stopTimer), &QAction::triggered);
    // The full stop key with Shift gives > on a US layout and : on a German one, while on a French
    // layout the full stop is itself typed with Shift.
    const KeyPress stop[] = {{"US", Qt::Key_Greater}, {"German", Qt::Key_Colon}, {"French", Qt::Key_Period}};
    for (const KeyPress& press : stop) {
        SCOPED_TRACE(press.layout);
        // Stop Timer is enabled only while a session runs, so each round needs a new one. The wait
        // at the end of the round keeps the next start from meeting a session that is still
        // stopping.
        test::await(app->timer()->start(card));
        stops.clear();
        QTest::keyClick(&window, press.key, ctrlShift);
        EXPECT_EQ(stops.count(), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app->timer()->isRunning(); }, eventTimeout));
    }
}

TEST_F(PlenkoCommandsTest, ADisabledItemsShortcutDoesNothing)
{
    start();
    const Card card = addCard(*app, u"Thesis"_s);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // The card exists but is not selected, so the items behind these three shortcuts are disabled.
    QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    // Lets queued work run before the checks, as an effect still pending would otherwise go
    // unnoticed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(workspace->revealed.isEmpty());
    EXPECT_FALSE(app->timer()->isRunning());

    // The counterpart: the same keys work once a card is selected, so the silence above came from
    // the disabled item and not from keys that never arrived. A size of 1 also rules out a late
    // effect of the first press.
    board().setSelectedCardID(card.id);
    QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return workspace->revealed.size() == 1; }, eventTimeout));
}

TEST_F(PlenkoCommandsTest, EveryWindowsMenuBarSharesTheActionsAndTheirShortcuts)
{
    QMainWindow other;
    commands->addMenus(*other.menuBar());
    auto* otherFile = other.menuBar()->findChild<QMenu*>(u"fileMenu"_s);
    ASSERT_TRUE(otherFile);
    // Collects the actions themselves, so the comparison is by pointer: separate actions with
    // equal texts would not pass.
    const auto items = [](const QMenu& menu) {
        QList<QAction*> found;
        for (QAction* item : menu.actions()) {
            if (!item->isSeparator())
                found.append(item);
        }
        return found;
    };
    EXPECT_EQ(items(*otherFile), items(menu(u"fileMenu"_s)));

    start();
    addCard(*app, u"Thesis"_s);
    board().setSelectedCardID(board().cards().first().id);
    // The actions are shared, but each window has its own status menu object, so the enabled state
    // has to reach both.
    EXPECT_TRUE(other.menuBar()->findChild<QMenu*>(u"statusMenu"_s)->isEnabled());
    EXPECT_TRUE(menu(u"statusMenu"_s).isEnabled());

    // The board window is hidden; the other window's shortcuts work.
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::keyClick(&other, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(opened, QStringList {u"diagnostics"_s});
}

} // namespace
} // namespace plenko
