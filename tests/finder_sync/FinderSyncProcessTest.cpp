#include "CardTable.h"
#include "platform/BadgeService.h"
#include "platform/FileNotificationCenter.h"
#include "platform/FileRecordingFinderSyncController.h"
#include "platform/InfoDictionary.h"
#include "platform/RuntimeLock.h"
#include "storage/AppGroupContainer.h"
#include "storage/DatabaseChangeNotifier.h"
#include "support/FakeAppGroupPlatform.h"
#include "support/RecordingFinderSyncController.h"
#include "support/SQLiteFixtures.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

#include <signal.h>

namespace plenko {
namespace {

// Bounds against a hung child only; every wait ends as soon as what it waits for has happened.
constexpr int timeout = 60000; // milliseconds

QUrl folder(const QString& path)
{
    return QUrl::fromLocalFile(path + u'/');
}

// The real extension executable in an environment of its own: home and XDG folders in a temporary folder,
// the built-in App Group, and its controller calls recorded to a file.
class FinderSyncProcessTest : public ::testing::Test {
protected:
    FinderSyncProcessTest()
    {
        for (const char* name :
            {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(QString::fromLatin1(name), temp.makeFolder(QString::fromLatin1(name)));
        QFile::setPermissions(environment.value(QStringLiteral("XDG_RUNTIME_DIR")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.remove(QStringLiteral("PLENKO_APP_GROUP"));
        environment.insert(QStringLiteral("PLENKO_FINDER_SYNC_RECORD"), record);

        // Where the child will look: the built-in identifier's container in its data folder.
        test::FakeAppGroupPlatform fakes;
        fakes.locator->dataHome = environment.value(QStringLiteral("XDG_DATA_HOME"));
        AppGroupPlatform platform = fakes.platform();
        platform.info = std::make_shared<BundledInfoDictionary>();
        container = AppGroupContainer::resolve(platform);
        container.ensureDirectory();

        test::FakeEnvironment childEnvironment;
        childEnvironment.values.insert(
            QStringLiteral("XDG_RUNTIME_DIR"), environment.value(QStringLiteral("XDG_RUNTIME_DIR")));
        notifications.emplace(FileNotificationCenter::directoryFor(childEnvironment));
    }

    ~FinderSyncProcessTest() override
    {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
    }

    void startChild()
    {
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(PLENKO_BINARY_DIR "/plenko-finder-sync"), {});
        ASSERT_TRUE(child.waitForStarted(timeout));
    }

    test::FinderSyncState recorded() const { return test::replay(FileRecordingFinderSyncController::read(record)); }

    // Waits until the recorded calls leave the file manager showing what check accepts.
    bool waitForRecord(const std::function<bool(const test::FinderSyncState&)>& check)
    {
        return QTest::qWaitFor([&] { return check(recorded()) || child.state() == QProcess::NotRunning; }, timeout)
            && check(recorded());
    }

    void post() { notifications->post(DatabaseChangeNotifier::nameFor(container.identifier)); }

    // Ends the child with the signal and expects it to return from main.
    void expectCleanEndOn(int signalNumber)
    {
        ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), signalNumber), 0);
        ASSERT_TRUE(child.waitForFinished(timeout));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << childErrors();
        EXPECT_EQ(child.exitCode(), 0) << childErrors();
    }

    std::string childErrors() { return child.readAllStandardError().toStdString(); }

    QString databasePath() const { return QDir(container.path()).filePath(QStringLiteral("Plenko.sqlite")); }

    // The database files (its log and index included) that the child has open, one a line.
    std::string databaseFilesOpenInChild() const
    {
        const QString database = QFileInfo(databasePath()).canonicalFilePath();
        QStringList open;
        const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(child.processId()));
        for (const QFileInfo& entry :
            descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (entry.symLinkTarget().startsWith(database))
                open.append(entry.symLinkTarget());
        }
        return open.join(u'\n').toStdString();
    }

