/*
 * Runs the widget application over the fixture's models and fakes: each test builds a PlenkoApp
 * through windows(), opens windows by ID and reads the outcome from widgets, menus, saved
 * placements or the fixture's quit counter. Tests that need the models call configure() and let
 * start-up finish first, since until then the windows show a placeholder. Placements pass from one
 * PlenkoApp to the next through the shared defaults, which lets a test play two runs in a row. The
 * parameterized suite at the end looks into the session database at the very moment of quitting.
 */
#include "app/widgets/PlenkoApp.h"
#include "app/widgets/BoardWindow.h"
#include "app/widgets/DiagnosticsView.h"
#include "app/widgets/MenuBarExtra.h"
#include "app/widgets/PlenkoCommands.h"
#include "app/widgets/SettingsView.h"
#include "app/widgets/StartupGatedView.h"
#include "app/widgets/WindowPlacement.h"
#include "app_widgets/AppWindowsFixture.h"
#include "support/DatabaseFixture.h"
#include "support/FakeFinderIntegrationPlatform.h"
#include "support/MenuReading.h"
#include "support/OpenSessionFile.h"
#include "time/TimerModel.h"
#include "time/widgets/AnalyticsView.h"
#include "time/widgets/TimerLabelButton.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QtCore/qtestsupport_core.h>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

// Tests keep their PlenkoApp in a local variable, so it is destroyed when the test body ends,
// before the fixture's members such as finder, which it was built with.
class PlenkoAppTest : public test::AppWindowsFixture {
protected:
    test::FakeFinderIntegrationPlatform finder;

    // Builds a new PlenkoApp over the same app, appearance and application, so calling it again
    // after the first one is gone acts as the next run. Only QuitPathTest passes a verdict other
    // than ok.
    std::unique_ptr<PlenkoApp> windows(bool tray, InstallLocation::Verdict verdict = InstallLocation::Verdict::ok)
    {
        PlenkoApp::Options options;
        options.trayAvailable = tray;
        options.workspace = workspace;
        options.boardViews.confirmations = confirmations;
        options.finder = finder.platform();
        return std::make_unique<PlenkoApp>(*app, *appearance, application, verdict, std::move(options));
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
    // Closing must only hide the window: if it were deleted here, the pointer compared after the
    // next opening would dangle.
    analytics->close();
    EXPECT_EQ(plenko->openWindow(PlenkoApp::analyticsWindowID()), analytics);
    EXPECT_TRUE(analytics->isVisible());

    QWidget* diagnostics = plenko->openWindow(PlenkoApp::diagnosticsWindowID());
    EXPECT_EQ(diagnostics->windowTitle(), u"Plenko Diagnostics"_s);
    EXPECT_EQ(diagnostics->size(), QSize(760, 680));
    EXPECT_EQ(plenko->openWindow(u"elsewhere"_s), nullptr);

    QWidget* board = plenko->openWindow(PlenkoApp::boardWindowID());
    EXPECT_EQ(board, &plenko->boardWindow());
    EXPECT_EQ(board->windowTitle(), u"Plenko"_s);
    EXPECT_EQ(board->size(), QSize(1180, 760));

    // The other windows show the start-up placeholder until their models exist.
    auto* content = analytics->findChild<StartupGatedView*>();
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->showsPlaceholder());
    // Configuring and retrying while the windows are already open shows that they swap the
    // placeholder for their content in place, without being opened again.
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
    // The menu is never popped up in this test, so it is filled by hand before its items are read.
    plenko->menuBarExtra().fillMenu(menu);
    EXPECT_EQ(test::menuTexts(menu),
        (QStringList {u"Plenko is still starting up."_s, u"-"_s, u"Open Board Window"_s, u"Quit Plenko"_s}));
    EXPECT_FALSE(menu.actions().first()->isEnabled());
    test::menuItem(menu, u"Open Board Window"_s)->trigger();
    EXPECT_TRUE(board->isVisible());
    // Made without a parent, so the unique_ptr is the button's sole owner. Its menu is the shared
    // one, not a copy.
    const std::unique_ptr<QToolButton> corner(plenko->menuBarExtra().makeCornerButton(nullptr));
    EXPECT_EQ(corner->menu(), &menu);
    EXPECT_FALSE(qobject_cast<BoardWindow*>(board)->menuBar()->cornerWidget()) << "the tray holds the menu";
    // No session is running, so nothing holds the quit back and the counter rises at once.
    // QuitPathTest covers the case where it has to wait.
    test::menuItem(menu, u"Quit Plenko"_s)->trigger();
    EXPECT_EQ(quits, 1);
}

