#include "storage/SQLiteConnection.h"
#include "storage/Schema.h"
#include "support/OpenSessionFile.h"
#include "support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

namespace plenko {
namespace {

constexpr int processTimeout = 60000; // milliseconds
const QString container = QStringLiteral("K4T7Q2WZ8N.group.io.fennimark.Plenko");

// The real application in a home of its own, telling where it stands on standard output (the
// PLENKO_TEST_EVENTS lines), ended with SIGTERM like a desktop session ends it.
class PlenkoProcess {
public:
    explicit PlenkoProcess(const test::TempDir& dir, const QString& dataHome)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            environment.insert(QString::fromLatin1(name), dir.makeFolder(QString::fromLatin1(name)));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.makeFolder(QStringLiteral("runtime")));
        QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("PLENKO_TEST_EVENTS"), QStringLiteral("1"));
        environment.remove(QStringLiteral("PLENKO_APP_GROUP"));
        // Whatever system bus the machine has plays no part.
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(PLENKO_BINARY_DIR "/plenko"), {});
    }
    ~PlenkoProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(processTimeout);
        }
    }

    // Waits for the line; true when it came. Every line read so far stays in lines.
    bool waitFor(const QString& line)
    {
        return QTest::qWaitFor(
                   [&] {
                       while (process.canReadLine())
                           lines.append(QString::fromUtf8(process.readLine()).chopped(1));
                       return lines.contains(line) || process.state() == QProcess::NotRunning;
                   },
                   processTimeout)
            && lines.contains(line);
    }
    // Until the process has ended; the rest of its lines are read.
    bool finish()
    {
        const bool ended = process.state() == QProcess::NotRunning || process.waitForFinished(processTimeout);
        while (process.canReadLine())
            lines.append(QString::fromUtf8(process.readLine()).chopped(1));
        const QString rest = QString::fromUtf8(process.readAllStandardOutput());
        if (!rest.isEmpty())
            lines.append(rest);
        return ended && process.exitStatus() == QProcess::NormalExit;
    }

    QProcess process;
    QStringList lines;
};

class PlenkoProcessTest : public ::testing::Test {
protected:
    QString dataHome() const { return dir.filePath(QStringLiteral("data")); }
    QString databasePath() const { return dataHome() + u'/' + container + QStringLiteral("/Plenko.sqlite"); }

    void seedRunningSession() const
    {
        test::writeDatabaseWithOpenSession(databasePath(), dir.makeFolder(QStringLiteral("Thesis")));
    }
    std::optional<TimeSession> openSession() const { return test::openSessionIn(databasePath()); }

    test::TempDir dir;
};

TEST_F(PlenkoProcessTest, StartsThroughTheApplicationModelAndQuitsOnSigterm)
{
    PlenkoProcess plenko(dir, dataHome());
    ASSERT_TRUE(plenko.waitFor(QStringLiteral("startup ready"))) << plenko.lines.join(u'\n').toStdString();
    EXPECT_EQ(SQLiteConnection::open(databasePath(), SQLiteConnection::Access::readOnly)
                  ->scalarInt(QStringLiteral("PRAGMA user_version")),
        Schema::latestVersion());
    plenko.process.terminate();
    ASSERT_TRUE(plenko.finish());
    EXPECT_EQ(plenko.process.exitCode(), 0);
    EXPECT_EQ(plenko.lines, (QStringList {QStringLiteral("startup ready"), QStringLiteral("terminating")}));
}

TEST_F(PlenkoProcessTest, AFailedStartShowsItsTextAndStillQuits)
{
    const QString blocker = dir.writeFile(QStringLiteral("data"), "not a folder");
    PlenkoProcess plenko(dir, blocker);
    const QString failure = QStringLiteral("startup failed: Could not use the App Group container at ") + blocker + u'/'
        + container + u'.';
    ASSERT_TRUE(plenko.waitFor(failure)) << plenko.lines.join(u'\n').toStdString();
    plenko.process.terminate();
    ASSERT_TRUE(plenko.finish());
    EXPECT_EQ(plenko.process.exitCode(), 0);
}

TEST_F(PlenkoProcessTest, QuitWithARunningTimerEndsTheSessionBeforeTheProcessExits)
{
    seedRunningSession();
    PlenkoProcess plenko(dir, dataHome());
    ASSERT_TRUE(plenko.waitFor(QStringLiteral("timer running"))) << plenko.lines.join(u'\n').toStdString();
    ASSERT_TRUE(openSession());

    plenko.process.terminate();
    ASSERT_TRUE(plenko.finish());
    EXPECT_EQ(plenko.process.exitCode(), 0);
    EXPECT_EQ(plenko.lines,
        (QStringList {QStringLiteral("startup ready"), QStringLiteral("timer running"), QStringLiteral("timer idle"),
            QStringLiteral("terminating")}));
    EXPECT_EQ(openSession(), std::nullopt) << "the end time was written before the process ended";
}

TEST_F(PlenkoProcessTest, AStopThatHangsLetsTheQuitGoOn)
{
    seedRunningSession();
    PlenkoProcess plenko(dir, dataHome());
    ASSERT_TRUE(plenko.waitFor(QStringLiteral("timer running"))) << plenko.lines.join(u'\n').toStdString();

    // The write lock, held until the process has ended: the stop waits on it.
    auto blocker = SQLiteConnection::open(databasePath(), SQLiteConnection::Access::readWrite);
    blocker->execute(QStringLiteral("BEGIN IMMEDIATE"));
    plenko.process.terminate();
    ASSERT_TRUE(plenko.waitFor(QStringLiteral("terminating"))) << plenko.lines.join(u'\n').toStdString();
    EXPECT_FALSE(plenko.lines.contains(QStringLiteral("timer idle"))) << "the quit did not wait for the stop";
    ASSERT_TRUE(plenko.finish());
    EXPECT_EQ(plenko.process.exitCode(), 0);
    blocker->execute(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(openSession()) << "the stop never got through; the next start adopts the session";
}

} // namespace
} // namespace plenko
