/*
 * Drives AppModel from its first start to its release, with fakes for the App Group sources,
 * notifications, sleep monitor and file dialogs and a SQLite file in a temporary folder. The
 * fixture chooses a data home in configure(), platform() packs the fakes for a model, and the
 * tests await start() or retry() before they check the startup value, the models and the
 * delegate's hooks. Tests that need a running timer write an open session into the file before the
 * start, and some read the file again afterwards to see whether a stop reached it.
 */
#include "app/AppModel.h"

#include "app/PlenkoAppDelegate.h"
#include "core/Error.h"
#include "desktop/DesktopApplication.h"
#include "platform/JsonPreferenceSuite.h"
#include "storage/AppGroupError.h"
#include "storage/Schema.h"
#include "support/DatabaseFixture.h"
#include "support/FakeAppGroupPlatform.h"
#include "support/FakeDesktop.h"
#include "support/FakeNotificationCenter.h"
#include "support/FakeSleepMonitor.h"
#include "support/LogCapture.h"
#include "support/OpenSessionFile.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace plenko {

// GoogleTest finds this printer through the namespace of its argument, so it has to stand outside
// the unnamed namespace below. A failed start prints as "failed: " and its message.
void PrintTo(const AppModel::Startup& startup, std::ostream* os)
{
    // Indexed by the value of the kind, so the names must keep the order of its enumerators.
    static const char* const kinds[] = {"starting", "ready", "failed"};
    *os << kinds[int(startup.kind)];
    if (!startup.message.isEmpty())
        *os << ": " << startup.message.toStdString();
}

namespace {

using Startup = AppModel::Startup;

class AppModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before a test builds its model, because a model gives its hooks to the delegate the
        // application has.
        application.setDelegate(&delegate);
        // Only names the folder. Nothing creates it here, which lets a test check that it still
        // does not exist.
        configure(dir.filePath(QStringLiteral("data")));
    }

    // Fresh App Group sources whose container lies in dataHome.
    void configure(const QString& dataHome)
    {
        // Replaces the whole set, so what one case put into the environment or the info values
        // does not reach the next case in the same test.
        fakes = test::FakeAppGroupPlatform();
        fakes.info->values.insert(QStringLiteral("PlenkoAppGroupIdentifier"), QStringLiteral("test.group"));
        fakes.locator->dataHome = dataHome;
    }

    // Models made one after another in a test share the notification centre and the preferences,
    // as later runs of one application would. The application goes in as a bare pointer; it is a
    // fixture member and so outlives the models the tests hold.
    AppPlatform platform()
    {
        return AppPlatform {fakes.platform(), notifications, defaults,
            BoardPlatform::system(std::make_shared<test::FakeOpenPanel>(), std::make_shared<test::FakePasteboard>()),
            &application};
    }

    // Worked out from the current data home at each call, so both paths follow configure(): for a
    // data home ending in data-2 the database is data-2/test.group/Plenko.sqlite.
    QString containerPath() const { return fakes.locator->dataHome + QStringLiteral("/test.group"); }
    QString databasePath() const { return containerPath() + QStringLiteral("/Plenko.sqlite"); }

    void seedRunningSession() const
    {
        // Writes the file before a model exists, so the session it holds is one that a start finds
        // and has to adopt.
        test::writeDatabaseWithOpenSession(databasePath(), dir.makeFolder(QStringLiteral("Thesis")));
    }
    std::optional<TimeSession> openSession() const { return test::openSessionIn(databasePath()); }

    // Every startup value observers were told of.
    static std::shared_ptr<QList<Startup>> record(AppModel& app)
    {
        // Shared with the connected lambda, so the list lives as long as either of them. The value
        // the model is born with is not in it, since the connection comes later.
        auto seen = std::make_shared<QList<Startup>>();
        QObject::connect(&app, &AppModel::startupChanged, [seen, &app] { seen->append(app.startup()); });
        return seen;
    }

    // The quick actions are left out on purpose of this check; tests that care about them look at
    // them separately.
    static void expectNoModels(const AppModel& app)
    {
        EXPECT_FALSE(app.services());
        EXPECT_FALSE(app.board());
        EXPECT_FALSE(app.timer());
        EXPECT_FALSE(app.diagnostics());
        EXPECT_FALSE(app.analytics());
    }

    // Declared first and so destroyed last: the preferences below already need its path when they
    // are initialised.
    test::TempDir dir;
    test::FakeAppGroupPlatform fakes;
    std::shared_ptr<test::FakeNotificationCenter> notifications = std::make_shared<test::FakeNotificationCenter>();
    std::shared_ptr<PreferenceSuite> defaults
        = std::make_shared<JsonPreferenceSuite>(dir.filePath(QStringLiteral("io.fennimark.Plenko.json")));
    DesktopApplication application {[] {}};
    PlenkoAppDelegate delegate {std::make_shared<test::FakeSleepMonitor>()};
};

