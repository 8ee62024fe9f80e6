/*
 * Drives a FileNotificationCenter over real folders and files: a post must call the handlers
 * registered for its name on the main thread, and unfit names, folders and files must be refused.
 * The fixture puts its center on a temporary subfolder that does not exist yet, and calls to a
 * Listener last as long as the registration that observe() hands back. Handlers are called while
 * the event loop runs, so a test posts, then waits in QTest::qWaitFor for a count to rise. Counts
 * are compared with one taken earlier, since the tests do not rely on exactly one call per post.
 */
#include "platform/FileNotificationCenter.h"

#include "platform/FileDescriptor.h"

#include "support/FakeAppGroupPlatform.h"
#include "support/PostingChild.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <thread>

#include <fcntl.h>

#include <sys/stat.h>
#include <unistd.h>

namespace plenko {
namespace {

// An upper bound, not a delay: qWaitFor returns as soon as its condition holds, so a passing run
// seldom takes this long.
constexpr int deliveryTimeout = 10000; // milliseconds
// Also the name of the file that a post makes: tests look for it directly under the center's
// folder.
const QString changeName = QStringLiteral("K4T7Q2WZ8N.group.io.fennimark.Plenko.databaseDidChange");

// Counts the calls of its handler and whether each came on the main thread.
struct Listener {
    // A plain int will do, because the handler is expected on the thread that also reads the
    // count.
    int calls = 0;
    // Stays false once one call came on another thread. It is true before the first call too, so
    // it says something only next to a check that calls is above zero.
    bool allOnMainThread = true;

    // The handler keeps a pointer to this Listener, which must therefore outlive the registration.
    // Tests declare the Listener first, so it is destroyed last.
    NotificationCenter::Handler handler()
    {
        return [this] {
            ++calls;
            allOnMainThread = allOnMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        };
    }
};

class FileNotificationCenterTest : public ::testing::Test {
protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The caller
    // must hold on to the result, since dropping it ends the observation at once. The explicit
    // move is needed: a member of a local is not moved by a plain return, and a unique_ptr cannot
    // be copied.
    std::unique_ptr<NotificationCenter::Registration> observe(const QString& name, Listener& listener)
    {
        auto result = center.registerObserver(name, listener.handler());
        EXPECT_EQ(result.status, NotificationCenter::statusOk);
        EXPECT_TRUE(result.registration);
        return std::move(result.registration);
    }

    // Declaration order matters for these three: directory is computed from temp, and center from
    // directory. Destruction runs the other way, so the center is gone before the temporary folder
    // it works in.
    test::TempDir temp;
    QString directory = temp.filePath(QStringLiteral("notifications"));
    FileNotificationCenter center {directory};
};

TEST_F(FileNotificationCenterTest, MakesPrivateDirectoryOnFirstPost)
{
    // Constructing the center must leave the disk alone; the folder comes with the first use.
    EXPECT_FALSE(QFileInfo::exists(directory));
    ASSERT_EQ(center.post(changeName), NotificationCenter::statusOk);
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(directory).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask 07777 takes in the set-user, set-group and sticky bits as well, so a mode of 01700
    // would fail here where a mask of 0777 would let it pass.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_TRUE(QFileInfo(directory + u'/' + changeName).isFile());
}

TEST_F(FileNotificationCenterTest, PostReachesObserversOfThatNameOnMainThread)
{
    Listener change;
    Listener other;
    const auto changeRegistration = observe(changeName, change);
    const auto otherRegistration = observe(QStringLiteral("other"), other);

    ASSERT_EQ(center.post(changeName), NotificationCenter::statusOk);
    EXPECT_TRUE(QTest::qWaitFor([&] { return change.calls > 0; }, deliveryTimeout));
    // Gives a call meant for the wrong observer one more chance to come in before its count is
    // expected to be zero.
    QCoreApplication::processEvents();
    EXPECT_EQ(other.calls, 0);
    EXPECT_TRUE(change.allOnMainThread);

    // The database posts from its own thread.
    const int before = change.calls;
    int status = -1;
    // The join ends the poster before status is read, so the two threads never touch it at the
    // same time. The handler must still run on the main thread, not on the one that posted.
    std::thread poster([&] { status = center.post(changeName); });
    poster.join();
    EXPECT_EQ(status, NotificationCenter::statusOk);
    EXPECT_TRUE(QTest::qWaitFor([&] { return change.calls > before; }, deliveryTimeout));
    EXPECT_TRUE(change.allOnMainThread);
}

// Five posts in a row may be merged into fewer calls, so at least one is demanded rather than
// five. What must not happen is that merging swallows a later post: the sixth has to raise the
// count again.
TEST_F(FileNotificationCenterTest, BurstIsFollowedByDeliveryAfterItsLastPost)
{
    Listener listener;
    const auto registration = observe(changeName, listener);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(center.post(changeName), NotificationCenter::statusOk);
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener.calls > 0; }, deliveryTimeout));
    // Lets calls that are already queued come in before the count is taken, so that they are not
    // mistaken for the answer to the next post.
    QCoreApplication::processEvents();

    const int afterBurst = listener.calls;
    ASSERT_EQ(center.post(changeName), NotificationCenter::statusOk);
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener.calls > afterBurst; }, deliveryTimeout));
}

