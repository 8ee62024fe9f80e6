/*
 * Exercises DiagnosticsModel through the services of the shared fixture: a load registers for
 * change notifications, passes through the loading state and ends as ready with a report or as
 * failed with a text. Most tests drive a fake notification center whose deliver() stands for a
 * post, while the last two put a folder-based center in its place. The reading and the
 * registration are checked apart, since either can fail while the other succeeds. Tests await
 * load() before looking at its result, because it finishes asynchronously.
 */
#include "app/DiagnosticsModel.h"

#include "core/Error.h"
#include "platform/FileNotificationCenter.h"
#include "support/PostingChild.h"
#include "support/ServicesFixture.h"

#include <QFile>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace plenko {
namespace {

constexpr int deliveryTimeout = 10000; // milliseconds

class DiagnosticsModelTest : public test::ServicesFixture {
protected:
    QString name() const { return database->changeNotifier()->name; }
    std::unique_ptr<DiagnosticsModel> makeModel()
    {
        // The clock reads clockNow at the moment of each call, so a test can move time on after
        // the model exists. It captures the fixture, which therefore has to outlive the model.
        return std::make_unique<DiagnosticsModel>(services(), [this] { return clockNow; });
    }

    // Not cut to whole seconds.
    QDateTime clockNow = QDateTime::fromMSecsSinceEpoch(1'800'000'000'123, Qt::UTC);
};

TEST_F(DiagnosticsModelTest, ReadsNothingAndRegistersNothingBeforeTheFirstLoad)
{
    const auto model = makeModel();
    EXPECT_EQ(model->state(), DiagnosticsModel::State::loading());
    EXPECT_EQ(model->notificationsReceived(), 0);
    EXPECT_EQ(model->lastNotificationAt(), std::nullopt);
    EXPECT_FALSE(model->isObserving());
    EXPECT_EQ(notifications->observerCount(name()), 0);
    notifications->deliver(name());
    EXPECT_EQ(model->notificationsReceived(), 0) << "notifications before the first load are not counted";
}

TEST_F(DiagnosticsModelTest, ALoadReportsStartUpAndAFreshReadingAndRegistersOnce)
{
    const auto model = makeModel();
    QList<DiagnosticsModel::State::Kind> seen;
    QObject::connect(model.get(), &DiagnosticsModel::stateChanged, [&] { seen.append(model->state().kind); });

    // Two loads back to back: both pass through loading, one registration.
    auto first = model->load();
    // Started before the first load is awaited, so the two overlap. The expected order has both
    // loading changes ahead of the first ready, which two loads run one after the other would not
    // give.
    auto second = model->load();
    test::await(std::move(first));
    test::await(std::move(second));
    using Kind = DiagnosticsModel::State::Kind;
    EXPECT_EQ(seen, (QList<Kind> {Kind::loading, Kind::loading, Kind::ready, Kind::ready}));
    EXPECT_EQ(notifications->observerCount(name()), 1);

    const PlenkoServices bundle = services();
    // The expected report comes from a separate connection to the same file, so the model's
    // reading is compared with an independent one rather than with itself.
    const DiagnosticsReport expected {
        bundle.container, bundle.migration, Database::diagnostics(*inspect(), path), name()};
    EXPECT_EQ(model->state(), DiagnosticsModel::State::ready(expected));
    EXPECT_EQ(model->state().report->database.schemaVersion, 8);
    EXPECT_EQ(postCount(), 0) << "it never writes";

    test::await(model->load());
    EXPECT_EQ(notifications->observerCount(name()), 1) << "a registration once made is kept";
}

TEST_F(DiagnosticsModelTest, CountsEveryDeliveryAlsoDuringALoad)
{
    const auto model = makeModel();
    int counted = 0;
    QObject::connect(model.get(), &DiagnosticsModel::notificationsReceivedChanged, [&] { ++counted; });
    auto loading = model->load();
    // Delivered between the call and its await: to be counted, the registration has to exist by
    // the time load() hands back its task, not when the reading ends.
    notifications->deliver(name());
    test::await(std::move(loading));
    EXPECT_EQ(model->notificationsReceived(), 1);
    EXPECT_EQ(model->lastNotificationAt(), clockNow);

    // Moves the clock from 123 to 1623 milliseconds past the same second, so the second delivery
    // gets a time that differs from the first.
    clockNow = clockNow.addMSecs(1500);
    notifications->deliver(name());
    test::await(model->load());
    EXPECT_EQ(model->notificationsReceived(), 2) << "a reload resets nothing";
    EXPECT_EQ(model->lastNotificationAt(), clockNow);
    EXPECT_EQ(counted, 2);
}

TEST_F(DiagnosticsModelTest, AFailedRegistrationIsTriedAgainByTheNextLoad)
{
    const auto model = makeModel();
    notifications->setRegistrationStatus(NotificationCenter::statusFailed);
    test::await(model->load());
    EXPECT_FALSE(model->isObserving());
    EXPECT_EQ(model->state().kind, DiagnosticsModel::State::Kind::ready);

    // The first attempt must leave nothing behind: after the second load the center counts one
    // observer, not two.
    notifications->setRegistrationStatus(NotificationCenter::statusOk);
    test::await(model->load());
    EXPECT_TRUE(model->isObserving());
    EXPECT_EQ(notifications->observerCount(name()), 1);
}

TEST_F(DiagnosticsModelTest, AReleasedModelHearsNothingAndEndsItsRegistration)
{
    auto model = makeModel();
    test::await(model->load());
    EXPECT_EQ(notifications->observerCount(name()), 1);
    model.reset();
    EXPECT_EQ(notifications->observerCount(name()), 0);
    notifications->deliver(name()); // nothing to reach, nothing to crash
}

TEST_F(DiagnosticsModelTest, AFailedReadingBecomesTheFailedStateWithItsText)
{
    // 4096 letters x carry no SQLite header. SQLite reads the file lazily, so opening succeeds and
    // error 26, not a database, appears at the first query.
    const QString garbage = dir.writeFile(QStringLiteral("garbage.sqlite"), QByteArray(4096, 'x'));
    auto connection = SQLiteConnection::open(garbage, SQLiteConnection::Access::readWrite);
    QString expected;
    // Runs the reading directly to learn the text the model should show. If nothing were thrown,
    // expected would stay empty and the assertion below would stop the test.
    try {
        Database::diagnostics(*connection, garbage);
    } catch (...) {
        expected = describe(std::current_exception());
    }
    ASSERT_TRUE(expected.startsWith(QStringLiteral("SQLite error 26 (")));

    PlenkoServices broken = services();
    // Swaps the database alone. The bundle keeps the fixture's notifier, which is why the
    // registration can still succeed.
    broken.database = std::make_shared<Database>(connection, garbage, database->changeNotifier());
    DiagnosticsModel model(broken);
    test::await(model.load());
    EXPECT_EQ(model.state(), DiagnosticsModel::State::failed(expected));
    EXPECT_TRUE(model.isObserving()) << "the registration does not depend on the reading";
}

// The second process of the next test; does nothing when run on its own.
TEST(DiagnosticsModelChild, PostsWhenAsked)
{
    test::PostingChild::postIfChild();
}

TEST_F(DiagnosticsModelTest, CountsANotificationPostedByAnotherProcess)
{
    const QString directory = dir.filePath(QStringLiteral("notifications"));
    PlenkoServices bundle = services();
    // Keeps the name but exchanges the center, so this process and the child meet in the same
    // directory under the same name.
    bundle.notifier = DatabaseChangeNotifier(name(), std::make_shared<FileNotificationCenter>(directory));
    DiagnosticsModel model(bundle);
    test::await(model.load());
    ASSERT_TRUE(model.isObserving());

    test::PostingChild poster;
    // The child is picked by its full test name, so this string has to change together with the
    // name of the test above. It starts after the registration has been asserted, so its post
    // finds a listener.
    poster.start(QStringLiteral("DiagnosticsModelChild.PostsWhenAsked"), directory, name());
    ASSERT_TRUE(poster.process.waitForFinished(deliveryTimeout));
    EXPECT_EQ(poster.process.exitCode(), 0);

    // Waiting for the child blocks, whereas this wait runs the event loop, through which the
    // notification can arrive.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.notificationsReceived() > 0; }, deliveryTimeout));
    EXPECT_EQ(model.notificationsReceived(), 1);
    EXPECT_TRUE(model.lastNotificationAt());
}

// A notification folder that is refused leaves the process deaf to other processes' changes; the report
// says why.
TEST_F(DiagnosticsModelTest, TheReportShowsWhyTheNotificationFolderIsRefused)
{
    const QString directory = dir.makeFolder(QStringLiteral("notifications"));
    // Mode 0701 gives the owner full access and others the execute bit, which on a folder means
    // entering it. Setting it explicitly keeps the umask out of the test.
    ASSERT_EQ(::chmod(QFile::encodeName(directory).constData(), 0701), 0);
    PlenkoServices bundle = services();
    bundle.notifier = DatabaseChangeNotifier(name(), std::make_shared<FileNotificationCenter>(directory));
    DiagnosticsModel model(bundle);
    test::await(model.load());

    EXPECT_FALSE(model.isObserving());
    ASSERT_EQ(model.state().kind, DiagnosticsModel::State::Kind::ready);
    EXPECT_EQ(model.state().report->notificationProblem,
        QStringLiteral("The notification folder ") + directory
            + QStringLiteral(" is refused: other users may enter it (mode 0701)."));
}

} // namespace
} // namespace plenko
