/*
 * Checks the switch for the folder badges: how its cached state is read, turned on and announced,
 * and how the desktop's settings are opened. Most tests put a fake badge service and fake desktop
 * settings behind the integration and change the fakes between calls. The last one uses a real
 * autostart entry in a temporary folder and a real child process, and follows it from Turn On to
 * an orderly end.
 */
#include "finder/FinderIntegration.h"

#include "platform/BadgeService.h"
#include "platform/Environment.h"
#include "platform/FileNotificationCenter.h"
#include "platform/FinderSyncController.h"
#include "platform/RuntimeLock.h"
#include "support/FakeFinderIntegrationPlatform.h"
#include "support/TempDir.h"

#include <QProcess>
#include <QtCore/qtestsupport_core.h>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace plenko {
namespace {

class FinderIntegrationTest : public ::testing::Test {
protected:
    test::FakeFinderIntegrationPlatform fakes;
};

TEST_F(FinderIntegrationTest, TheStateIsReadAtCreationAndOnlyARefreshThatChangesItNotifies)
{
    fakes.badgeService->enabled = true;
    FinderIntegration integration(fakes.platform());
    EXPECT_TRUE(integration.isExtensionEnabled());
    EXPECT_TRUE(integration.servicesSettingsAvailable());
    QSignalSpy changes(&integration, &FinderIntegration::isExtensionEnabledChanged);

    // Switched off in the desktop's settings: nothing changes until the owner refreshes.
    fakes.badgeService->enabled = false;
    EXPECT_TRUE(integration.isExtensionEnabled());
    integration.refresh();
    EXPECT_FALSE(integration.isExtensionEnabled());
    integration.refresh();
    integration.setExtensionEnabled(false);
    // One change in all: the second refresh and the assignment of the value already held add
    // nothing.
    EXPECT_EQ(changes.count(), 1);
    integration.setExtensionEnabled(true);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(FinderIntegrationTest, TurningOnWritesTheEntryAndStartsTheBadgeProcessOnlyWhenItIsNotRunning)
{
    FinderIntegration integration(fakes.platform());
    QSignalSpy changes(&integration, &FinderIntegration::isExtensionEnabledChanged);
    integration.turnOn();
    EXPECT_TRUE(integration.isExtensionEnabled());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(fakes.badgeService->enables, 1);
    EXPECT_EQ(fakes.badgeService->starts, 1);

    // Running already (started by hand, say): the entry is written, no second process is started.
    fakes.badgeService->enabled = false;
    // The refresh is needed so that the integration sees itself as off again; the fake service
    // goes on running from the first call.
    integration.refresh();
    integration.turnOn();
    EXPECT_EQ(fakes.badgeService->enables, 2);
    EXPECT_EQ(fakes.badgeService->starts, 1);
    EXPECT_TRUE(integration.isExtensionEnabled());
}

TEST_F(FinderIntegrationTest, AnEntryThatCannotBeWrittenLeavesItOffButTheBadgesStillStart)
{
    fakes.badgeService->enableFails = true;
    FinderIntegration integration(fakes.platform());
    QSignalSpy changes(&integration, &FinderIntegration::isExtensionEnabledChanged);
    integration.turnOn();
    EXPECT_FALSE(integration.isExtensionEnabled());
    EXPECT_EQ(changes.count(), 0);
    // The two steps are independent: a failed entry does not keep the process from being started.
    EXPECT_TRUE(fakes.badgeService->running);
}

TEST_F(FinderIntegrationTest, ManageAndKeyboardShortcutsOpenTheDesktopsSettingsAndFailSilently)
{
    FinderIntegration integration(fakes.platform());
    integration.manage();
    EXPECT_EQ(fakes.desktopSettings->autostartFolders, QStringList {fakes.badgeService->autostartDirectory()});
    integration.openKeyboardShortcuts();
    EXPECT_EQ(fakes.desktopSettings->keyboardShortcuts, 1);

    fakes.desktopSettings->opens = false;
    integration.manage();
    integration.openKeyboardShortcuts();
    // The fake counts attempts, so the failed one is included.
    EXPECT_EQ(fakes.desktopSettings->keyboardShortcuts, 2);
    EXPECT_FALSE(integration.isExtensionEnabled());
}

// The real autostart entry and the real badge process, started the way Turn On starts it.
TEST(FinderIntegrationWithTheBadgeProcess, TurningOnMakesItEnabledAndABadgeProcessRuns)
{
    test::TempDir temp;
    const ProcessEnvironment environment;
    const QString runtime = FileNotificationCenter::directoryFor(environment);
    // Declared before the service, whose launcher refers to it, so it is destroyed after both the
    // service and the integration.
    QProcess badges;
    QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
    childEnvironment.insert(QString::fromLatin1(finderSyncRecordVariable), temp.filePath(QStringLiteral("calls")));
    badges.setProcessEnvironment(childEnvironment);
    // Both autostart folders lie under the temporary folder, so the user's own autostart entries
    // are neither read nor written.
    auto service = std::make_shared<LinuxBadgeService>(
        AutostartEntry(LinuxBadgeService::autostartFileName(), temp.filePath(QStringLiteral("config/autostart")),
            {temp.filePath(QStringLiteral("xdg/autostart"))}),
        QStringLiteral(PLENKO_BINARY_DIR "/plenko-finder-sync"), runtime,
        [&badges](const QString& program, const QStringList& arguments) {
            badges.start(program, arguments);
            return badges.waitForStarted();
        });
    FinderIntegration integration(FinderIntegrationPlatform {service, std::make_shared<test::FakeDesktopSettings>()});
    // A badge process already at work in this runtime directory would keep turnOn() from starting
    // one, so the test stops here in that case.
    ASSERT_FALSE(integration.isExtensionEnabled());
    ASSERT_FALSE(service->isRunning());

    integration.turnOn();

    EXPECT_TRUE(integration.isExtensionEnabled());
    // waitForStarted() reports only that the program was launched; the service may see it as
    // running a little later, hence the wait of up to 20 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return service->isRunning(); }, 20000))
        << badges.readAllStandardError().toStdString();
    // Running: a second Turn On starts nothing.
    integration.turnOn();
    EXPECT_EQ(badges.state(), QProcess::Running);
    // terminate() sends SIGTERM; exit code 0 asks that the process end in an orderly way on it.
    badges.terminate();
    EXPECT_TRUE(badges.waitForFinished(20000));
    EXPECT_EQ(badges.exitCode(), 0);
}

} // namespace
} // namespace plenko