TEST_F(PlenkoAppTest, ASecondLaunchBringsTheBoardWindowBack)
{
    const auto plenko = windows(true);
    QWidget* board = plenko->openWindow(PlenkoApp::boardWindowID());
    board->close();
    // Two different states have to be undone by activate(): a window hidden by closing, and one
    // that is minimized.
    plenko->activate();
    EXPECT_TRUE(board->isVisible()) << "closed to the tray";
    board->showMinimized();
    plenko->activate();
    // Tests the one flag, because windowState() is a combination and may hold others, such as the
    // active flag.
    EXPECT_FALSE(board->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(plenko->openWindow(PlenkoApp::boardWindowID()), board) << "still the one window";
}

TEST_F(PlenkoAppTest, WithoutATrayClosingTheBoardWindowQuitsAndTheMenuOpensFromTheMenuBar)
{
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
    // With start-up done, no cards and no session, the menu takes its idle form: four groups,
    // parted by the "-" entries.
    EXPECT_EQ(test::menuTexts(menu),
        (QStringList {u"No timer running"_s, u"-"_s, u"Nothing in progress"_s, u"-"_s, u"Show Plenko"_s, u"-"_s,
            u"Open Board Window"_s, u"Quit Plenko"_s}));
    EXPECT_TRUE(qobject_cast<TimerLabelButton*>(corner));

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
    // No window is opened in this test, so start-up is begun explicitly. The extra already exists
    // and has to pick up the timer that appears later.
    app->start();
    ASSERT_TRUE(waitForStartup(AppModel::Startup::Kind::ready));
    const Card card = addCard(*app, u"Report & slides"_s);

    QSignalSpy running(app->timer(), &TimerModel::runningChanged);
    app->timer()->start(card);
    // The session is started asynchronously, so the wait runs the event loop until the signal
    // arrives. The label and tool tip are read after that.
    ASSERT_TRUE(running.wait(eventTimeout));
    EXPECT_EQ(extra.label().symbol(), u"record.circle"_s);
    // One card name, two escapings: the tool tip writes the ampersand as an HTML entity, while the
    // menu text doubles it, because a single one in a Qt action text marks a mnemonic.
    EXPECT_EQ(extra.trayIcon()->toolTip(), u"0:00 Report &amp; slides"_s);
    // The menu is filled again once the change is over, without being opened.
    QCoreApplication::processEvents();
    EXPECT_EQ(test::menuTexts(extra.menu()).first(), u"Tracking Report && slides"_s);
}

TEST_F(PlenkoAppTest, CtrlQQuitsFromEveryWindow)
{
    const auto plenko = windows(true);
    QSignalSpy quitting(&plenko->quitAction(), &QAction::triggered);
    for (const QString& id : {PlenkoApp::boardWindowID(), PlenkoApp::analyticsWindowID(),
             PlenkoApp::diagnosticsWindowID(), PlenkoApp::settingsWindowID()}) {
        SCOPED_TRACE(id.toStdString());
        QWidget* window = plenko->openWindow(id);
        // Qt matches shortcuts against the active window, so a key sent before this window is
        // active could miss its action.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // Cleared for each window, so that a count of 1 means one trigger from this window. If two
        // actions claimed the same keys, Qt would treat the shortcut as ambiguous and trigger
        // neither.
        quitting.clear();
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(quitting.count(), 1);
    }
    // The action has fired four times by now, once per window, yet only one quit may reach the
    // application.
    EXPECT_EQ(quits, 1) << "the application quits once";
}

TEST_F(PlenkoAppTest, EveryWindowCarriesTheMenusAndTheirItemsOpenTheWindows)
{
    const auto plenko = windows(true);
    for (const QString& id : {PlenkoApp::boardWindowID(), PlenkoApp::analyticsWindowID(),
             PlenkoApp::diagnosticsWindowID(), PlenkoApp::settingsWindowID()}) {
        SCOPED_TRACE(id.toStdString());
        QWidget* window = plenko->openWindow(id);
        const auto* bar = window->findChild<QMenuBar*>();
        ASSERT_TRUE(bar);
        QStringList titles;
        for (QAction* menu : bar->actions())
            titles.append(menu->text());
        EXPECT_EQ(titles, (QStringList {u"&File"_s, u"&View"_s, u"&Card"_s, u"&Timer"_s}));
    }
    QWidget* settings = plenko->window(PlenkoApp::settingsWindowID());
    EXPECT_EQ(settings->windowTitle(), u"Settings"_s);
    EXPECT_EQ(settings->minimumSize(), settings->maximumSize()) << "fixed: as wide as the form, as tall as its rows";
    EXPECT_TRUE(settings->findChild<SettingsView*>());

    // Hidden windows come back through the menus of the one in front, the same window each time.
    for (const QString& id : {PlenkoApp::analyticsWindowID(), PlenkoApp::diagnosticsWindowID()})
        plenko->window(id)->close();
    plenko->boardWindow().close();
    // Settings is the one window still showing, and it becomes active only after the others have
    // gone, hence the wait. The shortcut then has to work without the board window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
    QTest::keyClick(settings, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(plenko->window(PlenkoApp::diagnosticsWindowID())->isVisible());
    plenko->commands().action(PlenkoCommands::Command::analytics).trigger();
    EXPECT_TRUE(plenko->window(PlenkoApp::analyticsWindowID())->isVisible());
    settings->close();
    plenko->commands().action(PlenkoCommands::Command::settings).trigger();
    EXPECT_EQ(plenko->window(PlenkoApp::settingsWindowID()), settings);
    EXPECT_TRUE(settings->isVisible());
}

// Every window but the board. The list is filled during static initialization, so the ID functions
// must not depend on globals of other source files.
const QStringList secondaryWindows {
    PlenkoApp::analyticsWindowID(), PlenkoApp::diagnosticsWindowID(), PlenkoApp::settingsWindowID()};

// What the board window and the others were left as in one run, they are in the next: a maximised board
// window comes back maximised, the others where they stood and as large, whether they were closed first
// or still open as Plenko quit.
TEST_F(PlenkoAppTest, EveryWindowComesBackAsItWasLeft)
{
    // Both sizes differ from the ones the windows first open with (720 × 720 and 760 × 680), so a
    // match in the second run can only come from the saved place.
    const QRect analyticsPlace(40, 50, 500, 400);
    const QRect diagnosticsPlace(60, 30, 680, 520);
    QPoint settingsPlace;
    {
        // This scope is the first run. Analytics is closed by hand, while the board, diagnostics
        // and settings windows are still open when plenko is destroyed, so both moments of saving
        // are covered.
        const auto plenko = windows(true);
        QWidget* board = plenko->openWindow(PlenkoApp::boardWindowID());
        board->showMaximized();
        // The window system may maximise the window some time after the call, so the state is
        // awaited before anything relies on it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return board->isMaximized(); }));
        QWidget* analytics = plenko->openWindow(PlenkoApp::analyticsWindowID());
        analytics->setGeometry(analyticsPlace);
        analytics->close();
        plenko->openWindow(PlenkoApp::diagnosticsWindowID())->setGeometry(diagnosticsPlace);
        QWidget* settings = plenko->openWindow(PlenkoApp::settingsWindowID());
        // Settings has a fixed size, so only its position can be restored. The offset moves it off
        // the place it was given on opening, which a window without a saved place might get again.
        settings->move(settings->pos() + QPoint(7, 5));
        settingsPlace = settings->pos();
    }
    // Checked between the two runs, so that a place that was never saved is told apart from one
    // that was not restored.
    for (const QString& id : QStringList {PlenkoApp::boardWindowID()} + secondaryWindows)
        EXPECT_TRUE(defaults->textValue(WindowPlacement::key(id))) << id.toStdString();

    const auto plenko = windows(true);
    QWidget* board = plenko->openWindow(PlenkoApp::boardWindowID());
    EXPECT_TRUE(board->isMaximized()) << "not " << board->width() << " × " << board->height();
    EXPECT_EQ(plenko->openWindow(PlenkoApp::analyticsWindowID())->geometry(), analyticsPlace);
    EXPECT_EQ(plenko->openWindow(PlenkoApp::diagnosticsWindowID())->geometry(), diagnosticsPlace);
    EXPECT_EQ(plenko->openWindow(PlenkoApp::settingsWindowID())->pos(), settingsPlace);
}

// A window opened for the first time stands in the middle of the board window, not in a corner of the
// screen; one whose place lay on a screen that has gone, or that cannot be read, comes onto this one.
TEST_F(PlenkoAppTest, AWindowOpenedTheFirstTimeIsCentredOverTheBoardWindow)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        // Away on a second screen to the right, which is no longer there.
        QWidget elsewhere;
        // On a screen 1920 wide starting at 0, right() is 1919, so this window spans x from 2319
        // to 2918, wholly outside. Its 600 × 500 also differs from the 760 × 680 of a first
        // opening, which shows later that the saved size was kept.
        elsewhere.setGeometry(screen.right() + 400, screen.top() + 100, 600, 500);
        WindowPlacement::save(elsewhere, *defaults, PlenkoApp::diagnosticsWindowID());
        // Text that cannot be read as a place must count as no place at all, so Settings is
        // centred like a window opened for the first time.
        defaults->setValue(WindowPlacement::key(PlenkoApp::settingsWindowID()), u"not a place"_s);
    }
    const auto plenko = windows(true);
    QWidget* board = plenko->openWindow(PlenkoApp::boardWindowID());
    board->setGeometry(screen.left() + 30, screen.top() + 90, 900, 460);
    ASSERT_TRUE(QTest::qWaitFor([&] { return board->geometry().topLeft() == screen.topLeft() + QPoint(30, 90); }));

    QWidget* settings = plenko->openWindow(PlenkoApp::settingsWindowID());
    // One pixel of tolerance, because halving an odd and an even width rounds differently.
    EXPECT_NEAR(settings->frameGeometry().center().x(), board->frameGeometry().center().x(), 1);
    // Wider than the room the board leaves on its right: over its middle, as far as the screen lets it.
    QWidget* analytics = plenko->openWindow(PlenkoApp::analyticsWindowID());
    EXPECT_EQ(analytics->size(), QSize(720, 720));
    EXPECT_NE(analytics->frameGeometry().topLeft(), screen.topLeft()) << "not in the corner";
    // Exact centring is impossible here. Leaving frames aside, the board's middle lies 90 + 460 /
    // 2 = 320 below the screen's top, and half of 720 is 360, so the window would start 40 above
    // the screen. It is shifted instead and must still cover the board's middle.
    EXPECT_TRUE(analytics->frameGeometry().contains(board->frameGeometry().center()));
    EXPECT_TRUE(screen.contains(analytics->frameGeometry().topLeft())) << "its title bar on the screen";
    QWidget* diagnostics = plenko->openWindow(PlenkoApp::diagnosticsWindowID());
    EXPECT_EQ(diagnostics->size(), QSize(600, 500));
    // The window need not fit the screen entirely. Some of it must show, and its top may not lie
    // above the screen, so that the title bar stays within reach.
    EXPECT_TRUE(screen.intersects(diagnostics->frameGeometry()));
    EXPECT_GE(diagnostics->frameGeometry().top(), screen.top());
}

