/*
 * Starts the built plenko binary as a separate process and checks it from outside: the lines it
 * tells on standard output, its exit status, its standard error and the SQLite file it leaves.
 * PlenkoProcess holds the long-running instance, while launch() and launchServed() run a second
 * one that hands over its request and ends. They find each other because homeOfItsOwn() gives
 * every process of a test the same runtime and data folders below one temporary folder. Tests wait
 * for a line such as "startup ready" before they act, then end the instance with terminate() and
 * finish() before they look at what it left behind.
 */
#include "storage/SQLiteConnection.h"
#include "storage/SQLiteStatement.h"
#include "storage/Schema.h"
#include "support/FakeNotifications.h"
#include "support/OpenSessionFile.h"
#include "support/PrivateBus.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace plenko {
namespace {

// One minute, an upper bound for a slow machine. The waits return as soon as their condition
// holds, so a passing test does not spend it.
constexpr int processTimeout = 60000; // milliseconds
// The folder below the data home in which the application keeps its database. databasePath() and
// the text expected of a failed start are both built from it.
const QString container = QStringLiteral("K4T7Q2WZ8N.group.io.fennimark.Plenko");

// The environment of a home of its own, with the application telling where it stands on standard output.
QProcessEnvironment homeOfItsOwn(const test::TempDir& dir, const QString& dataHome,
    const QString& sessionBus = QStringLiteral("unix:path=/nonexistent"))
{
    // Built on the environment of the test run, so that things like the library search path still
    // reach the child. The entries inserted below replace what was inherited.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Each variable gets a folder of its own name below dir, so HOME points at dir/HOME.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.insert(QString::fromLatin1(name), dir.makeFolder(QString::fromLatin1(name)));
    // Passed through without making the folder, which lets a test hand over a path that cannot be
    // one; see the failed start below.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.makeFolder(QStringLiteral("runtime")));
    // Mode 0700, which the XDG Base Directory specification asks of the runtime folder.
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Qt's offscreen platform draws into memory, so the process needs no display and opens no
    // window on the desktop.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("PLENKO_TEST_EVENTS"), QStringLiteral("1"));
    // Taken out, not overwritten, so a value set in the shell that runs the tests cannot reach the
    // child. launch() puts an activation token back when a test passes one; without it the
    // "activated " line ends in a blank.
    environment.remove(QStringLiteral("PLENKO_APP_GROUP"));
    environment.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
    // Whatever buses the machine has play no part: no notification reaches the desktop of whoever runs the tests.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus);
    return environment;
}

// The real application in a home of its own, telling where it stands on standard output (the
// PLENKO_TEST_EVENTS lines), ended with SIGTERM like a desktop session ends it.
class PlenkoProcess {
public:
    explicit PlenkoProcess(const test::TempDir& dir, const QString& dataHome, const QStringList& arguments = {})
        : PlenkoProcess(homeOfItsOwn(dir, dataHome), arguments, QProcess::ForwardedErrorChannel)
    {
    }
    // With the environment given; with separate channels standard error is a pipe, as a file manager's action has it.
    PlenkoProcess(
        const QProcessEnvironment& environment, const QStringList& arguments, QProcess::ProcessChannelMode channels)
    {
        // Environment and channel mode are read by start(), so both are set ahead of it.
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(channels);
        // Returns without waiting for the program. If it cannot be started the state goes back to
        // NotRunning, which a later waitFor() reports as false.
        process.start(QStringLiteral(PLENKO_BINARY_DIR "/plenko"), arguments);
    }
    ~PlenkoProcess()
    {
        // Reached with a live process when an ASSERT left the test early. It is killed, not asked
        // to quit, since it may be the part that hangs, and then waited for so that it does not
        // outlive the temporary folder it works in.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(processTimeout);
        }
    }

    // Waits for the line; true when it came. Every line read so far stays in lines.
    bool waitFor(const QString& line)
    {
        // The end of the process also ends the wait, so a crash at start fails at once and not
        // after a minute. That is why the line is looked up again afterwards: the wait alone does
        // not tell the two cases apart. A line read by an earlier call counts too, so waiting for
        // one that has already come returns straight away.
        return QTest::qWaitFor(
                   [&] {
                       readLines();
                       return lines.contains(line) || process.state() == QProcess::NotRunning;
                   },
                   processTimeout)
            && lines.contains(line);
    }
    // Until the process has ended; the rest of its lines are read.
    bool finish()
    {
        // waitForFinished() returns false for a process that has already ended, so the state is
        // asked first.
        const bool ended = process.state() == QProcess::NotRunning || process.waitForFinished(processTimeout);
        readLines();
        // After the whole lines are taken, what is left is output without a final newline. It
        // becomes an entry of its own, so stray output still upsets a test that compares lines
        // exactly.
        const QString rest = QString::fromUtf8(process.readAllStandardOutput());
        if (!rest.isEmpty())
            lines.append(rest);
        // NormalExit rules out a death by signal. A process that SIGTERM simply killed would fail
        // here, so the tests also show that the application handles the signal and winds down
        // itself.
        return ended && process.exitStatus() == QProcess::NormalExit;
    }

