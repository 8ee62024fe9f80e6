#pragma once

#include "app/AppModel.h"
#include "app/AppearanceSetting.h"
#include "platform/JsonPreferenceSuite.h"
#include "platform/desktop/DesktopApplication.h"
#include "storage/Card.h"
#include "support/ApplicationPalette.h"
#include "support/FakeAppGroupPlatform.h"
#include "support/FakeConfirmations.h"
#include "support/FakeDesktop.h"
#include "support/FakeNotificationCenter.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <memory>

namespace plenko::test {

// The application model over fake platform services in a temporary folder, with a desktop application
// whose quits are counted, for the tests of the windows.
class AppWindowsFixture : public ::testing::Test {
protected:
    static constexpr int eventTimeout = 10000; // milliseconds

    void SetUp() override;
    void TearDown() override;

    AppPlatform platform();
    // The identifier that lets start-up succeed.
    void configure();
    bool waitForStartup(AppModel::Startup::Kind kind);
    // Stores a card over a new folder of that name and reloads the board.
    Card addCard(AppModel& app, const QString& name);

    TempDir dir;
    FakeAppGroupPlatform fakes;
    std::shared_ptr<PreferenceSuite> defaults
        = std::make_shared<JsonPreferenceSuite>(dir.filePath(QStringLiteral("io.fennimark.Plenko.json")));
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    std::shared_ptr<FakeOpenPanel> openPanel = std::make_shared<FakeOpenPanel>();
    std::shared_ptr<FakeConfirmations> confirmations = std::make_shared<FakeConfirmations>();
    int quits = 0;
    DesktopApplication application {[this] { ++quits; }};
    std::unique_ptr<AppModel> app;
    std::unique_ptr<AppearanceSetting> appearance;
};

} // namespace plenko::test
