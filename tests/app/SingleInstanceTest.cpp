/*
 * Tests how a launch of plenko is read from its command line and how it then finds its part: to
 * become the one running instance, or to hand its request to that instance and end with a status.
 * The first tests take Launch and absoluteItem() alone. The later ones go through handOver(),
 * where no value means that this launch is the instance and goes on to serve(), and a number is
 * the exit status. The instance serves on the test's own thread while other launches run on
 * threads made with std::async, so the test has to keep turning its event loop for them to be
 * answered.
 */
#include "app/SingleInstance.h"

#include "app/AppModel.h"
#include "desktop/DesktopApplication.h"
#include "finder/QuickActionProvider.h"
#include "platform/JsonPreferenceSuite.h"
#include "support/DatabaseFixture.h"
#include "support/FakeAppGroupPlatform.h"
#include "support/FakeDesktop.h"
#include "support/FakeNotificationCenter.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QtCore/qtestsupport_core.h>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace plenko {
namespace {

using namespace std::chrono_literals;
using Launch = SingleInstance::Launch;

constexpr int patience = 20000; // milliseconds; a bound against a hang only

// The name as the bytes the file system knows, the form in which requests carry their items.
QByteArray bytes(const QString& path)
{
    return QFile::encodeName(path);
}

// Builds the command line as main() gets it. The program's name is put in front, so the argument
// counts in the tests include it.
Launch launchOf(std::vector<const char*> arguments, const QByteArray& workingDirectory,
    const QHash<QString, QString>& environment = {})
{
    test::FakeEnvironment fake;
    fake.values = environment;
    arguments.insert(arguments.begin(), "plenko");
    return Launch::fromCommandLine(int(arguments.size()), arguments.data(), workingDirectory, fake);
}

TEST(SingleInstanceLaunch, ReadsTheItemsAfterAddAndKeepsThemFromQt)
{
    const QByteArray cwd = "/home/ada/work";
    const Launch plain = launchOf({}, cwd);
    EXPECT_FALSE(plain.adding);
    EXPECT_TRUE(plain.request.items.isEmpty());
    EXPECT_EQ(plain.qtArgumentCount, 1);

    const Launch qtOnly = launchOf({"-platform", "offscreen"}, cwd);
    EXPECT_FALSE(qtOnly.adding);
    EXPECT_EQ(qtOnly.qtArgumentCount, 3);

    // The first --add ends Qt's part: plenko, -style and fusion make the count of 3. What follows
    // is a list of items whatever it looks like, so -platform and the second --add become names
    // below the working folder, while the absolute path and the URL stay as they are.
    const Launch adding = launchOf({"-style", "fusion", "--add", "-platform", "/srv/b", "file:///srv/c", "--add"}, cwd);
    EXPECT_TRUE(adding.adding);
    EXPECT_EQ(adding.qtArgumentCount, 3);
    EXPECT_EQ(adding.request.items,
        (QList<QByteArray> {"/home/ada/work/-platform", "/srv/b", "file:///srv/c", "/home/ada/work/--add"}));

    // An --add with nothing after it is still an --add, apart from a plain launch, though both
    // have no items.
    const Launch nothingToAdd = launchOf({"--add"}, cwd);
    EXPECT_TRUE(nothingToAdd.adding);
    EXPECT_TRUE(nothingToAdd.request.items.isEmpty());
}

TEST(SingleInstanceLaunch, HelpVersionAndQtsOwnOptionsAreReadAndAnythingElseIsRefused)
{
    using Command = Launch::Command;
    // The refusal is the full line for the user and is empty for a command that is not refused.
    struct Case {
        std::vector<const char*> arguments;
        Command command;
        QString refusal;
    };
    // Qt's options go through with one dash or two, and with their value after = or as the next
    // argument. An option has to match in full, so --platformx is refused though it begins like
    // --platform. The refusal comes first where a bad option stands ahead of --help.
    const std::vector<Case> cases = {
        {{}, Command::run, {}},
        {{"--help"}, Command::help, {}},
        {{"-h"}, Command::help, {}},
        {{"--version"}, Command::version, {}},
        {{"-platform", "offscreen", "--help"}, Command::help, {}},
        {{"--platform", "offscreen", "-style=fusion", "-reverse", "--stylesheet", "a.qss"}, Command::run, {}},
        {{"-qwindowtitle", "--bogus"}, Command::run, {}}, // the title it takes
        {{"--add", "--help", "--bogus"}, Command::run, {}}, // folders, however they are named
        {{"--bogus"}, Command::refused, QStringLiteral("plenko: unknown option --bogus (see plenko --help)")},
        {{"-style=fusion", "-x"}, Command::refused, QStringLiteral("plenko: unknown option -x (see plenko --help)")},
        {{"--platformx"}, Command::refused, QStringLiteral("plenko: unknown option --platformx (see plenko --help)")},
        {{"--version=2"}, Command::refused, QStringLiteral("plenko: unknown option --version=2 (see plenko --help)")},
        {{"--bogus", "--help"}, Command::refused, QStringLiteral("plenko: unknown option --bogus (see plenko --help)")},
        {{"/home/ada/folder"}, Command::refused,
            QStringLiteral("plenko: unexpected argument /home/ada/folder; folders to add come after --add (see plenko "
                           "--help)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QByteArrayList(c.arguments.begin(), c.arguments.end()).join(' ').toStdString());
        const Launch launch = launchOf(c.arguments, "/home/ada");
        EXPECT_EQ(launch.command, c.command);
        EXPECT_EQ(launch.refusal, c.refusal);
    }
}

TEST(SingleInstanceLaunch, CarriesTheLaunchersActivationToken)
{
    struct Case {
        const char* what;
        QHash<QString, QString> environment;
        QByteArray token;
    };
    // XDG_ACTIVATION_TOKEN goes ahead of DESKTOP_STARTUP_ID. A value with a line break in it is
    // not taken as a token, and the next variable is tried as if the first were not set.
    const std::vector<Case> cases = {
        {"none", {}, {}},
        {"Wayland's", {{QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("wl-1")}}, "wl-1"},
        {"X11's", {{QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("x11-2_TIME3")}}, "x11-2_TIME3"},
        {"Wayland's first",
            {{QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("wl-1")},
                {QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("x11-2")}},
            "wl-1"},
        {"one that is no token is passed over",
            {{QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("a\nb")},
                {QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("x11-2")}},
            "x11-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(launchOf({}, "/", c.environment).request.activationToken, c.token);
    }
}

TEST(SingleInstanceLaunch, RelativeNamesAreMadeAbsoluteAsTheSystemResolvesThem)
{
    test::TempDir temp;
    const QByteArray root = bytes(temp.path());
    const QByteArray cwd = bytes(temp.makeFolder(QStringLiteral("home/work")));
    temp.makeFolder(QStringLiteral("elsewhere/inner"));
    // Makes home/work/link point to elsewhere/inner, two folders that do not share a parent. Only
    // so does ".." after the link tell the two ways of resolving it apart.
    ASSERT_TRUE(
        QFile::link(temp.filePath(QStringLiteral("elsewhere/inner")), temp.filePath(QStringLiteral("home/work/link"))));

    // "link/../c" is the telling case: folding the text would give home/work/c, but the system
    // enters elsewhere/inner first and goes up from there to elsewhere/c. "gone/../x" cannot be
    // followed, so its dots stay. The name with the byte e9 is not valid UTF-8 and must come
    // through byte for byte, which a detour over QString could spoil.
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {".", cwd},
        {"./a", cwd + "/a"},
        {"a//./b/", cwd + "/a/b"},
        {"../b", root + "/home/b"},
        {"./a FILE", cwd + "/a FILE"},
        {"link/../c", root + "/elsewhere/c"}, // through the link, as the system goes
        {"link/x", cwd + "/link/x"}, // the link itself is kept
        {"gone/../x", cwd + "/gone/../x"}, // names nothing, left for the instance to say so
        {"line\nbreak", cwd + "/line\nbreak"},
        {QByteArray("caf\xe9", 4), cwd + QByteArray("/caf\xe9", 5)},
        {"/absolute/../kept", "/absolute/../kept"},
        {"file:///srv/x", "file:///srv/x"},
        {"sftp://host/x", "sftp://host/x"},
        {"", ""},
    };
    for (const auto& [argument, expected] : cases) {
        SCOPED_TRACE(argument.toStdString());
        EXPECT_EQ(SingleInstance::absoluteItem(argument, cwd), expected);
    }
    // With no working folder to put in front, the name is left relative and not given a made-up
    // root.
    EXPECT_EQ(SingleInstance::absoluteItem("a", QByteArray()), "a") << "an unknown working folder";
}

// A launch of `plenko --add` with the items.
Launch adding(QList<QByteArray> items)
{
    // Fills the launch directly and not through fromCommandLine(), so the items must already be
    // absolute. The count of 1 is the program's name.
    Launch launch;
    launch.request.items = std::move(items);
    launch.adding = true;
    launch.qtArgumentCount = 1;
    return launch;
}

// An instance in a runtime folder of the test's own, with an application model over fakes.
class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest()
    {
        // The two things the model needs from its surroundings to start up here: a group
        // identifier and a place for its data below the test's folder.
        fakes.info->values.insert(QStringLiteral("PlenkoAppGroupIdentifier"), QStringLiteral("test.group"));
        fakes.locator->dataHome = temp.filePath(QStringLiteral("data"));
    }

    // Uses the timeouts as they stand at the call, so a test that wants an impatient launch
    // changes them first. The instances of a test share the list printed; where handOver() runs on
    // another thread, the list is read only after that thread is done.
    std::unique_ptr<SingleInstance> instance(Launch launch)
    {
        auto made = std::make_unique<SingleInstance>(std::move(launch), runtime, timeouts);
        made->printError = [this](const QString& text) { printed.append(text); };
        return made;
    }
    // The model is made but not started. Each test calls start() itself, as what happens before
    // that is often what it checks.
    std::unique_ptr<AppModel> makeApp()
    {
        return std::make_unique<AppModel>(AppPlatform {fakes.platform(),
            std::make_shared<test::FakeNotificationCenter>(),
            std::make_shared<JsonPreferenceSuite>(temp.filePath(QStringLiteral("standard.json"))),
            BoardPlatform::system(std::make_shared<test::FakeOpenPanel>(), std::make_shared<test::FakePasteboard>()),
            &application});
    }
    // Another launch, run on another thread while this one serves.
    std::future<InstanceChannel::Outcome> launchLater(InstanceRequest request)
    {
        // launch::async forces a thread of its own. The default could put the work off until
        // get(), which would then block the thread that has to serve it. The request is copied,
        // but timeouts is read through this on the new thread, so a test must not change it while
        // a launch is under way.
        return std::async(
            std::launch::async, [this, request] { return InstanceChannel::join(runtime, request, timeouts); });
    }
    static bool isDone(std::future<InstanceChannel::Outcome>& later)
    {
        // A wait of zero only asks, so the caller's event loop keeps turning between two looks.
        return later.wait_for(0s) == std::future_status::ready;
    }
    QStringList cardNames(AppModel& app) const
    {
        QStringList names;
        // There is no board before start-up is done; the result is then an empty list, the same as
        // for an empty board.
        for (const Card& card : app.board() ? app.board()->cards() : QList<Card>())
            names.append(card.displayName);
        return names;
    }

    // Declared ahead of the paths below, which are made from it: members are set up in the order
    // of their declaration.
    test::TempDir temp;
    QString runtime = temp.filePath(QStringLiteral("runtime"));
    InstanceChannel::Timeouts timeouts {5000ms, 10000ms, 5000ms};
    test::FakeAppGroupPlatform fakes;
    DesktopApplication application {[] {}};
    QStringList printed;
    QString alpha = temp.makeFolder(QStringLiteral("work/Alpha"));
    QString beta = temp.makeFolder(QStringLiteral("work/Beta"));
    QString file = temp.writeFile(QStringLiteral("work/notes.txt"), "notes");
};

TEST_F(SingleInstanceTest, RequestsWaitForStartUpTheInstancesOwnFirst)
{
    Launch own;
    own.adding = true;
    own.request.items = {bytes(alpha), bytes(file)};
    const auto first = instance(own);
    // No status means this launch has become the instance and may serve.
    ASSERT_EQ(first->handOver(), std::nullopt);
    const auto app = makeApp();
    // Serving begins before the model is started, so requests can come in while there is no board
    // to add to.
    first->serve(*app, application);

    // The first braces are the activation token, the second the items.
    auto later = launchLater({{}, {bytes(beta)}});
    auto filesOnly = launchLater({{}, {bytes(file)}});
    QTest::qWait(0); // the requests come in, and wait
    // Neither is answered yet, not even the one that is bound to fail, since the items are looked
    // at only after start-up.
    EXPECT_FALSE(isDone(later));
    EXPECT_FALSE(isDone(filesOnly));

    test::await(app->start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return isDone(later) && isDone(filesOnly); }, patience));
    EXPECT_EQ(later.get().reply, InstanceReply::ok());
    EXPECT_EQ(filesOnly.get().reply, InstanceReply::failed(QuickActionProvider::foldersNotFilesText()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return cardNames(*app).size() == 2; }, patience));
    // Alpha comes first because the instance's own request is served ahead of those that came in
    // while it waited.
    EXPECT_EQ(cardNames(*app), (QStringList {QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    // The instance's own request also named a file, but a folder came with it, so there is nothing
    // to complain about.
    EXPECT_TRUE(printed.isEmpty()) << printed.join(u'\n').toStdString();
}

TEST_F(SingleInstanceTest, TheInstancesOwnFailureGoesToItsStandardError)
{
    Launch own;
    own.adding = true;
    own.request.items = {bytes(file)};
    const auto first = instance(own);
    ASSERT_EQ(first->handOver(), std::nullopt);
    const auto app = makeApp();
    first->serve(*app, application);
    EXPECT_TRUE(printed.isEmpty()) << "it waits for start-up";
    test::await(app->start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !printed.isEmpty(); }, patience));
    EXPECT_EQ(printed, QStringList {QuickActionProvider::foldersNotFilesText()});
}

