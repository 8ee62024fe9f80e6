/*
 * Drives StartupWindow over a real AppModel with fake desktop services and a temporary data
 * folder. Showing the window begins the start-up, which goes on while events run, so the tests
 * wait for the model's state or the window's headline. One test goes from a failed start through
 * the retry button to the board, the other puts the install location gate over a start-up that
 * succeeds. Quitting only counts up, so a test can ask for it and carry on.
 */
#include "app/widgets/StartupWindow.h"

#include "app/AppModel.h"
#include "app/AppearanceSetting.h"
#include "app/widgets/InstallLocationGate.h"
#include "platform/JsonPreferenceSuite.h"
#include "platform/desktop/DesktopApplication.h"
#include "storage/AppGroupError.h"
#include "support/FakeAppGroupPlatform.h"
#include "support/FakeDesktop.h"
#include "support/FakeNotificationCenter.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

namespace plenko {
namespace {

constexpr int eventTimeout = 10000; // milliseconds

class StartupWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fakes.locator->dataHome = dir.filePath(QStringLiteral("data"));
        // The palette belongs to the whole process, so it is reset before and after each test.
        QApplication::setPalette(QPalette());
    }
    void TearDown() override { QApplication::setPalette(QPalette()); }

    AppPlatform platform()
    {
        return AppPlatform {fakes.platform(), std::make_shared<test::FakeNotificationCenter>(), defaults,
            BoardPlatform::system(std::make_shared<test::FakeOpenPanel>(), std::make_shared<test::FakePasteboard>()),
            &application};
    }

    test::TempDir dir;
    test::FakeAppGroupPlatform fakes;
    std::shared_ptr<PreferenceSuite> defaults
        = std::make_shared<JsonPreferenceSuite>(dir.filePath(QStringLiteral("io.fennimark.Plenko.json")));
    int quits = 0;
    DesktopApplication application {[this] { ++quits; }};
    std::shared_ptr<test::FakeWorkspace> workspace = std::make_shared<test::FakeWorkspace>();
};

TEST_F(StartupWindowTest, ShowingStartsUpAndTryAgainReachesTheBoardOnceTheCauseIsFixed)
{
    AppModel app(platform());
    AppearanceSetting appearance(defaults);
    // Stored before the second setting object is made, so that one starts out with the dark
    // choice.
    defaults->setValue(AppearanceSetting::preferenceKey(), QStringLiteral("dark"));
    AppearanceSetting dark(defaults);
    // Back to the default palette, so that a dark one further down can only come from showing the
    // window.
    QApplication::setPalette(QPalette());
    StartupWindow window(app, dark, application, InstallLocation::Verdict::ok, workspace);
    EXPECT_EQ(window.message(), QStringLiteral("Opening the shared database…"));

    window.show();
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), AppearanceSetting::darkPalette().color(QPalette::Window))
        << "showing applies the appearance";
    // No App Group identifier has been configured yet, so the first start has to fail.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.startup().kind == AppModel::Startup::Kind::failed; }, eventTimeout));
    EXPECT_EQ(window.headline(), QStringLiteral("Plenko could not start"));
    EXPECT_EQ(window.message(), AppGroupError::identifierNotConfigured().description());
    EXPECT_TRUE(window.retryButton()->isVisible());

    // Removes the cause of the failure while the same model and window live on, so the retry has
    // to read the environment anew.
    fakes.environment->values.insert(QStringLiteral("PLENKO_APP_GROUP"), QStringLiteral("test.group"));
    window.retryButton()->click();
    // Checked before any events run: the click itself has to put the window back into its starting
    // state.
    EXPECT_EQ(window.message(), QStringLiteral("Opening the shared database…")) << "starting again at once";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.headline() == QStringLiteral("0 cards on the board"); }, eventTimeout))
        << window.headline().toStdString();
    EXPECT_FALSE(window.retryButton()->isVisible());

    // Closing the window is a quit request.
    QCloseEvent close;
    // Sent directly so that the event can be inspected afterwards: the window refuses to close and
    // asks the application to quit instead, which here raises the counter to 1.
    QApplication::sendEvent(&window, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(quits, 1);
}

TEST_F(StartupWindowTest, TheGateTakesTheWholeWindowWhileStartUpGoesOnBehindIt)
{
    // Configured from the outset, so that this start succeeds and only the gate stands before the
    // board.
    fakes.environment->values.insert(QStringLiteral("PLENKO_APP_GROUP"), QStringLiteral("test.group"));
    AppModel app(platform());
    AppearanceSetting appearance(defaults);
    StartupWindow window(app, appearance, application, InstallLocation::Verdict::readOnlyVolume, workspace);
    const auto* gate = window.findChild<InstallLocationGate*>();
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->verdict(), InstallLocation::Verdict::readOnlyVolume);
    window.show();
    // The gate covers the window but does not hold up the start, so the model still becomes ready.
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.startup() == AppModel::Startup::ready(); }, eventTimeout));

    QPushButton* reveal = nullptr;
    QPushButton* quit = nullptr;
    // The buttons are told apart by their label, so a changed label leaves a pointer null and ends
    // the test at the assertion after the loop.
    for (QPushButton* button : gate->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Reveal in Finder"))
            reveal = button;
        if (button->text() == QStringLiteral("Quit Plenko"))
            quit = button;
    }
    ASSERT_TRUE(reveal && quit);
    EXPECT_TRUE(quit->isDefault());
    reveal->click();
    // One request with one URL: the outer list holds the calls, the inner one the items of a call.
    EXPECT_EQ(workspace->revealed, (QList<QList<QUrl>> {{QUrl::fromLocalFile(InstallLocation::revealPath())}}));
    quit->click();
    EXPECT_EQ(quits, 1);
}

} // namespace
} // namespace plenko