    QProcess process;
    QStringList lines;
    // Where it found its badge process and its icon, told once at its start.
    QStringList layout;

private:
    void readLines()
    {
        // True only for a whole line. Half a line stays in the buffer until the next call, so
        // lines never gets a fragment from here.
        while (process.canReadLine()) {
            // Only the newline is cut off; a blank at the end of a line is kept and matters to the
            // "activated " line. The two kinds of line about the layout are sorted out here, since
            // their text depends on where the build is and lines is compared as a whole.
            const QString line = QString::fromUtf8(process.readLine()).chopped(1);
            (line.startsWith(QStringLiteral("badge service ")) || line.startsWith(QStringLiteral("application icon "))
                    ? layout
                    : lines)
                .append(line);
        }
    }
};

// A launch that is to hand its request to the running instance and end: its exit status and standard error.
struct Launch {
    // Stays -1 when the launch could not be run, crashed or took too long. An exit status on Unix
    // is 0 to 255, so no expectation of a real one can match it by accident.
    int status = -1;
    QString errors;
};
// Blocks this thread without turning its event loop. That is fine where the instance that answers
// is another process; a service living in the test itself would get no turn, which is what
// launchServed() is for.
Launch launch(const test::TempDir& dir, const QString& dataHome, const QStringList& arguments,
    const QString& workingFolder = {}, const QString& activationToken = {})
{
    QProcess process;
    // The same dir as the running instance means the same runtime folder, and with it the same
    // socket.
    QProcessEnvironment environment = homeOfItsOwn(dir, dataHome);
    if (!activationToken.isEmpty())
        environment.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), activationToken);
    process.setProcessEnvironment(environment);
    // The folder that relative names after --add are resolved against; without one the child takes
    // the folder of the test run.
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(QStringLiteral(PLENKO_BINARY_DIR "/plenko"), arguments);
    if (!process.waitForFinished(processTimeout) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

// A launch run while this thread's event loop turns, so that a service of the test's own can answer it; standard
// error is a pipe, or a terminal when asked for.
Launch launchServed(const QProcessEnvironment& environment, const QStringList& arguments, bool onTerminal = false)
{
    // The two ends of a pseudo-terminal: the test reads from terminal, and the child writes to
    // terminalSide as its standard error.
    int terminal = -1;
    int terminalSide = -1;
    QProcess process;
    if (onTerminal) {
        // O_NOCTTY keeps the pair from becoming the controlling terminal of the test run, and
        // O_CLOEXEC keeps these descriptors out of the child.
        terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0)
            return {};
        terminalSide = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (terminalSide < 0)
            return {};
        // Runs in the child between fork and exec, after QProcess has laid out its own channels,
        // so it replaces the pipe at standard error. The copy made by dup2 does not carry the
        // close-on-exec flag and lives on in the new program.
        process.setChildProcessModifier([terminalSide] { ::dup2(terminalSide, STDERR_FILENO); });
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PLENKO_BINARY_DIR "/plenko"), arguments);
    // qWaitFor() and not waitForFinished(): the launch may be waiting for an answer over D-Bus
    // from an object of this very thread, which only the event loop can deliver.
    const bool ended = QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, processTimeout);
    Launch result;
    // With a terminal this pipe brings nothing, and errors is filled from the terminal below
    // instead.
    if (ended && process.exitStatus() == QProcess::NormalExit)
        result = {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
    if (onTerminal) {
        char bytes[4096];
        // Read while terminalSide is still open here. On Linux a read fails with EIO once nothing
        // holds the other end, and the child has already ended.
        const ssize_t count = ::read(terminal, bytes, sizeof bytes);
        // A terminal by default turns each newline written to it into a carriage return and a
        // newline. Undone here, so tests compare the same text for pipe and terminal.
        if (count > 0)
            result.errors = QString::fromLocal8Bit(bytes, count).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        ::close(terminalSide);
        ::close(terminal);
    }
    return result;
}