TEST_F(SingleInstanceTest, WhereStandardErrorIsNotSeenTheInstancesOwnFailureIsANoticeAsWell)
{
    // A name beside Alpha that does not exist, so the request fails as unreadable and not as a
    // file.
    const auto first = instance(adding({bytes(alpha) + "-gone"}));
    auto notifier = std::make_shared<test::FakeDesktopNotifier>();
    // Set before serve(), so it is in place when the request fails. The text is still printed as
    // well; the notice comes on top of it.
    first->notifier = notifier;
    ASSERT_EQ(first->handOver(), std::nullopt);
    const auto app = makeApp();
    first->serve(*app, application);
    test::await(app->start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notifier->messages.isEmpty(); }, patience));
    EXPECT_EQ(notifier->messages,
        (QList<std::pair<QString, QString>> {
            {QStringLiteral("Add to Plenko Board"), QuickActionProvider::unreadableSelectionText()}}));
    EXPECT_EQ(printed, QStringList {QuickActionProvider::unreadableSelectionText()});

    // What the launches that hand over are told is theirs to show.
    auto later = launchLater({{}, {bytes(file)}});
    // The instance has a notifier, yet the failure of another launch goes back in the reply. The
    // count of 1 below shows that no second notice was made.
    ASSERT_TRUE(QTest::qWaitFor([&] { return isDone(later); }, patience));
    EXPECT_EQ(later.get().reply, InstanceReply::failed(QuickActionProvider::foldersNotFilesText()));
    EXPECT_EQ(notifier->messages.size(), 1);
}