// The board is opened first and stays behind the others, so a Ctrl+W that reached it as well would
// show in the last check.
TEST_F(PlenkoAppTest, CtrlWClosesTheSecondaryWindowInFront)
{
    const auto plenko = windows(true);
    QWidget* board = plenko->openWindow(PlenkoApp::boardWindowID());
    for (const QString& id : secondaryWindows) {
        SCOPED_TRACE(id.toStdString());
        QWidget* window = plenko->openWindow(id);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_TRUE(board->isVisible()) << "the others only";
}

TEST_F(PlenkoAppTest, TheDiagnosticsWindowShowsThePlaceholderThenLoadsTheReportEachTimeItIsShown)
{
    const auto plenko = windows(true);
    QWidget* window = plenko->openWindow(PlenkoApp::diagnosticsWindowID());
    auto* content = window->findChild<StartupGatedView*>();
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->showsPlaceholder());

    configure();
    test::await(app->start());
    auto* view = qobject_cast<DiagnosticsView*>(content->content());
    ASSERT_TRUE(view) << "switched by itself once the model exists";
    // The view exists before its report does, as the report is loaded asynchronously.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->report(); }, eventTimeout));

    window->close();
    plenko->openWindow(PlenkoApp::diagnosticsWindowID());
    // Read directly after opening, with no wait in between: once the event loop runs, the new
    // report may be complete and the loading state gone.
    EXPECT_EQ(app->diagnostics()->state().kind, DiagnosticsModel::State::Kind::loading) << "a new report";
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->report(); }, eventTimeout));
}