class PlenkoProcessTest : public ::testing::Test {
protected:
    // Only a path; nothing is made here. The application makes the folder itself, or finds the one
    // a test has seeded.
    QString dataHome() const { return dir.filePath(QStringLiteral("data")); }
    QString databasePath() const { return dataHome() + u'/' + container + QStringLiteral("/Plenko.sqlite"); }

    // To be called before the process is started: the application finds the open session at
    // start-up and tells "timer running" without anyone starting a timer.
    void seedRunningSession() const
    {
        test::writeDatabaseWithOpenSession(databasePath(), dir.makeFolder(QStringLiteral("Thesis")));
    }
    // Reads the file directly and not through the application, so it also works after the process
    // has ended. Empty when no session is open.
    std::optional<TimeSession> openSession() const { return test::openSessionIn(databasePath()); }

    test::TempDir dir;
};

TEST_F(PlenkoProcessTest, StartsThroughTheApplicationModelAndQuitsOnSigterm)
{
    PlenkoProcess plenko(dir, dataHome());
    ASSERT_TRUE(plenko.waitFor(QStringLiteral("startup ready"))) << plenko.lines.join(u'\n').toStdString();
    // Read from a second connection while the application still runs, and read-only so that the
    // check itself cannot bring the schema up to date.
    EXPECT_EQ(SQLiteConnection::open(databasePath(), SQLiteConnection::Access::readOnly)
                  ->scalarInt(QStringLiteral("PRAGMA user_version")),
        Schema::latestVersion());
    // Sends SIGTERM on Unix.
    plenko.process.terminate();
    ASSERT_TRUE(plenko.finish());
    EXPECT_EQ(plenko.process.exitCode(), 0);
    // The whole list is compared, so an additional line, such as one about a timer, would fail the
    // test.
    EXPECT_EQ(plenko.lines, (QStringList {QStringLiteral("startup ready"), QStringLiteral("terminating")}));
}

TEST_F(PlenkoProcessTest, AFailedStartShowsItsTextAndStillQuits)
{
    // A file stands where the data home should be, so no container folder can be made below it.
    const QString blocker = dir.writeFile(QStringLiteral("data"), "not a folder");
    PlenkoProcess plenko(dir, blocker);
    const QString failure = QStringLiteral("startup failed: Could not use the App Group container at ") + blocker + u'/'
        + container + u'.';
    ASSERT_TRUE(plenko.waitFor(failure)) << plenko.lines.join(u'\n').toStdString();
    // The failure is shown, not fatal: the process is still there to be ended, and ends with 0 as
    // after a good start.
    plenko.process.terminate();
    ASSERT_TRUE(plenko.finish());
    EXPECT_EQ(plenko.process.exitCode(), 0);
}