TEST_F(SingleInstanceTest, ALaunchWithoutFoldersBringsTheWindowToTheFrontAtOnce)
{
    const auto first = instance({});
    ASSERT_EQ(first->handOver(), std::nullopt);
    const auto app = makeApp();
    first->serve(*app, application);
    // Made after serve() and before the launch, so the count starts at 0 and cannot miss the
    // activation.
    QSignalSpy activations(&application, &DesktopApplication::activationRequested);

    auto plain = launchLater({QByteArrayLiteral("token-9"), {}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return isDone(plain); }, patience));
    EXPECT_EQ(plain.get().reply, InstanceReply::ok());
    ASSERT_EQ(activations.count(), 1);
    EXPECT_EQ(activations.first().first().toString(), QStringLiteral("token-9"));
    EXPECT_EQ(app->startup(), AppModel::Startup::starting()) << "it did not wait for start-up";

    // And a second launch of the same kind, through the whole hand-over, exits 0.
    const auto second = instance({});
    // Written on the other thread and read only once its future is ready, which orders the two.
    // The event loop has to turn in between, or the hand-over would get no answer.
    std::optional<int> status;
    auto handing = std::async(std::launch::async, [&] { status = second->handOver(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return handing.wait_for(0s) == std::future_status::ready; }, patience));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(activations.count(), 2);
}

