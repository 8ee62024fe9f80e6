#pragma once

#include "app/AppModel.h"
#include "app/AppearanceSetting.h"
#include "app/PlenkoAppDelegate.h"
#include "desktop/DesktopApplication.h"
#include "platform/JsonPreferenceSuite.h"
#include "storage/Card.h"
#include "support/ApplicationPalette.h"
#include "support/FakeAppGroupPlatform.h"
#include "support/FakeConfirmations.h"
#include "support/FakeDesktop.h"
#include "support/FakeExtendedAttributes.h"
#include "support/FakeNotificationCenter.h"
#include "support/FakeSleepMonitor.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace plenko::test {

// The application model over fake platform services in a temporary folder, with a desktop application
// whose quits are counted and the application delegate, for the tests of the windows.
class AppWindowsFixture : public ::testing::Test {
protected:
    static constexpr int eventTimeout = 10000; // milliseconds

    void SetUp() override;
    void TearDown() override;

    AppPlatform platform();
    // The identifier that lets start-up succeed.
    void configure();
    // Configures and awaits a successful start.
    void start();
    bool waitForStartup(AppModel::Startup::Kind kind);
    // Stores a card over a new folder of that name, last of the board, and reloads the board.
    Card addCard(AppModel& app, const QString& name, CardStatus status = CardStatus::notStarted);
    // The card as stored; none when it is gone.
    std::optional<Card> storedCard(const QString& id) const;

    TempDir dir;
    FakeAppGroupPlatform fakes;
    std::shared_ptr<PreferenceSuite> defaults
        = std::make_shared<JsonPreferenceSuite>(dir.filePath(QStringLiteral("io.fennimark.Plenko.json")));
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    std::shared_ptr<FakeOpenPanel> openPanel = std::make_shared<FakeOpenPanel>();
    std::shared_ptr<FakeConfirmations> confirmations = std::make_shared<FakeConfirmations>();
    std::shared_ptr<NotificationCenter> notifications = std::make_shared<FakeNotificationCenter>();
    // The folders' tags, and the App Group suite with the tag and badge switches.
    std::shared_ptr<FakeExtendedAttributes> attributes = std::make_shared<FakeExtendedAttributes>();
    std::shared_ptr<JsonPreferenceSuiteProvider> groupPreferences
        = std::make_shared<JsonPreferenceSuiteProvider>(dir.filePath(QStringLiteral("config")));
    int quits = 0;
    // Called as the application quits, once the delegate has let it.
    std::function<void()> onQuit;
    DesktopApplication application {[this] {
        ++quits;
        if (onQuit)
            onQuit();
    }};
    // Start-up hands it the timer hooks, as in the application.
    PlenkoAppDelegate delegate {std::make_shared<FakeSleepMonitor>()};
    std::unique_ptr<AppModel> app;
    std::unique_ptr<AppearanceSetting> appearance;
};

} // namespace plenko::test
