/*
 * Checks that a change posted through one copy of a notifier reaches callbacks registered through
 * another, and that a registration lives as long as its observation. Behind the notifier stands
 * either a file-based center in a temporary directory, whose deliveries have to be waited for, or
 * a fake one, whose deliver() calls back at once and which counts registrations and posts. Failure
 * shows up differently on the two sides: observe() gives back an empty observation, while post()
 * simply returns.
 */
#include "storage/DatabaseChangeNotifier.h"

#include "platform/FileNotificationCenter.h"
#include "support/FakeNotificationCenter.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

namespace plenko {
namespace {

// Only an upper bound: qWaitFor returns as soon as its condition holds.
constexpr int deliveryTimeout = 10000; // milliseconds
const QString identifier = QStringLiteral("K4T7Q2WZ8N.group.io.fennimark.Plenko");

TEST(DatabaseChangeNotifierTest, NameIsIdentifierFollowedByDatabaseDidChange)
{
    EXPECT_EQ(DatabaseChangeNotifier::nameFor(identifier),
        QStringLiteral("K4T7Q2WZ8N.group.io.fennimark.Plenko.databaseDidChange"));
}

TEST(DatabaseChangeNotifierTest, CopiesMeetThroughFileCenterUntilObservationIsReleased)
{
    // Declared first so that it is destroyed last, after the observations and notifiers that use
    // the directory.
    test::TempDir temp;
    const DatabaseChangeNotifier observing(DatabaseChangeNotifier::nameFor(identifier),
        std::make_shared<FileNotificationCenter>(temp.filePath(QStringLiteral("notifications"))));
    const DatabaseChangeNotifier posting = observing;

    int released = 0;
    int witness = 0;
    auto releasedObservation = observing.observe([&] { ++released; });
    const auto witnessObservation = observing.observe([&] { ++witness; });
    ASSERT_TRUE(releasedObservation);
    ASSERT_TRUE(witnessObservation);

    posting.post();
    // Waits for both counters, as the test does not rely on which callback runs first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return released > 0 && witness > 0; }, deliveryTimeout));
    // Handles deliveries still queued, so that they are included in the count taken next and do
    // not look like calls made after the release.
    QCoreApplication::processEvents();

    // A second holder keeps the registration; the last one going ends it.
    const int heard = released;
    auto secondHolder = releasedObservation;
    releasedObservation.reset();
    secondHolder.reset();
    const int witnessed = witness;
    posting.post();
    // The witness proves that the second post was delivered; without it, an unchanged count could
    // just mean that delivery was slow.
    EXPECT_TRUE(QTest::qWaitFor([&] { return witness > witnessed; }, deliveryTimeout));
    QCoreApplication::processEvents();
    EXPECT_EQ(released, heard);
}

TEST(DatabaseChangeNotifierTest, ObservationHoldsRegistrationForItsLifetime)
{
    const auto center = std::make_shared<test::FakeNotificationCenter>();
    const DatabaseChangeNotifier notifier(DatabaseChangeNotifier::nameFor(identifier), center);
    int calls = 0;
    auto observation = notifier.observe([&] { ++calls; });
    ASSERT_TRUE(observation);
    EXPECT_TRUE(observation->token);
    EXPECT_EQ(center->observerCount(notifier.name), 1);

    center->deliver(notifier.name);
    EXPECT_EQ(calls, 1);
    observation.reset();
    EXPECT_EQ(center->observerCount(notifier.name), 0);
    center->deliver(notifier.name);
    EXPECT_EQ(calls, 1);
}

TEST(DatabaseChangeNotifierTest, FailedRegistrationGivesNoObservation)
{
    const auto fake = std::make_shared<test::FakeNotificationCenter>();
    fake->setRegistrationStatus(NotificationCenter::statusFailed);
    test::TempDir temp;
    const auto files = std::make_shared<FileNotificationCenter>(temp.filePath(QStringLiteral("notifications")));

    // Three ways to get no observation: a center that reports failure, a name with a slash that
    // the file center refuses, and no center at all.
    EXPECT_FALSE(DatabaseChangeNotifier(DatabaseChangeNotifier::nameFor(identifier), fake).observe([] {}));
    EXPECT_FALSE(DatabaseChangeNotifier(QStringLiteral("group/escape.databaseDidChange"), files).observe([] {}));
    EXPECT_FALSE(DatabaseChangeNotifier(DatabaseChangeNotifier::nameFor(identifier), nullptr).observe([] {}));
    EXPECT_EQ(fake->observerCount(DatabaseChangeNotifier::nameFor(identifier)), 0);
}

TEST(DatabaseChangeNotifierTest, PostIgnoresFailures)
{
    const auto fake = std::make_shared<test::FakeNotificationCenter>();
    fake->setPostStatus(NotificationCenter::statusFailed);
    const DatabaseChangeNotifier notifier(DatabaseChangeNotifier::nameFor(identifier), fake);
    notifier.post();
    // The fake records the post although it reports failure: one attempt, not repeated.
    EXPECT_EQ(fake->posts(), QStringList {notifier.name});

    test::TempDir temp;
    const QString directory = temp.filePath(QStringLiteral("notifications"));
    DatabaseChangeNotifier(QStringLiteral("../escape"), std::make_shared<FileNotificationCenter>(directory)).post();
    DatabaseChangeNotifier(notifier.name, nullptr).post();
    // Looks in the parent of the notifications directory, because "../escape" would land there.
    // Being empty also means that the notifications directory itself was not created.
    EXPECT_TRUE(QDir(temp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
}

} // namespace
} // namespace plenko