TEST_F(SingleInstanceTest, ALaunchThatStoppedWaitingIsToldSoAndItsFoldersAreNotAdded)
{
    const auto first = instance({});
    ASSERT_EQ(first->handOver(), std::nullopt);
    const auto app = makeApp();
    first->serve(*app, application);

    // Changed after the first instance was made and before the impatient one is. The model has not
    // been started, so a request with folders cannot be answered within the 100 ms.
    timeouts.reply = 100ms;
    const auto impatient = instance(adding({bytes(alpha)}));
    std::optional<int> status;
    auto handing = std::async(std::launch::async, [&] { status = impatient->handOver(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return handing.wait_for(0s) == std::future_status::ready; }, patience));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(printed, QStringList {QuickActionProvider::notReadyText()});

    test::await(app->start());
    // One turn of the event loop, so that a folder added late would be on the board when it is
    // looked at.
    QTest::qWait(0);
    EXPECT_TRUE(cardNames(*app).isEmpty());
}

TEST_F(SingleInstanceTest, ALaunchToldTheInstanceWasNotReadyLeavesNothingBehindWhenItResumes)
{
    const auto first = instance({});
    ASSERT_EQ(first->handOver(), std::nullopt);
    const auto app = makeApp();
    first->serve(*app, application);
    test::await(app->start());

    // The instance stops (this thread turns no event loop) while a launch waits for its answer, until it gives up.
    timeouts.reply = 200ms;
    const auto impatient = instance(adding({bytes(alpha)}));
    // get() blocks this thread, which is the one that serves, so the instance stands still until
    // the launch gives up after 200 ms. Waiting with qWaitFor() here would let it answer and the
    // test would show nothing.
    EXPECT_EQ(std::async(std::launch::async, [&] { return impatient->handOver(); }).get(), 1);
    EXPECT_EQ(printed, QStringList {QuickActionProvider::notReadyText()});

    // It resumes, and serves the launch that gave up before the next one.
    timeouts.reply = 10000ms;
    auto later = launchLater({{}, {bytes(beta)}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return isDone(later); }, patience));
    EXPECT_EQ(later.get().reply, InstanceReply::ok());
    ASSERT_TRUE(QTest::qWaitFor([&] { return cardNames(*app).contains(QStringLiteral("Beta")); }, patience));
    // The request for Alpha was queued before this one, so by the time Beta is on the board it has
    // been dealt with. Beta alone means it was dropped.
    EXPECT_EQ(cardNames(*app), QStringList {QStringLiteral("Beta")});
}

