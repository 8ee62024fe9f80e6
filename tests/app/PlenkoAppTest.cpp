/*
 * Runs a PlenkoApp over the fixture's AppModel and checks its windows, menu bar menu, tray and
 * quit paths from inside one process. Each test picks a desktop with or without a tray, opens
 * windows by their identifiers and reads the outcome from the widgets or from the fixture's quits
 * counter. Start-up is driven separately from the windows: configure() gives the model what it
 * needs to get to ready, so a test that calls it late, or not at all, sees the windows and menus
 * as they are before the models exist.
 */
#include "app/widgets/PlenkoApp.h"
#include "app/AppWindowsFixture.h"
#include "app/widgets/BoardWindow.h"
#include "app/widgets/MenuBarExtra.h"
#include "app/widgets/StartupGatedView.h"
#include "support/MenuReading.h"
#include "time/widgets/AnalyticsView.h"
#include "time/widgets/TimerLabelButton.h"

#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QtCore/qtestsupport_core.h>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

class PlenkoAppTest : public test::AppWindowsFixture {
protected:
    // The caller states whether there is a tray, so the outcome doesn't depend on the desktop the
    // tests run on. The result refers to the fixture's app, appearance and application; held in a
    // local of the test body, it is gone before they are.
    std::unique_ptr<PlenkoApp> windows(bool tray)
    {
        PlenkoApp::Options options;
        options.trayAvailable = tray;
        options.workspace = workspace;
        options.boardViews.confirmations = confirmations;
        return std::make_unique<PlenkoApp>(
            *app, *appearance, application, InstallLocation::Verdict::ok, std::move(options));
    }
};

TEST_F(PlenkoAppTest, EachWindowIsMadeOnceAndBroughtBackWhenOpenedAgain)
{
    const auto plenko = windows(false);
    EXPECT_EQ(plenko->window(PlenkoApp::analyticsWindowID()), nullptr) << "made when first opened";
    QWidget* analytics = plenko->openWindow(PlenkoApp::analyticsWindowID());
    ASSERT_TRUE(analytics);
    EXPECT_TRUE(analytics->isVisible());
    EXPECT_EQ(analytics->windowTitle(), u"Analytics"_s);
    EXPECT_EQ(analytics->size(), QSize(720, 720));
    // Closing must only hide the window. The same pointer has to come back from the next
    // openWindow() and be visible again, which a window deleted on close could not do.
    analytics->close();
    EXPECT_EQ(plenko->openWindow(PlenkoApp::analyticsWindowID()), analytics);
    EXPECT_TRUE(analytics->isVisible());

    QWidget* diagnostics = plenko->openWindow(PlenkoApp::diagnosticsWindowID());
    EXPECT_EQ(diagnostics->windowTitle(), u"Plenko Diagnostics"_s);
    EXPECT_EQ(diagnostics->size(), QSize(760, 680));
    // An identifier that belongs to no window gives null, not an empty window.
    EXPECT_EQ(plenko->openWindow(u"elsewhere"_s), nullptr);

    QWidget* board = plenko->openWindow(PlenkoApp::boardWindowID());
    EXPECT_EQ(board, &plenko->boardWindow());
    EXPECT_EQ(board->windowTitle(), u"Plenko"_s);
    EXPECT_EQ(board->size(), QSize(1180, 760));

    // The other windows show the start-up placeholder until their models exist.
    auto* content = analytics->findChild<StartupGatedView*>();
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->showsPlaceholder());
    // The windows were opened before the model was configured, so start-up has to be run again
    // with retry(). The windows already open must then swap the placeholder for their content in
    // place, without being reopened.
    configure();
    app->retry();
    ASSERT_TRUE(waitForStartup(AppModel::Startup::Kind::ready));
    EXPECT_FALSE(content->showsPlaceholder());
    EXPECT_TRUE(qobject_cast<AnalyticsView*>(content->content()));
    EXPECT_FALSE(diagnostics->findChild<StartupGatedView*>()->showsPlaceholder());
}

TEST_F(PlenkoAppTest, WithATrayClosingTheBoardWindowKeepsPlenkoRunning)
{
    const auto plenko = windows(true);
    QWidget* board = plenko->openWindow(PlenkoApp::boardWindowID());
    board->close();
    EXPECT_FALSE(board->isVisible());
    EXPECT_EQ(quits, 0);

    QMenu& menu = plenko->menuBarExtra().menu();
    // Filled by hand because the menu is never popped up here. The model is not configured in this
    // test, which is why the first entry is the start-up notice, disabled because it is text and
    // no command.
    plenko->menuBarExtra().fillMenu(menu);
    EXPECT_EQ(test::menuTexts(menu),
        (QStringList {u"Plenko is still starting up."_s, u"-"_s, u"Open Board Window"_s, u"Quit Plenko"_s}));
    EXPECT_FALSE(menu.actions().first()->isEnabled());
    test::menuItem(menu, u"Open Board Window"_s)->trigger();
    EXPECT_TRUE(board->isVisible());
    // Made without a parent, so the unique_ptr is its owner. It shows the same menu object as the
    // tray, not a copy.
    const std::unique_ptr<QToolButton> corner(plenko->menuBarExtra().makeCornerButton(nullptr));
    EXPECT_EQ(corner->menu(), &menu);
    EXPECT_FALSE(qobject_cast<BoardWindow*>(board)->menuBar()->cornerWidget()) << "the tray holds the menu";
    test::menuItem(menu, u"Quit Plenko"_s)->trigger();
    EXPECT_EQ(quits, 1);
}