TEST_F(FileNotificationCenterTest, ReleasedRegistrationHearsNothingMoreEvenWhatHadArrived)
{
    Listener released;
    Listener witness;
    auto releasedRegistration = observe(changeName, released);
    const auto witnessRegistration = observe(changeName, witness);

    // The post has reached both registrations when it returns; only then is the first one ended.
    ASSERT_EQ(center.post(changeName), NotificationCenter::statusOk);
    // No event loop has run since the post, so the handler has not been called yet. Ending the
    // registration here must also cancel what was already on its way to it.
    releasedRegistration.reset();
    // The witness observes the same name, so its call shows that the post was delivered while the
    // released observer stayed silent.
    EXPECT_TRUE(QTest::qWaitFor([&] { return witness.calls > 0; }, deliveryTimeout));

    const int heard = witness.calls;
    ASSERT_EQ(center.post(changeName), NotificationCenter::statusOk);
    EXPECT_TRUE(QTest::qWaitFor([&] { return witness.calls > heard; }, deliveryTimeout));
    QCoreApplication::processEvents();
    EXPECT_EQ(released.calls, 0);
}

TEST_F(FileNotificationCenterTest, HandlerMayEndItsOwnRegistration)
{
    int calls = 0;
    std::unique_ptr<NotificationCenter::Registration> registration;
    // The registration is handed over only after registerObserver returns, so the handler captures
    // the variable by reference and finds it filled once the event loop runs. It then destroys its
    // own registration from inside the call, which the center has to survive.
    auto result = center.registerObserver(changeName, [&] {
        registration.reset();
        ++calls; // reaches its capture after the registration, and the handler with it, went
    });
    ASSERT_EQ(result.status, NotificationCenter::statusOk);
    registration = std::move(result.registration);
    Listener witness;
    const auto witnessRegistration = observe(changeName, witness);

    ASSERT_EQ(center.post(changeName), NotificationCenter::statusOk);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls > 0 && witness.calls > 0; }, deliveryTimeout));
    EXPECT_FALSE(registration);

    const int heard = witness.calls;
    ASSERT_EQ(center.post(changeName), NotificationCenter::statusOk);
    EXPECT_TRUE(QTest::qWaitFor([&] { return witness.calls > heard; }, deliveryTimeout));
    QCoreApplication::processEvents();
    // The witness heard the second post, so a count still at one means that the handler's
    // registration really ended during its first call.
    EXPECT_EQ(calls, 1);
}