// Connections to the socket that nobody accepts, made until its backlog is full.
std::vector<FileDescriptor> fillBacklog(const QString& socketPath)
{
    struct sockaddr_un address { };
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    // The extra byte is the terminating zero that QByteArray keeps behind its data.
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
    std::vector<FileDescriptor> waiting;
    // An upper bound in case the queue never fills; the loop is meant to end at the break.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // Non-blocking, because a blocking connect to a Unix socket with a full queue waits for a
        // place. This way Linux reports EAGAIN, which is how the end is noticed.
        FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            EXPECT_EQ(errno, EAGAIN) << "the backlog is full";
            break;
        }
        waiting.push_back(std::move(socket));
    }
    // The caller has to hold on to these for as long as the queue is to stay full.
    return waiting;
}

TEST_F(SingleInstanceTest, ALaunchWithMoreItemsThanARequestHoldsIsRefusedWithoutAnInstanceOrASocket)
{
    // One item over the limit. The refusal comes before the launch looks for an instance, so no
    // socket is made, and the launch ends with 1 where it would otherwise have become the
    // instance.
    const auto tooMany = instance(adding(QList<QByteArray>(InstanceMessage::maximumItems + 1, bytes(alpha))));
    EXPECT_EQ(tooMany->handOver(), 1);
    EXPECT_EQ(printed, QStringList {QuickActionProvider::unreadableSelectionText()});
    EXPECT_EQ(tooMany->handOverError(), QuickActionProvider::unreadableSelectionText());
    EXPECT_FALSE(QFileInfo::exists(runtime + u'/' + InstanceChannel::socketName()));
}

TEST_F(SingleInstanceTest, ALaunchThatCannotGetThroughToABusyInstanceSaysItIsNotReadyAndRunsNoSecondOne)
{
    // An instance that stopped before it served: its socket listens, and every place in the queue is taken.
    const auto first = instance({});
    // handOver() alone makes the socket listen. serve() is left out, so nobody takes connections
    // from the queue.
    ASSERT_EQ(first->handOver(), std::nullopt);
    const QString socket = runtime + u'/' + InstanceChannel::socketName();
    const std::vector<FileDescriptor> waiting = fillBacklog(socket);
    ASSERT_FALSE(waiting.empty());
    // A launch that took the instance for dead and put its own socket in place would leave another
    // file under the same name. The inode number shows that where the mere existence of the path
    // would not.
    struct stat before { };
    ASSERT_EQ(::stat(QFile::encodeName(socket).constData(), &before), 0);

    timeouts.connect = 200ms;
    // Both kinds of launch, with folders and without, must end with 1. An empty result would mean
    // that the launch had made itself a second instance.
    EXPECT_EQ(instance(adding({bytes(alpha)}))->handOver(), 1);
    EXPECT_EQ(instance({})->handOver(), 1);
    EXPECT_EQ(printed, QStringList(2, QuickActionProvider::notReadyText()));
    struct stat after { };
    ASSERT_EQ(::stat(QFile::encodeName(socket).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the instance's socket is still the one in place";
}

} // namespace
} // namespace plenko