TEST_F(PlenkoProcessTest, QuitWithARunningTimerEndsTheSessionBeforeTheProcessExits)
{
    seedRunningSession();
    PlenkoProcess plenko(dir, dataHome());
    ASSERT_TRUE(plenko.waitFor(QStringLiteral("timer running"))) << plenko.lines.join(u'\n').toStdString();
    // Makes sure the session is open before the quit. Without this a database seeded wrongly would
    // let the last check pass for nothing.
    ASSERT_TRUE(openSession());

    plenko.process.terminate();
    ASSERT_TRUE(plenko.finish());
    EXPECT_EQ(plenko.process.exitCode(), 0);
    // The order is the point: "timer idle" ahead of "terminating" means the quit waited for the
    // stop to be done.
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
    // IMMEDIATE takes the write lock at once; a plain BEGIN would hold no lock until its first
    // write and block nobody.
    blocker->execute(QStringLiteral("BEGIN IMMEDIATE"));
    plenko.process.terminate();
    ASSERT_TRUE(plenko.waitFor(QStringLiteral("terminating"))) << plenko.lines.join(u'\n').toStdString();
    EXPECT_FALSE(plenko.lines.contains(QStringLiteral("timer idle"))) << "the quit did not wait for the stop";
    // The lock is let go only after the process has ended. Rolled back any sooner, it could let
    // the stop through and the session would be closed after all.
    ASSERT_TRUE(plenko.finish());
    EXPECT_EQ(plenko.process.exitCode(), 0);
    blocker->execute(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(openSession()) << "the stop never got through; the next start adopts the session";
}

// The folders the running instance's board holds, by name, once it holds count of them.
QStringList cardNamesOnceThereAre(const QString& databasePath, int count)
{
    QStringList names;
    const bool reached = QTest::qWaitFor(
        [&] {
            // The lambda runs again and again until enough rows are there, and each turn reads the
            // table from the start.
            names.clear();
            // The application may not have made its database yet, which counts as not there yet
            // and not as an error.
            if (!QFile::exists(databasePath))
                return false;
            // Opened anew in each turn and closed at its end, so the poll holds nothing on the
            // database while the application writes.
            const auto connection = SQLiteConnection::open(databasePath, SQLiteConnection::Access::readOnly);
            SQLiteStatement rows(*connection, QStringLiteral("SELECT display_name FROM cards ORDER BY sort_order"));
            while (rows.step())
                names.append(rows.requiredText(0));
            // More rows than asked for also end the wait. They are returned as well, so a caller
            // that compares the names sees one too many.
            return names.size() >= count;
        },
        processTimeout);
    // An ASSERT cannot be used in a function that returns a value. After a timeout the names found
    // so far are still returned, and the caller's comparison shows what is missing.
    EXPECT_TRUE(reached) << names.join(u'\n').toStdString();
    return names;
}

TEST_F(PlenkoProcessTest, AddFromAnotherFolderHandsTheFoldersToTheRunningInstance)
{
    PlenkoProcess plenko(dir, dataHome());
    ASSERT_TRUE(plenko.waitFor(QStringLiteral("startup ready"))) << plenko.lines.join(u'\n').toStdString();
    const QString here = dir.makeFolder(QStringLiteral("elsewhere/here"));
    dir.makeFolder(QStringLiteral("elsewhere/here/a"));
    dir.makeFolder(QStringLiteral("elsewhere/b"));
    dir.writeFile(QStringLiteral("elsewhere/here/FILE"), "a file");

    // Run in elsewhere/here, so ./a is elsewhere/here/a and ../b is elsewhere/b. The instance runs
    // in another folder, so the names must be made absolute before they are handed over. FILE is
    // passed over without an error because there are folders beside it.
    const Launch added = launch(dir, dataHome(),
        {QStringLiteral("--add"), QStringLiteral("./a"), QStringLiteral("FILE"), QStringLiteral("../b")}, here);
    EXPECT_EQ(added.status, 0) << added.errors.toStdString();
    EXPECT_EQ(added.errors, QString());
    EXPECT_EQ(cardNamesOnceThereAre(databasePath(), 2), (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
    // The blank at the end belongs to the line: the token would follow it, and this launch has
    // none.
    EXPECT_TRUE(plenko.waitFor(QStringLiteral("activated ")));

    // With no folder left among the items the same file is now a failure, told by the launch that
    // asked and not by the instance.
    const Launch filesOnly = launch(dir, dataHome(), {QStringLiteral("--add"), QStringLiteral("FILE")}, here);
    EXPECT_EQ(filesOnly.status, 1);
    EXPECT_EQ(filesOnly.errors, QStringLiteral("Plenko tracks folders, not files. Select a folder instead.\n"));

    // Names travel as they are.
    dir.makeFolder(QStringLiteral("elsewhere/here/line\nbreak"));
    // A newline is allowed in a Unix file name, so the request cannot be cut into items at line
    // ends.
    EXPECT_EQ(launch(dir, dataHome(), {QStringLiteral("--add"), QStringLiteral("line\nbreak")}, here).status, 0);
    // The third card in board order. value() gives an empty string when there are fewer, where
    // at() would stop the whole test program.
    EXPECT_EQ(cardNamesOnceThereAre(databasePath(), 3).value(2), QStringLiteral("line\nbreak"));

    plenko.process.terminate();
    ASSERT_TRUE(plenko.finish());
    EXPECT_EQ(plenko.process.exitCode(), 0);
}

TEST_F(PlenkoProcessTest, ALaunchWithoutAFolderSaysWhetherItNamedAFileOrNothingReadable)
{
    PlenkoProcess plenko(dir, dataHome());
    ASSERT_TRUE(plenko.waitFor(QStringLiteral("startup ready"))) << plenko.lines.join(u'\n').toStdString();
    const QString here = dir.makeFolder(QStringLiteral("names"));
    dir.writeFile(QStringLiteral("names/FILE"), "a file");
    // A link that points to itself. Its entry is in the folder, but following it fails, so it is
    // neither a file nor a folder.
    ASSERT_TRUE(QFile::link(here + QStringLiteral("/loop"), here + QStringLiteral("/loop")));

    const QString foldersNotFiles = QStringLiteral("Plenko tracks folders, not files. Select a folder instead.\n");
    const QString unreadable = QStringLiteral("Plenko could not read the selection.\n");
    // The last two are too long for the system. A name may have NAME_MAX bytes, so one more is
    // refused; with a PATH_MAX of 4096 the other adds 2049 times "/x", which is 4098 bytes. Both
    // must come back as a plain refusal like a missing name.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("FILE"), foldersNotFiles},
        {QStringLiteral("gone"), unreadable},
        {QStringLiteral("loop"), unreadable},
        {QString(NAME_MAX + 1, u'n'), unreadable},
        {here + QStringLiteral("/x").repeated(PATH_MAX / 2 + 1), unreadable},
    };
    for (const auto& [name, text] : cases) {
        // Cut to 40 characters, since the longest name would fill the log.
        SCOPED_TRACE(name.left(40).toStdString());
        const Launch refused = launch(dir, dataHome(), {QStringLiteral("--add"), name}, here);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.errors, text);
    }
    plenko.process.terminate();
    ASSERT_TRUE(plenko.finish());
}

TEST_F(PlenkoProcessTest, APlainSecondLaunchBringsTheRunningOneToTheFrontAndExitsZero)
{
    PlenkoProcess plenko(dir, dataHome());
    ASSERT_TRUE(plenko.waitFor(QStringLiteral("startup ready"))) << plenko.lines.join(u'\n').toStdString();
    // No arguments and no working folder, only a token, which reaches the running instance through
    // this launch and is told in its "activated" line.
    const Launch second = launch(dir, dataHome(), {}, {}, QStringLiteral("token-42"));
    EXPECT_EQ(second.status, 0) << second.errors.toStdString();
    EXPECT_TRUE(plenko.waitFor(QStringLiteral("activated token-42"))) << plenko.lines.join(u'\n').toStdString();
    EXPECT_EQ(plenko.process.state(), QProcess::Running);
    // The place where launches meet. Checked while the instance runs, so that its absence at the
    // end means something.
    const QString socket = dir.filePath(QStringLiteral("runtime/plenko-notifications/instance.socket"));
    EXPECT_TRUE(QFileInfo::exists(socket));
    plenko.process.terminate();
    ASSERT_TRUE(plenko.finish());
    EXPECT_FALSE(QFileInfo::exists(socket)) << "an instance that ends takes its socket away";
}

TEST_F(PlenkoProcessTest, TwoLaunchesAtOnceLeaveOneInstanceHoldingBothRequests)
{
    const QString first = dir.makeFolder(QStringLiteral("First"));
    const QString second = dir.makeFolder(QStringLiteral("Second"));
    // Started one right after the other without waiting, so either may become the instance.
    // Nothing below may depend on which it is.
    PlenkoProcess one(dir, dataHome(), {QStringLiteral("--add"), first});
    PlenkoProcess other(dir, dataHome(), {QStringLiteral("--add"), second});

    // One hands its folder to the other and ends; the other runs on with both.
    PlenkoProcess* ended = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (PlenkoProcess* launched : {&one, &other}) {
                // Should both have ended, the second one is taken here and the first becomes
                // instance, where the check that it is still running fails.
                if (launched->process.state() == QProcess::NotRunning)
                    ended = launched;
            }
            return ended != nullptr;
        },
        processTimeout));
    PlenkoProcess& instance = ended == &one ? other : one;
    ASSERT_TRUE(ended->finish());
    EXPECT_EQ(ended->process.exitCode(), 0);
    EXPECT_TRUE(ended->lines.isEmpty()) << "it never started up";
    // Only the number is checked, because the order of the two cards depends on which launch came
    // first.
    EXPECT_EQ(cardNamesOnceThereAre(databasePath(), 2).size(), 2);
    EXPECT_EQ(instance.process.state(), QProcess::Running);
    instance.process.terminate();
    ASSERT_TRUE(instance.finish());
    EXPECT_EQ(instance.process.exitCode(), 0);
}