TEST_F(FileNotificationCenterTest, ObserverKeepsHearingAfterDirectoryWasRemoved)
{
    Listener listener;
    const auto registration = observe(changeName, listener);
    // Takes the folder away from under a live observer. The next post has to make it anew, and the
    // observer must hear that post as well as a later one in the new folder.
    ASSERT_TRUE(QDir(directory).removeRecursively());

    ASSERT_EQ(center.post(changeName), NotificationCenter::statusOk);
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener.calls > 0; }, deliveryTimeout));
    QCoreApplication::processEvents();

    const int heard = listener.calls;
    ASSERT_EQ(center.post(changeName), NotificationCenter::statusOk);
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener.calls > heard; }, deliveryTimeout));
}

TEST_F(FileNotificationCenterTest, RefusesNamesThatAreNotOneSafeFileName)
{
    // Covers the null name, the two dot names, separators, a control character, and a length of
    // 256, one past the 255 bytes that common Linux file systems allow for a file name.
    const QString names[] = {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
        QStringLiteral("../escape"), QStringLiteral("/absolute"), QStringLiteral("line\nbreak"), QString(256, u'x')};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(center.post(name), NotificationCenter::statusInvalidName);
        auto result = center.registerObserver(name, [] {});
        EXPECT_EQ(result.status, NotificationCenter::statusInvalidName);
        EXPECT_FALSE(result.registration);
    }
    // The center's folder would lie in temp, so an empty temp shows that refused names did not
    // even cause it to be made. "../escape" would have landed here too, as temp/escape. The Hidden
    // and System filters make dot files, broken links and pipes count.
    EXPECT_TRUE(QDir(temp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    // This one would lie outside temp, so it needs a look of its own.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/absolute")));
}

TEST_F(FileNotificationCenterTest, RefusesDirectoryOthersCouldReach)
{
    const QString target = temp.makeFolder(QStringLiteral("target"));
    // With mode 0700 the target itself would be acceptable, which leaves the symbolic link as the
    // only ground for refusal.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString link = temp.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(target, link));
    const QString open = temp.makeFolder(QStringLiteral("open"));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
    const QString file = temp.writeFile(QStringLiteral("file"));
    const QString foreign = temp.makeFolder(QStringLiteral("foreign"));
    ASSERT_EQ(::chmod(QFile::encodeName(foreign).constData(), 0700), 0);
    // Giving a folder to another user takes privileges that an ordinary test run lacks. When chown
    // fails, the folder still belongs to this user and would be accepted, so its case is left out.
    const bool canChown = ::chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0;

    // Each with the reason the center gives for it.
    std::vector<std::pair<QString, QString>> refused {
        {link, QStringLiteral("it is a symbolic link")},
        {open, QStringLiteral("other users may enter it (mode 0755)")},
        {file, QStringLiteral("it is not a folder")},
        {file + QStringLiteral("/inside"), QStringLiteral("it could not be made (Not a directory)")},
    };
    if (canChown)
        refused.emplace_back(
            foreign, QStringLiteral("it belongs to user 65534, not to this user (%1)").arg(::geteuid()));
    for (const auto& [path, reason] : refused) {
        SCOPED_TRACE(path.toStdString());
        // A center can be constructed on an unfit folder; the refusal shows in the status of post
        // and registerObserver, and problem() tells why.
        FileNotificationCenter refusing(path);
        EXPECT_EQ(refusing.post(changeName), NotificationCenter::statusFailed);
        auto result = refusing.registerObserver(changeName, [] {});
        EXPECT_EQ(result.status, NotificationCenter::statusFailed);
        EXPECT_FALSE(result.registration);
        EXPECT_EQ(refusing.problem(),
            QStringLiteral("The notification folder ") + path + QStringLiteral(" is refused: ") + reason + u'.');
    }
    // A post that followed the link would have left its file in the target.
    EXPECT_FALSE(QFileInfo::exists(target + u'/' + changeName));
    // Nothing in this test has posted or observed through the fixture's center, so it is problem()
    // itself that makes the folder checked on the next line.
    EXPECT_EQ(center.problem(), std::nullopt);
    EXPECT_TRUE(QFileInfo(directory).isDir()) << "made as a post would make it";
}

// Gives a marker instead of empty bytes when the file cannot be opened, so that a failed read is
// not taken for an empty file.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Posting used to truncate the name's file, and with it the target of a hard link put in its place.
TEST_F(FileNotificationCenterTest, PostingWritesNothingAndRefusesAnythingButAFileOfItsOwn)
{
    Listener listener;
    const auto registration = observe(changeName, listener);
    ASSERT_EQ(center.post(changeName), NotificationCenter::statusOk);
    const QString file = directory + u'/' + changeName;
    ASSERT_TRUE(QFile::remove(file));
    // An ordinary file put in place by hand is accepted for posting, but its bytes must come
    // through unchanged.
    temp.writeFile(QStringLiteral("notifications/") + changeName, "left by hand");
    ASSERT_EQ(center.post(changeName), NotificationCenter::statusOk);
    EXPECT_EQ(contents(file), "left by hand");
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener.calls > 0; }, deliveryTimeout));

    const QString precious = temp.writeFile(QStringLiteral("precious.txt"), "keep me");
    const QByteArray native = QFile::encodeName(file);
    const struct {
        const char* what;
        std::function<bool()> place;
    } refused[] = {
        {"a hard link to a file elsewhere",
            [&] { return ::link(QFile::encodeName(precious).constData(), native.constData()) == 0; }},
        {"a symbolic link", [&] { return QFile::link(precious, file); }},
        {"a named pipe", [&] { return ::mkfifo(native.constData(), 0600) == 0; }},
        {"a folder", [&] { return ::mkdir(native.constData(), 0700) == 0; }},
    };
    // Order matters: unlink clears away a file, a link or a pipe but not a folder, so the folder
    // has to stay the last case.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::unlink(native.constData()), 0); // what the case before left there
        ASSERT_TRUE(c.place());
        EXPECT_EQ(center.post(changeName), NotificationCenter::statusFailed);
        // Two of the cases lead to this file under the posted name, so a write through either link
        // would show here.
        EXPECT_EQ(contents(precious), "keep me");
    }
}

