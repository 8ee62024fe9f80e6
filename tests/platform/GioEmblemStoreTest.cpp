/*
 * Checks that a badge host writes emblems into GIO's file metadata and takes them back, and that
 * store and host do nothing when no metadata service answers. Tests with a bus start this same
 * executable again through runChild, passing the mode in an environment variable and a filter that
 * selects one child test. The child test turns the mode into a call of badgesFoldersThroughGio or
 * doesNothingWithoutMetadata, and its exit code carries the result back to the parent. The test
 * without a bus address calls doesNothingWithoutMetadata in the parent process itself.
 */
#include "platform/GioEmblemStore.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace plenko {
namespace {

// GIO keeps one file system layer and one session bus connection per process, so the tests with a bus
// run in a child process of their own, under a private session bus started for it.
constexpr auto childVariable = "PLENKO_GIO_EMBLEM_CHILD";
// Must match the suite and name of the child test below. With a filter that matches nothing,
// GoogleTest by default runs no test and exits with 0, which runChild would take for success.
const QString childFilter = QStringLiteral("--gtest_filter=GioEmblemStoreChild.RunsWhenAsked");

const QString important = QStringLiteral("emblem-important");

// Probes fixed install locations because a helper of this kind is not on PATH. An empty result
// makes the test that needs the daemon skip.
QString metadataDaemon()
{
    for (const char* path : {"/usr/libexec/gvfsd-metadata", "/usr/lib/gvfs/gvfsd-metadata"}) {
        if (QFileInfo(QString::fromLatin1(path)).isExecutable())
            return QString::fromLatin1(path);
    }
    return {};
}

// The emblems as another GIO client (the gio tool) sees them, as a file manager would.
QStringList shownEmblems(const QString& path)
{
    QProcess gio;
    gio.start(QStringLiteral("gio"),
        {QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("metadata::emblems"), path});
    EXPECT_TRUE(gio.waitForFinished(30000));
    EXPECT_EQ(gio.exitCode(), 0) << gio.readAllStandardError().toStdString();
    const QString prefix = QStringLiteral("metadata::emblems: [");
    for (const QString& line : QString::fromUtf8(gio.readAllStandardOutput()).split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(prefix) && trimmed.endsWith(u']'))
            return trimmed.mid(prefix.size(), trimmed.size() - prefix.size() - 1).split(QStringLiteral(", "));
    }
    // Output without an emblems line counts as a file without emblems; a failing gio has already
    // been recorded by the checks above.
    return {};
}

// The image and label stay empty because the tests look at the identifier alone, which comes back
// as the end of the emblem name, such as "emblem-plenko-waiting".
void registerBadges(FinderSyncController& controller)
{
    for (const char* identifier : {"not_started", "in_progress", "waiting", "complete"})
        controller.setBadgeImage(BadgeImage {}, QString(), QString::fromLatin1(identifier));
}

void badgesFoldersThroughGio()
{
    GioEmblemStore store;
    ASSERT_TRUE(store.isAvailable());
    test::TempDir temp;
    const QString work = temp.makeFolder(QStringLiteral("Work"));
    const QString alpha = temp.makeFolder(QStringLiteral("Work/Alpha"));
    const QString beta = temp.makeFolder(QStringLiteral("Work/Beta"));
    // An emblem that does not come from the host, set first so that the later checks can tell
    // whether the host leaves foreign emblems alone.
    ASSERT_TRUE(store.setEmblems(alpha, {important}));
    ASSERT_EQ(shownEmblems(alpha), QStringList({important}));

    {
        GioEmblemBadgeHost host;
        registerBadges(host);
        host.setDirectoryURLs({QUrl::fromLocalFile(work + u'/')});
        host.setBadgeIdentifier(QStringLiteral("in_progress"), QUrl::fromLocalFile(alpha + u'/'));
        host.setBadgeIdentifier(QStringLiteral("complete"), QUrl::fromLocalFile(beta + u'/'));
        // The badge is added behind the emblem that was already there, and the order counts in
        // this comparison.
        EXPECT_EQ(shownEmblems(alpha), QStringList({important, QStringLiteral("emblem-plenko-in_progress")}));
        EXPECT_EQ(shownEmblems(beta), QStringList({QStringLiteral("emblem-plenko-complete")}));

        // Giving up the directories takes back the host's emblems while it still lives; the
        // foreign one on alpha stays.
        host.setDirectoryURLs({});
        EXPECT_EQ(shownEmblems(alpha), QStringList({important}));
        EXPECT_EQ(shownEmblems(beta), QStringList());

        // Sets a badge once more so that the end of this scope has something to clear: the check
        // on beta after the block shows that destroying the host removes it.
        host.setDirectoryURLs({QUrl::fromLocalFile(work + u'/')});
        host.setBadgeIdentifier(QStringLiteral("waiting"), QUrl::fromLocalFile(beta + u'/'));
        EXPECT_EQ(shownEmblems(beta), QStringList({QStringLiteral("emblem-plenko-waiting")}));
    }
    EXPECT_EQ(shownEmblems(alpha), QStringList({important}));
    EXPECT_EQ(shownEmblems(beta), QStringList());
}