TEST_F(PlenkoProcessTest, HelpAndVersionArePrintedAndAnUnknownOptionIsRefused)
{
    // One QProcess for three runs in a row. Reading a channel empties it, so what each check sees
    // comes from the run just before it.
    QProcess process;
    process.setProcessEnvironment(homeOfItsOwn(dir, dataHome()));
    const auto run = [&](const QStringList& arguments) {
        process.start(QStringLiteral(PLENKO_BINARY_DIR "/plenko"), arguments);
        EXPECT_TRUE(process.waitForFinished(processTimeout));
        return process.exitCode();
    };

    EXPECT_EQ(run({QStringLiteral("--help")}), 0);
    const QString usage = QString::fromLocal8Bit(process.readAllStandardOutput());
    // Standard output and status 0, since help was asked for; the refusal further down goes to
    // standard error.
    EXPECT_TRUE(usage.startsWith(QStringLiteral("Usage: plenko [--add FOLDER…]\n"))) << usage.toStdString();
    for (const char* option : {"--add FOLDER…", "--help", "--version"})
        EXPECT_TRUE(usage.contains(QString::fromUtf8(option))) << option;
    EXPECT_TRUE(process.readAllStandardError().isEmpty());

    EXPECT_EQ(run({QStringLiteral("--version")}), 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^plenko \\d+\\.\\d+\\.\\d+\n$"))
                    .match(QString::fromLocal8Bit(process.readAllStandardOutput()))
                    .hasMatch());

    // 2 is for a command line that makes no sense, apart from the 1 of a request that was
    // understood and refused.
    EXPECT_EQ(run({QStringLiteral("--bogus")}), 2);
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    EXPECT_EQ(QString::fromLocal8Bit(process.readAllStandardError()),
        QStringLiteral("plenko: unknown option --bogus (see plenko --help)\n"));

    // None of them started an instance or reached one.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("runtime/plenko-notifications/instance.socket"))));
    EXPECT_FALSE(QFileInfo::exists(databasePath()));
}