TEST_F(AppModelTest, AStartBuildsTheServicesAndEveryModelThenLoadsTheBoardAndAdoptsTheOpenSession)
{
    seedRunningSession();
    AppModel app(platform());
    EXPECT_EQ(app.startup(), Startup::starting());
    expectNoModels(app);

    // What views see at the moment of ready: every model, the board not loaded, no session adopted.
    bool sawEverythingAtReady = false;
    // Runs at every change and overwrites the flag, so it ends true only if the last change was
    // the one to ready and everything was in place at that moment.
    QObject::connect(&app, &AppModel::startupChanged, [&] {
        sawEverythingAtReady = app.startup() == Startup::ready() && app.services() && app.board() && app.timer()
            && app.diagnostics() && app.analytics() && app.quickActions() && app.board()->cards().isEmpty()
            && !app.timer()->isRunning();
    });
    test::await(app.start());
    EXPECT_TRUE(sawEverythingAtReady);
    EXPECT_EQ(app.startup(), Startup::ready());

    const PlenkoServices& services = *app.services();
    EXPECT_EQ(services.container.path(), containerPath());
    EXPECT_EQ(services.database->path(), databasePath());
    EXPECT_EQ(services.notifier.name, QStringLiteral("test.group.databaseDidChange"));
    EXPECT_EQ(services.database->changeNotifier()->name, services.notifier.name);
    EXPECT_EQ(services.migration.toVersion, Schema::latestVersion());
    EXPECT_TRUE(services.migration.applied.isEmpty()) << "the seeded file was current already";
    // Compared by address: the board must work with the very timer the application shows.
    EXPECT_EQ(&app.board()->timer(), app.timer());
    EXPECT_EQ(app.diagnostics()->state(), DiagnosticsModel::State::loading()) << "nothing read before its window";
    EXPECT_EQ(app.board()->cards().size(), 1);
    ASSERT_TRUE(app.timer()->isRunning());
    EXPECT_EQ(app.timer()->runningCardName(), QStringLiteral("Thesis"));
    EXPECT_EQ(application.servicesProvider(), app.quickActions());
    EXPECT_EQ(app.quickActions()->app(), &app);

    // The hooks reach the timer: a quit now waits for the stop, which ends the session in the file.
    EXPECT_TRUE(delegate.hasRunningTimer());
    test::await(delegate.stopRunningTimer());
    EXPECT_FALSE(app.timer()->isRunning());
    // Read from the file, not from the model, so it proves that the stop was written.
    EXPECT_EQ(openSession(), std::nullopt);
    EXPECT_FALSE(delegate.hasRunningTimer());
}

TEST_F(AppModelTest, AStartAfterSuccessChangesNothing)
{
    AppModel app(platform());
    test::await(app.start());
    // Connected after the first start, so the counter sees only what the second one announces.
    int notices = 0;
    for (auto signal :
        {&AppModel::startupChanged, &AppModel::servicesChanged, &AppModel::boardChanged, &AppModel::timerChanged,
            &AppModel::diagnosticsChanged, &AppModel::analyticsChanged, &AppModel::quickActionsChanged})
        QObject::connect(&app, signal, [&] { ++notices; });
    // Kept for comparison: the same database afterwards means that no second connection took its
    // place.
    const auto database = app.services()->database;
    test::await(app.start());
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(app.services()->database, database);
}

