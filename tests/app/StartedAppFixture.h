#pragma once

#include "app/AppModel.h"
#include "app/AppearanceSetting.h"
#include "app/PlenkoAppDelegate.h"
#include "platform/JsonPreferenceSuite.h"
#include "platform/desktop/DesktopApplication.h"
#include "storage/Card.h"
#include "support/FakeAppGroupPlatform.h"
#include "support/FakeDesktop.h"
#include "support/FakeExtendedAttributes.h"
#include "support/FakeNotificationCenter.h"
#include "support/FakeSleepMonitor.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace plenko::test {

// The application model over fake desktop services and a real database in a temporary folder, with the
// application delegate installed, for the tests of the menus and the settings and diagnostics windows.
// The model is made unstarted; start() brings it up.
class StartedAppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    AppPlatform platform();
    // Awaits a successful start.
    void start();
    // Stores a card over a new folder of that name and reloads the board.
    Card addCard(const QString& name, CardStatus status = CardStatus::notStarted);
    std::optional<Card> storedCard(const QString& id) const;
    QString databasePath() const;

    TempDir dir;
    FakeAppGroupPlatform fakes;
    std::shared_ptr<NotificationCenter> notifications = std::make_shared<FakeNotificationCenter>();
    std::shared_ptr<PreferenceSuite> defaults
        = std::make_shared<JsonPreferenceSuite>(dir.filePath(QStringLiteral("io.fennimark.Plenko.json")));
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    std::shared_ptr<FakeOpenPanel> openPanel = std::make_shared<FakeOpenPanel>();
    // The folders' tags, and the App Group suite with the tag and badge switches.
    std::shared_ptr<FakeExtendedAttributes> attributes = std::make_shared<FakeExtendedAttributes>();
    std::shared_ptr<JsonPreferenceSuiteProvider> groupPreferences
        = std::make_shared<JsonPreferenceSuiteProvider>(dir.filePath(QStringLiteral("config")));
    // Called when the application quits, after the delegate let it.
    std::function<void()> onQuit;
    int quits = 0;
    DesktopApplication application {[this] {
        ++quits;
        if (onQuit)
            onQuit();
    }};
    PlenkoAppDelegate delegate {std::make_shared<FakeSleepMonitor>()};
    std::unique_ptr<AppModel> app;
    std::unique_ptr<AppearanceSetting> appearance;
};

} // namespace plenko::test