TEST_F(PlenkoAppTest, ASecondLaunchBringsTheBoardWindowBack)
{
    const auto plenko = windows(true);
    QWidget* board = plenko->openWindow(PlenkoApp::boardWindowID());
    board->close();
    plenko->activate();
    EXPECT_TRUE(board->isVisible()) << "closed to the tray";
    // A minimised window still counts as visible in Qt, so this half of the test looks at the
    // window state flag where the first half looks at isVisible().
    board->showMinimized();
    plenko->activate();
    EXPECT_FALSE(board->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(plenko->openWindow(PlenkoApp::boardWindowID()), board) << "still the one window";
}

TEST_F(PlenkoAppTest, WithoutATrayClosingTheBoardWindowQuitsAndTheMenuOpensFromTheMenuBar)
{
    // Done before the windows are made: this test calls neither start() nor retry(), yet waits for
    // ready further down.
    configure();
    const auto plenko = windows(false);
    auto* board = qobject_cast<BoardWindow*>(plenko->openWindow(PlenkoApp::boardWindowID()));
    ASSERT_TRUE(board);
    auto* corner = qobject_cast<QToolButton*>(board->menuBar()->cornerWidget());
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->menu(), &plenko->menuBarExtra().menu());
    EXPECT_FALSE(plenko->menuBarExtra().hasTray());

    ASSERT_TRUE(waitForStartup(AppModel::Startup::Kind::ready));
    QMenu& menu = plenko->menuBarExtra().menu();
    plenko->menuBarExtra().fillMenu(menu);
    EXPECT_EQ(test::menuTexts(menu),
        (QStringList {u"No timer running"_s, u"-"_s, u"Nothing in progress"_s, u"-"_s, u"Show Plenko"_s, u"-"_s,
            u"Open Board Window"_s, u"Quit Plenko"_s}));
    EXPECT_TRUE(qobject_cast<TimerLabelButton*>(corner));

    // Compare the test with a tray, where the same close leaves quits at 0. Here nothing would be
    // left to bring the window back, so closing it counts as a quit.
    board->close();
    EXPECT_EQ(quits, 1) << "the quit goes through the application, which asks the delegate";
}

TEST_F(PlenkoAppTest, TheTrayFollowsTheTimerOnceStartUpHasMadeIt)
{
    configure();
    const auto plenko = windows(true);
    MenuBarExtra& extra = plenko->menuBarExtra();
    ASSERT_TRUE(extra.trayIcon());
    EXPECT_EQ(extra.label().symbol(), u"timer"_s);
    app->start();
    ASSERT_TRUE(waitForStartup(AppModel::Startup::Kind::ready));
    const Card card = addCard(*app, u"Report & slides"_s);

    // A spy records only what is emitted after it is made, so it has to exist before the timer
    // starts.
    QSignalSpy running(app->timer(), &TimerModel::runningChanged);
    app->timer()->start(card);
    ASSERT_TRUE(running.wait(eventTimeout));
    EXPECT_EQ(extra.label().symbol(), u"record.circle"_s);
    // One title, two escapes: the tool tip is read as rich text and needs &amp;, while a menu
    // takes a single & as the mark of a mnemonic and needs && to show one.
    EXPECT_EQ(extra.trayIcon()->toolTip(), u"0:00 Report &amp; slides"_s);
    // The menu is filled again once the change is over, without being opened.
    QCoreApplication::processEvents();
    EXPECT_EQ(test::menuTexts(extra.menu()).first(), u"Tracking Report && slides"_s);
}

TEST_F(PlenkoAppTest, CtrlQQuitsFromEveryWindow)
{
    const auto plenko = windows(true);
    // The action is watched as well as quits because quits stops at 1 after the first window and
    // could not show that the key works in the other three.
    QSignalSpy quitting(&plenko->quitAction(), &QAction::triggered);
    for (const QString& id : {PlenkoApp::boardWindowID(), PlenkoApp::analyticsWindowID(),
             PlenkoApp::diagnosticsWindowID(), PlenkoApp::settingsWindowID()}) {
        SCOPED_TRACE(id.toStdString());
        QWidget* window = plenko->openWindow(id);
        // Qt matches a shortcut against the active window, so a key sent before the activation is
        // through could go unheard.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // Drops the count of the window before, so the 1 expected below belongs to this window
        // alone.
        quitting.clear();
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(quitting.count(), 1);
    }
    EXPECT_EQ(quits, 1) << "the application quits once";
}

TEST_F(PlenkoAppTest, TheFileMenuOffersAddingFoldersOnceTheBoardExists)
{
    const auto plenko = windows(true);
    BoardWindow& board = plenko->boardWindow();
    const auto* file = board.menuBar()->findChild<QMenu*>(u"fileMenu"_s);
    ASSERT_TRUE(file);
    EXPECT_EQ(test::menuTexts(*file), (QStringList {u"Add Folder…"_s, u"-"_s, u"Quit Plenko"_s}));
    QAction* add = test::menuItem(*file, u"Add Folder…"_s);
    EXPECT_EQ(add->shortcut(), QKeySequence(u"Ctrl+O"_s));
    EXPECT_FALSE(add->isEnabled());
    configure();
    plenko->openWindow(PlenkoApp::boardWindowID());
    ASSERT_TRUE(waitForStartup(AppModel::Startup::Kind::ready));
    EXPECT_TRUE(add->isEnabled());
    // The request for the open panel may come after trigger() has returned, hence the wait instead
    // of a direct look at the list.
    add->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !openPanel->requests.isEmpty(); }, eventTimeout));
}

} // namespace
} // namespace plenko