TEST_F(AppModelTest, ASecondStartWhileTheFirstIsUnderWayWaitsForIt)
{
    AppModel app(platform());
    int servicesSet = 0;
    int timersSet = 0;
    QObject::connect(&app, &AppModel::servicesChanged, [&] { ++servicesSet; });
    QObject::connect(&app, &AppModel::timerChanged, [&] { ++timersSet; });

    auto first = app.start(); // now waiting for the migration on the database's executor
    auto second = app.start();
    // The second start is awaited first. Had it returned at once instead of waiting, the startup
    // value checked next would not be ready yet.
    test::await(std::move(second));
    EXPECT_EQ(app.startup(), Startup::ready()) << "it returned once the first start was ready";
    test::await(std::move(first));
    // Each signal is emitted once when a model is set, so a count of 2 would mean that both starts
    // had built their own.
    EXPECT_EQ(servicesSet, 1) << "one connection, one set of models";
    EXPECT_EQ(timersSet, 1);
}

TEST_F(AppModelTest, AModelReleasedDuringItsStartLeavesTheStartsToEndQuietly)
{
    auto app = std::make_unique<AppModel>(platform());
    auto first = app->start();
    auto second = app->start();
    // Destroys the model with both starts still pending. Awaiting them afterwards shows that each
    // one ends although its model is gone, and that no hook was left behind.
    app.reset();
    test::await(std::move(first));
    test::await(std::move(second));
    EXPECT_FALSE(delegate.hasRunningTimer());
}

// The file manager's entry reaches the board through the provider, and does nothing without a board.
TEST_F(AppModelTest, TheProviderHandsFoldersToTheBoardOnceThereIsOne)
{
    const QUrl folder = QUrl::fromLocalFile(dir.makeFolder(QStringLiteral("Launch")));
    AppModel app(platform());
    // Called before any start: it has to complete and must not build a board on its own.
    test::await(app.addFoldersToBoard({folder}));
    expectNoModels(app);

    test::await(app.start());
    // From here on the test uses the interface the provider sees. Its start() meets a model that
    // is ready already, so the folder goes to the existing board.
    QuickActionTarget* target = app.quickActions()->app();
    ASSERT_TRUE(target);
    test::await(target->start());
    test::await(target->addFoldersToBoard({folder}));
    ASSERT_EQ(app.board()->cards().size(), 1);
    EXPECT_EQ(app.board()->cards().first().displayName, QStringLiteral("Launch"));
}

// Folders the file manager hands over while the application is still starting (a second `plenko --add`
// forwarded to this one) wait for the first load, which holds the folder's card already.
TEST_F(AppModelTest, FoldersHandedOverDuringTheStartMeetTheCardsOfTheFirstLoad)
{
    const QUrl folder = QUrl::fromLocalFile(dir.makeFolder(QStringLiteral("Launch")));
    {
        // An earlier run that leaves the folder's card in the database. The inner scope destroys
        // this model before the next one opens the same file.
        AppModel earlier(platform());
        test::await(earlier.start());
        test::await(earlier.addFoldersToBoard({folder}));
        ASSERT_EQ(earlier.board()->cards().size(), 1);
    }

    AppModel app(platform());
    // The signal comes while start() is still at work, so the folder is handed over before the
    // start has ended. The provider takes local paths as UTF-8 bytes and is expected to report
    // nothing back.
    QObject::connect(&app, &AppModel::quickActionsChanged,
        [&] { EXPECT_EQ(app.quickActions()->addToPlenkoBoard({folder.toLocalFile().toUtf8()}), std::nullopt); });
    test::await(app.start());
    // Adding goes on after start() has returned, so the test runs the event loop until a card is
    // selected and loading has ended; qWaitFor gives up after its timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.board()->selectedCardID() && !app.board()->isLoading(); }));
    // Still one card: the folder was matched with the card from the earlier run.
    EXPECT_EQ(app.board()->cards().size(), 1);
}

TEST_F(AppModelTest, UnderTheTestRunnersVariableNothingIsOpened)
{
    fakes.environment->values.insert(AppModel::testConfigurationVariable(), QString());
    AppModel app(platform());
    const auto seen = record(app);
    test::await(app.start());
    EXPECT_EQ(app.startup(), Startup::starting());
    EXPECT_TRUE(seen->isEmpty());
    expectNoModels(app);
    EXPECT_FALSE(app.quickActions());
    EXPECT_FALSE(application.servicesProvider());
    // Not even the data home was made, so the start stopped before it touched the container.
    EXPECT_FALSE(QFileInfo::exists(fakes.locator->dataHome));
}