// Every way to quit asks the delegate, which ends a running session in the database before it lets go.
class QuitPathTest : public PlenkoAppTest, public ::testing::WithParamInterface<const char*> { };

// Starts a session, quits by the given path and reads the database from the quit hook, which shows
// that the session was ended before the quit and not merely soon after.
TEST_P(QuitPathTest, StopsTheRunningTimerInTheDatabaseBeforeTheApplicationEnds)
{
    const std::string path = GetParam();
    // With a tray, closing the board window only hides it, so that path alone runs without one.
    // Likewise only the gate path needs a verdict that puts the gate's quit button into the board
    // window.
    const bool tray = path != "closing the board window without a tray";
    const auto verdict = path == "the gate" ? InstallLocation::Verdict::translocated : InstallLocation::Verdict::ok;
    configure();
    const auto plenko = windows(tray, verdict);
    BoardWindow& board = *qobject_cast<BoardWindow*>(plenko->openWindow(PlenkoApp::boardWindowID()));
    ASSERT_TRUE(waitForStartup(AppModel::Startup::Kind::ready));
    const Card card = addCard(*app, u"Thesis"_s);
    test::await(app->timer()->start(card));
    const QString database = app->services()->database->path();
    // Without a session that is really open, finding none at the end would prove nothing.
    ASSERT_TRUE(test::openSessionIn(database));

    // The outer optional is empty until the quit hook has run; the inner one is empty if no
    // session was open then. The test needs the first set and the second empty.
    std::optional<std::optional<TimeSession>> openAtQuit;
    onQuit = [&] { openAtQuit = test::openSessionIn(database); };
    // These strings must match the parameter list at the end. An unknown one falls through to the
    // last branch and closes the board window.
    if (path == "Ctrl+Q") {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&board));
        QTest::keyClick(&board, Qt::Key_Q, Qt::ControlModifier);
    } else if (path == "the tray menu") {
        plenko->menuBarExtra().fillMenu(plenko->menuBarExtra().menu());
        test::menuItem(plenko->menuBarExtra().menu(), u"Quit Plenko"_s)->trigger();
    } else if (path == "the gate") {
        board.findChild<QPushButton*>(u"quit"_s)->click();
    } else {
        board.close();
    }
    // A quit that did not wait for the session to stop would already have been counted here.
    EXPECT_EQ(quits, 0) << "held while the session stops";
    ASSERT_TRUE(QTest::qWaitFor([&] { return quits == 1; }, eventTimeout));
    ASSERT_TRUE(openAtQuit);
    EXPECT_EQ(*openAtQuit, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(EveryQuit, QuitPathTest,
    ::testing::Values("Ctrl+Q", "the tray menu", "the gate", "closing the board window without a tray"));

} // namespace
} // namespace plenko