// The name's file may be swapped for another between the post's look at it and its opening: the post
// then refuses, and writes nothing through what it opened.
TEST_F(FileNotificationCenterTest, APostNeverWritesThroughAFileSwappedInAfterItsLook)
{
    const QString file = directory + u'/' + changeName;
    const QByteArray native = QFile::encodeName(file);
    const QString precious = temp.writeFile(QStringLiteral("precious.txt"), "keep me");
    // Declared outside the loop so that the pipe's reading end stays open until the check after
    // it.
    FileDescriptor reader;
    const struct {
        const char* what;
        std::function<bool()> swap;
    } swaps[] = {
        {"another file of its own",
            [&] {
                // An ordinary file with an acceptable place and owner: only its not being the file
                // that was looked at can give it away.
                const QString other = temp.writeFile(QStringLiteral("notifications/other"), "another file");
                return ::rename(QFile::encodeName(other).constData(), native.constData()) == 0;
            }},
        {"a hard link to a file elsewhere",
            [&] { return ::link(QFile::encodeName(precious).constData(), native.constData()) == 0; }},
        {"a symbolic link", [&] { return QFile::link(precious, file); }},
        {"a named pipe that is being read",
            [&] {
                if (::mkfifo(native.constData(), 0600) != 0)
                    return false;
                // O_NONBLOCK lets the reading end open although nobody writes yet. With a reader
                // present, opening the pipe for writing can succeed, so the refusal has to come
                // from the center and not from a failed open.
                reader = FileDescriptor(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
                return reader.isValid();
            }},
    };
    for (const auto& c : swaps) {
        SCOPED_TRACE(c.what);
        // A file that a post made, so that the look finds what it wants.
        QFile::remove(file);
        ASSERT_EQ(center.post(changeName), NotificationCenter::statusOk);
        int swapped = 0;
        // Runs inside post, between its look at the file and its opening. The counter shows that
        // the swap took place exactly once, so the refusal is not due to something earlier.
        center.setBeforeOpening([&] {
            EXPECT_EQ(::unlink(native.constData()), 0);
            EXPECT_TRUE(c.swap());
            ++swapped;
        });
        EXPECT_EQ(center.post(changeName), NotificationCenter::statusFailed);
        // Must be cleared before the next round, whose first post has to succeed undisturbed. The
        // hook also refers to variables of this round, which end with it.
        center.setBeforeOpening({});
        EXPECT_EQ(swapped, 1);
        EXPECT_EQ(contents(precious), "keep me");
    }
    char byte = 0;
    // A non-blocking read gives 0 when no writer holds the pipe and -1 when one does but sent
    // nothing; only a byte that was really written gives 1.
    EXPECT_LE(::read(reader.get(), &byte, 1), 0) << "nothing came through the pipe";
}

TEST(FileNotificationCenterDirectory, UsesRuntimeDirectoryOnlyWhenItIsUsable)
{
    test::TempDir temp;
    const QString runtime = temp.makeFolder(QStringLiteral("runtime"));
    const QString foreign = temp.makeFolder(QStringLiteral("foreign"));
    const bool canChown = ::chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0;
    const QString fallback = QStringLiteral("/tmp/plenko-notifications-%1").arg(::geteuid());

    struct Case {
        // Tells a variable that is not set (nullopt) from one that is set but empty; both lead to
        // the fallback.
        std::optional<QString> runtime;
        QString expected;
    };
    std::vector<Case> cases {
        {runtime, runtime + QStringLiteral("/plenko-notifications")},
        {runtime + u'/', runtime + QStringLiteral("/plenko-notifications")},
        {std::nullopt, fallback},
        {QString(), fallback},
        {QStringLiteral("relative/run"), fallback},
        {temp.filePath(QStringLiteral("missing")), fallback},
        {temp.writeFile(QStringLiteral("file")), fallback},
    };
    // Without a successful chown this folder is the user's own, and expecting the fallback would
    // be wrong.
    if (canChown)
        cases.push_back({foreign, fallback});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runtime.value_or(QStringLiteral("(unset)")).toStdString());
        test::FakeEnvironment environment;
        if (c.runtime)
            environment.values.insert(QStringLiteral("XDG_RUNTIME_DIR"), *c.runtime);
        EXPECT_EQ(FileNotificationCenter::directoryFor(environment), c.expected);
    }
}

// The second process of the next test; does nothing when run on its own.
TEST(FileNotificationCenterChild, PostsWhenAsked)
{
    test::PostingChild::postIfChild();
}

TEST_F(FileNotificationCenterTest, PostOfAnotherProcessReachesObserverOnMainThread)
{
    Listener listener;
    const auto registration = observe(changeName, listener);

    test::PostingChild poster;
    // The child is told which test to run by this string, so renaming that test means changing it
    // here too. Both processes work on the same directory, which is how the post gets across.
    poster.start(QStringLiteral("FileNotificationCenterChild.PostsWhenAsked"), directory, changeName);
    QProcess& child = poster.process;
    ASSERT_TRUE(child.waitForStarted(deliveryTimeout));

    // Waiting for the exit as well keeps the event loop running until QProcess has noticed it; the
    // exit code means nothing before that.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return listener.calls > 0 && child.state() == QProcess::NotRunning; }, deliveryTimeout));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_GT(listener.calls, 0);
    EXPECT_TRUE(listener.allOnMainThread);
    // Reached when the child outlasts the timeout: it is ended here so that it does not linger
    // after the test.
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
    }
}

} // namespace
} // namespace plenko