TEST_F(AppModelTest, AFailedStartIsLoggedWithItsCodeAndPath)
{
    // A folder stands where the database file should be, so SQLite cannot open it and reports
    // error 14.
    QDir().mkpath(databasePath());
    // Must exist before the start, or the message would be logged unseen.
    test::LogCapture log("plenko.app");
    AppModel app(platform());
    test::await(app.start());
    ASSERT_EQ(app.startup().kind, Startup::Kind::failed);
    const QStringList logged = log.messages();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().contains(QStringLiteral("SQLite error 14"))) << logged.first().toStdString();
    EXPECT_TRUE(logged.first().contains(databasePath())) << logged.first().toStdString();
}

TEST_F(AppModelTest, EachFailingStepGivesItsTextAndTryAgainAfterTheFixReachesReady)
{
    // One way a start can fail. breakIt runs after configure(), so it works on the new fakes and
    // paths; fix has to undo the cause without a new model, because the same one is retried.
    struct Case {
        const char* step;
        std::function<QString()> breakIt; // returns the text the start must show
        std::function<void()> fix;
    };
    const Case cases[] = {
        {"no App Group identifier",
            [&] {
                fakes.info->values.clear();
                return AppGroupError::identifierNotConfigured().description();
            },
            [&] {
                // The info values stay empty, so this case also shows that the environment
                // variable alone can supply the identifier.
                fakes.environment->values.insert(QStringLiteral("PLENKO_APP_GROUP"), QStringLiteral("test.group"));
            }},
        {"an unreachable container",
            [&] {
                // A plain file takes the place of the data home, so the container's folder cannot
                // be created below it.
                QFile(fakes.locator->dataHome).open(QIODevice::WriteOnly);
                try {
                    // Takes the expected text from the same failure instead of spelling it out. If
                    // nothing is thrown, the empty string returned below trips the assertion in
                    // the loop.
                    AppGroupContainer::resolve(fakes.platform()).ensureDirectory();
                } catch (...) {
                    return describe(std::current_exception());
                }
                return QString();
            },
            [&] { QFile::remove(fakes.locator->dataHome); }},
        {"a database file that cannot be opened",
            [&]() -> QString {
                QDir().mkpath(databasePath());
                return QStringLiteral("SQLite error 14 (unable to open database file) while opening ") + databasePath();
            },
            [&] { QDir().rmdir(databasePath()); }},
        {"a database newer than the application",
            [&] {
                // SQLite creates a missing file but not a missing folder, so the container has to
                // be there first.
                QDir().mkpath(containerPath());
                SQLiteConnection::open(databasePath(), SQLiteConnection::Access::readWrite)
                    ->execute(QStringLiteral("PRAGMA user_version = 99"));
                return QStringLiteral("This database is at schema version 99 but this build only understands "
                                      "version %1. It was written by a newer version of Plenko.")
                    .arg(Schema::latestVersion());
            },
            [&] { QFile::remove(databasePath()); }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Each case has a data home of its own, data-0 to data-3, so files left by one cannot
        // affect another.
        configure(dir.filePath(QStringLiteral("data-%1").arg(index++)));
        const QString expected = c.breakIt();
        ASSERT_FALSE(expected.isEmpty());

        AppModel app(platform());
        const auto seen = record(app);
        int providers = 0;
        QObject::connect(&app, &AppModel::quickActionsChanged, [&] { ++providers; });
        test::await(app.start());
        EXPECT_EQ(app.startup(), Startup::failed(expected));
        expectNoModels(app);
        EXPECT_FALSE(app.quickActions());

        // Not fixed yet: the same text again, with starting in between.
        test::await(app.retry());
        EXPECT_EQ(app.startup(), Startup::failed(expected));

        c.fix();
        test::await(app.retry());
        // The first start adds no starting entry, because the model begins in that state and
        // nothing changes. Each retry passes through starting once, which makes five entries for
        // one start and two retries.
        EXPECT_EQ(*seen,
            (QList<Startup> {Startup::failed(expected), Startup::starting(), Startup::failed(expected),
                Startup::starting(), Startup::ready()}));
        ASSERT_TRUE(app.services());
        EXPECT_EQ(app.services()->database->path(), databasePath());
        EXPECT_TRUE(app.board() && app.timer() && app.diagnostics() && app.analytics());
        EXPECT_EQ(providers, 1) << "registered once, at the end of the successful start";
        EXPECT_EQ(application.servicesProvider(), app.quickActions());
    }
}

TEST_F(AppModelTest, ARetryReplacesTheModelsAndTheHooksFollow)
{
    seedRunningSession();
    AppModel app(platform());
    test::await(app.start());
    const auto oldDatabase = app.services()->database;
    // A QPointer turns null when its object is deleted, which is how the test sees that the old
    // timer is gone.
    const QPointer<TimerModel> oldTimer = app.timer();
    const QuickActionProvider* provider = app.quickActions();

    QStringList cleared;
    for (auto [name, signal] :
        std::initializer_list<std::pair<const char*, void (AppModel::*)()>> {{"services", &AppModel::servicesChanged},
            {"board", &AppModel::boardChanged}, {"diagnostics", &AppModel::diagnosticsChanged},
            {"timer", &AppModel::timerChanged}, {"analytics", &AppModel::analyticsChanged}}) {
        QObject::connect(&app, signal, [&cleared, name = QString::fromLatin1(name)] { cleared.append(name); });
    }
    test::await(app.retry());
    // Only the first five signals belong to the clearing; the same signals follow again as the new
    // models are set, and mid() cuts those off. The order is part of what is checked.
    EXPECT_EQ(cleared.mid(0, 5),
        (QStringList {QStringLiteral("services"), QStringLiteral("board"), QStringLiteral("diagnostics"),
            QStringLiteral("timer"), QStringLiteral("analytics")}));
    EXPECT_FALSE(oldTimer) << "the old models are gone";
    EXPECT_NE(app.services()->database, oldDatabase);
    // The provider outlives the retry, so whoever registered it before does not hold a dead
    // pointer.
    EXPECT_EQ(app.quickActions(), provider);
    // Replacing the models does not end the session: it stayed open in the file, and the new timer
    // adopted it.
    ASSERT_TRUE(app.timer()->isRunning());

    test::await(delegate.stopRunningTimer());
    EXPECT_FALSE(app.timer()->isRunning()) << "the hook acted on the new timer";
    EXPECT_EQ(openSession(), std::nullopt);
}

TEST_F(AppModelTest, HooksGoOnlyToOurDelegateAndStayHarmlessOnceTheModelIsGone)
{
    seedRunningSession();
    // The least a delegate needs: it takes no hooks and lets the application quit at once.
    struct OtherDelegate final : ApplicationDelegate {
        void applicationDidFinishLaunching(DesktopApplication&) override { }
        TerminateReply applicationShouldTerminate(DesktopApplication&) override { return TerminateReply::terminateNow; }
    } other;
    application.setDelegate(&other);
    {
        AppModel app(platform());
        test::await(app.start());
        EXPECT_EQ(app.startup(), Startup::ready());
        // The model dies at the end of this block with its timer running. The session stays open
        // in the file, which the last part of the test relies on.
        EXPECT_TRUE(app.timer()->isRunning());
        EXPECT_FALSE(delegate.hasRunningTimer()) << "no hooks for a delegate of another kind";
    }
    {
        AppPlatform withoutApplication = platform();
        // Without an application there is no delegate to give hooks to, and the start must still
        // reach ready.
        withoutApplication.application = nullptr;
        AppModel app(withoutApplication);
        test::await(app.start());
        EXPECT_EQ(app.startup(), Startup::ready());
    }

    application.setDelegate(&delegate);
    auto app = std::make_unique<AppModel>(platform());
    test::await(app->start());
    EXPECT_TRUE(delegate.hasRunningTimer());
    // With the model gone the hook must report no timer, and the stop awaited below must complete
    // without one.
    app.reset();
    EXPECT_FALSE(delegate.hasRunningTimer());
    test::await(delegate.stopRunningTimer());
    EXPECT_TRUE(openSession()) << "nothing was there to stop it";
}

} // namespace
} // namespace plenko