TEST_F(PlenkoProcessTest, WhereStandardErrorIsNoTerminalAFailureIsADesktopNotificationAsWell)
{
    // A bus started for this test alone, so a real notification service on the machine neither
    // sees these messages nor competes for the name.
    test::PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon to stand in for the session bus";
    QDBusConnection service = bus.connect(QStringLiteral("plenko-test-notifications"));
    test::FakeNotifications notifications;
    // The object is registered before the name is claimed; the other way round a caller could find
    // the name and no object behind it.
    ASSERT_TRUE(
        service.registerObject(test::FakeNotifications::path(), &notifications, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
    const QProcessEnvironment environment = homeOfItsOwn(dir, dataHome(), bus.address);
    const QString file = dir.writeFile(QStringLiteral("notes.txt"), "notes");

    // The first launch becomes the instance, and its own request fails once it has started up.
    PlenkoProcess plenko(environment, {QStringLiteral("--add"), file}, QProcess::SeparateChannels);
    ASSERT_TRUE(plenko.waitFor(QStringLiteral("startup ready"))) << plenko.lines.join(u'\n').toStdString();
    // The fake lives in this thread and is called through its event loop, so the wait is also what
    // lets the notification in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifications.shown.size() == 1; }, processTimeout));
    EXPECT_EQ(notifications.shown.first().applicationName, QStringLiteral("Plenko"));
    EXPECT_EQ(notifications.shown.first().summary, QStringLiteral("Add to Plenko Board"));
    EXPECT_EQ(
        notifications.shown.first().body, QStringLiteral("Plenko tracks folders, not files. Select a folder instead."));

    // A launch that hands over and is refused shows its reason before it ends.
    const Launch refused = launchServed(environment, {QStringLiteral("--add"), file + QStringLiteral("-gone")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errors, QStringLiteral("Plenko could not read the selection.\n"));
    // No wait is needed: the launch has ended by now, and it must have shown its notification
    // before that. ASSERT, because last() needs an entry.
    ASSERT_EQ(notifications.shown.size(), 2);
    EXPECT_EQ(notifications.shown.last().body, QStringLiteral("Plenko could not read the selection."));

    // On a terminal, the terminal is where the user reads it.
    const Launch onTerminal = launchServed(environment, {QStringLiteral("--add"), file}, true);
    EXPECT_EQ(onTerminal.status, 1);
    EXPECT_EQ(onTerminal.errors, QStringLiteral("Plenko tracks folders, not files. Select a folder instead.\n"));
    // Still the two from before, so the launch on the terminal has sent none.
    EXPECT_EQ(notifications.shown.size(), 2);

    plenko.process.terminate();
    ASSERT_TRUE(plenko.finish());
    EXPECT_EQ(plenko.process.exitCode(), 0);
}

} // namespace
} // namespace plenko