    test::TempDir temp;
    QString record = temp.filePath(QStringLiteral("calls.jsonl"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    AppGroupContainer container;
    std::optional<FileNotificationCenter> notifications;
    QProcess child;
};

TEST_F(FinderSyncProcessTest, BadgesTheDatabaseFollowsNotificationsAndEndsCleanlyOnSigterm)
{
    test::CardTable cards(test::openMigratedDatabase(databasePath()));
    const QString alpha = cards.insert(QStringLiteral("/srv/Work/Alpha"), CardStatus::notStarted);
    cards.insert(QStringLiteral("/srv/Work/Beta"), CardStatus::waiting);
    startChild();

    const QMap<QUrl, QString> started {{folder(QStringLiteral("/srv/Work/Alpha")), QStringLiteral("not_started")},
        {folder(QStringLiteral("/srv/Work/Beta")), QStringLiteral("waiting")}};
    ASSERT_TRUE(waitForRecord([&](const test::FinderSyncState& state) { return state.badgeIdentifiers == started; }))
        << childErrors();
    const test::FinderSyncState first = recorded();
    EXPECT_EQ(first.badgeImages.keys(),
        QStringList({QStringLiteral("complete"), QStringLiteral("in_progress"), QStringLiteral("not_started"),
            QStringLiteral("waiting")}));
    EXPECT_EQ(first.directoryURLs, QSet<QUrl>({folder(QStringLiteral("/srv/Work"))}));
    // A reload closes its connection before it sends the badges.
    EXPECT_EQ(databaseFilesOpenInChild(), "");

    // The application's write and its notification, from this process.
    cards.setStatus(alpha, CardStatus::complete);
    post();
    ASSERT_TRUE(waitForRecord([&](const test::FinderSyncState& state) {
        return state.badgeIdentifiers.value(folder(QStringLiteral("/srv/Work/Alpha"))) == QStringLiteral("complete");
    })) << childErrors();
    EXPECT_EQ(recorded().badgeIdentifiers.value(folder(QStringLiteral("/srv/Work/Beta"))), QStringLiteral("waiting"));
    EXPECT_EQ(databaseFilesOpenInChild(), "");
    // Only the changed badge was sent again.
    const FinderSyncCalls calls = FileRecordingFinderSyncController::read(record);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                  [](const FinderSyncCall& call) { return std::holds_alternative<SetBadgeIdentifierCall>(call); }),
        3);

    expectCleanEndOn(SIGTERM);
}

TEST_F(FinderSyncProcessTest, EndsCleanlyOnSigintAndSighup)
{
    for (const int signalNumber : {SIGINT, SIGHUP}) {
        QFile::remove(record);
        startChild();
        // Once the first load is recorded, main() is running and the signals are its to handle.
        ASSERT_TRUE(waitForRecord([](const test::FinderSyncState& state) { return state.directoryURLs.has_value(); }))
            << childErrors();
        expectCleanEndOn(signalNumber);
    }
}

TEST_F(FinderSyncProcessTest, RunsOncePerUserAndASecondOneLeavesAtOnce)
{
    startChild();
    ASSERT_TRUE(waitForRecord([](const test::FinderSyncState& state) { return state.directoryURLs.has_value(); }))
        << childErrors();
    test::FakeEnvironment childEnvironment;
    childEnvironment.values.insert(
        QStringLiteral("XDG_RUNTIME_DIR"), environment.value(QStringLiteral("XDG_RUNTIME_DIR")));
    const QString runtime = FileNotificationCenter::directoryFor(childEnvironment);
    EXPECT_EQ(RuntimeLock::probe(runtime, LinuxBadgeService::lockName()), RuntimeLock::State::heldElsewhere);

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(PLENKO_BINARY_DIR "/plenko-finder-sync"), {});
    ASSERT_TRUE(second.waitForFinished(timeout));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(child.state(), QProcess::Running);

    // The lock goes with the process, however it ends.
    child.kill();
    ASSERT_TRUE(child.waitForFinished(timeout));
    EXPECT_EQ(RuntimeLock::probe(runtime, LinuxBadgeService::lockName()), RuntimeLock::State::free);
}

} // namespace
} // namespace plenko