void doesNothingWithoutMetadata()
{
    GioEmblemStore store;
    EXPECT_FALSE(store.isAvailable());
    test::TempDir temp;
    const QString alpha = temp.makeFolder(QStringLiteral("Alpha"));
    // A failed read gives nullopt, which differs from the empty list of a folder without emblems.
    EXPECT_EQ(store.emblems(alpha), std::nullopt);
    EXPECT_FALSE(store.setEmblems(alpha, {important}));

    // No result is checked from here on; the calls have to return without a crash or a hang, and
    // on the silent bus runChild's time limit catches the latter.
    GioEmblemBadgeHost host;
    registerBadges(host);
    host.setDirectoryURLs({QUrl::fromLocalFile(temp.path())});
    host.setBadgeIdentifier(QStringLiteral("complete"), QUrl::fromLocalFile(alpha));
}

// The child process of the tests below; does nothing when run on its own.
TEST(GioEmblemStoreChild, RunsWhenAsked)
{
    const QByteArray mode = qgetenv(childVariable);
    if (mode == "available")
        badgesFoldersThroughGio();
    else if (mode == "unavailable")
        doesNothingWithoutMetadata();
}

// Runs the child test in the given mode behind command (a program and its arguments, or nothing to run
// it directly); every check there must pass.
void runChild(
    const char* mode, QStringList command, QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
{
    environment.insert(QString::fromLatin1(childVariable), QString::fromLatin1(mode));
    // With {dbus-run-session, "--"} this gives "dbus-run-session -- <this test>
    // --gtest_filter=...". With an empty command the test program itself comes first and is
    // started directly.
    command << QCoreApplication::applicationFilePath() << childFilter;
    QProcess child;
    child.setProcessEnvironment(environment);
    // Lets the child's failure messages appear in the parent's output, since the exit code alone
    // does not say which check failed.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // start() takes the arguments by const reference, so it sees the list after takeFirst() has
    // removed the program from it.
    child.start(command.takeFirst(), command);
    ASSERT_TRUE(child.waitForStarted());
    // A generous bound only against a hung child; the checks do not depend on it.
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        FAIL() << "the child process did not finish";
    }
    // A crash shows here, as an exit code has a meaning only after a normal exit. dbus-run-session
    // passes on the exit code of the program it ran.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
}

class GioEmblemStoreTest : public ::testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running, so the bodies can rely on runSession
    // being a path.
    void SetUp() override
    {
        runSession = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        if (runSession.isEmpty())
            GTEST_SKIP() << "dbus-run-session is not installed";
    }

    QString runSession;
};

TEST_F(GioEmblemStoreTest, ShowsAndClearsEmblemsOnAPrivateSessionBus)
{
    if (metadataDaemon().isEmpty() || QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
        GTEST_SKIP() << "gvfsd-metadata or gio is not installed";
    runChild("available", {runSession, QStringLiteral("--")});
}

TEST_F(GioEmblemStoreTest, DoesNothingOnABusWithoutTheMetadataService)
{
    // A session bus that can start no service at all.
    test::TempDir temp;
    // The configuration names no service directory, so the bus knows no service it could start.
    // The policy allows everything, so the missing metadata comes from the missing service and not
    // from a refused message.
    const QString config = temp.writeFile(QStringLiteral("session.conf"),
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <type>session</type>\n"
        "  <listen>unix:tmpdir=/tmp</listen>\n"
        "  <auth>EXTERNAL</auth>\n"
        "  <policy context=\"default\">\n"
        "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
        "    <allow eavesdrop=\"true\"/>\n"
        "    <allow own=\"*\"/>\n"
        "  </policy>\n"
        "</busconfig>\n");
    runChild("unavailable", {runSession, QStringLiteral("--config-file=") + config, QStringLiteral("--")});
}

// A socket that takes connections into its backlog and never says a word.
class SilentSocket {
public:
    // Leaves listening false on failure, which the test has to check. A path that fills sun_path
    // is refused too, because the zeroed address must keep a final NUL byte.
    explicit SilentSocket(const QString& path)
        : descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (descriptor < 0 || size_t(name.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, name.constData(), name.size());
        // The kernel completes a connection once it is in the backlog, without an accept(). A
        // client therefore connects successfully and then waits for an answer that does not come.
        listening = ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::listen(descriptor, 8) == 0;
    }
    ~SilentSocket()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    // A copy would close the same descriptor a second time.
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;

    bool listening = false;

private:
    int descriptor;
};

// The socket lives until runChild has returned, so the child meets a bus that accepts the
// connection and stays silent. Passing means that the store gave up by itself before the child was
// killed.
TEST(GioEmblemStore, GivesUpOnABusThatNeverAnswers)
{
    test::TempDir temp;
    const QString path = temp.filePath(QStringLiteral("bus"));
    const SilentSocket silent(path);
    ASSERT_TRUE(silent.listening);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + path);
    runChild("unavailable", {}, environment);
}

TEST(GioEmblemStore, DoesNothingWithoutASessionBus)
{
    // The runtime folder of the tests holds no bus socket, so only the variable could name a bus.
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Runs in this process, so the variable is removed for the length of the call and an address
    // that was set is put back for later tests.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    doesNothingWithoutMetadata();
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

} // namespace
} // namespace plenko
