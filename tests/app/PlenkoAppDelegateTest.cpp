#include "app/PlenkoAppDelegate.h"

#include "support/FakeSleepMonitor.h"

#include <QFuture>
#include <QPromise>
#include <QtCore/qtestsupport_core.h>

#include <qcoro/qcorofuture.h>

#include <QTimer>

#include <gtest/gtest.h>

namespace plenko {
namespace {

using namespace std::chrono_literals;

constexpr int eventTimeout = 10000; // milliseconds

QCoro::Task<> untilFinished(QFuture<void> future)
{
    co_await future;
}

// A stop of the running session that ends when the test says so.
struct ManualStop {
    int calls = 0;
    std::shared_ptr<QPromise<void>> pending;

    std::function<QCoro::Task<>()> hook()
    {
        return [this] {
            ++calls;
            pending = std::make_shared<QPromise<void>>();
            pending->start();
            return untilFinished(pending->future());
        };
    }
    void finish() const { pending->finish(); }
};

class PlenkoAppDelegateTest : public ::testing::Test {
protected:
    // A delegate whose hooks say a session runs, and whose stop the test ends.
    void installHooks()
    {
        delegate.hasRunningTimer = [this] { return running; };
        delegate.stopRunningTimer = stop.hook();
    }

    int quits = 0;
    DesktopApplication application {[this] { ++quits; }};
    std::shared_ptr<test::FakeSleepMonitor> workspace = std::make_shared<test::FakeSleepMonitor>();
    // Short, so that the test of a hanging stop does not wait the real three seconds.
    PlenkoAppDelegate delegate {workspace, 20ms};
    bool running = true;
    ManualStop stop;

    void SetUp() override
    {
        application.setDelegate(&delegate);
        application.finishLaunching();
    }
};

TEST(PlenkoAppDelegateLimit, AQuitWaitsThreeSecondsAtMost)
{
    EXPECT_EQ(PlenkoAppDelegate::terminationLimit, 3000ms);
}

TEST_F(PlenkoAppDelegateTest, QuitsAtOnceWithoutHooksOrWithoutARunningSession)
{
    // Before start-up installed the hooks: nothing runs.
    application.terminate();
    EXPECT_EQ(quits, 1);

    int otherQuits = 0;
    DesktopApplication other([&] { ++otherQuits; });
    other.setDelegate(&delegate);
    installHooks();
    running = false;
    other.terminate();
    EXPECT_EQ(otherQuits, 1);
    EXPECT_EQ(stop.calls, 0);
    EXPECT_FALSE(other.isAwaitingTerminationReply());
}

TEST_F(PlenkoAppDelegateTest, QuitWithARunningSessionWaitsForTheStopAndRepliesOnce)
{
    installHooks();
    application.terminate();
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(stop.calls, 1);
    EXPECT_TRUE(application.isAwaitingTerminationReply());
    EXPECT_FALSE(delegate.didReplyToTermination());

    // A second request while the first waits starts no second stop.
    application.terminate();
    EXPECT_EQ(stop.calls, 1);

    stop.finish();
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits > 0; }, eventTimeout));
    EXPECT_TRUE(delegate.didReplyToTermination());
    // The time limit was called off: nothing is left to reply a second time.
    EXPECT_TRUE(delegate.findChildren<QTimer*>().isEmpty());
    EXPECT_EQ(quits, 1);
}

TEST_F(PlenkoAppDelegateTest, AStopThatHangsIsCutOffByTheTimeLimit)
{
    installHooks();
    application.terminate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits > 0; }, eventTimeout));
    EXPECT_TRUE(delegate.didReplyToTermination());
    EXPECT_EQ(quits, 1);

    // The stop ending late finds the reply given: once it has resumed (and dropped its time limit), no
    // second reply went out.
    stop.finish();
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate.findChildren<QTimer*>().isEmpty(); }, eventTimeout));
    EXPECT_EQ(quits, 1);
}

TEST_F(PlenkoAppDelegateTest, AStopThatEndsBeforeTheAnswerStillQuits)
{
    delegate.hasRunningTimer = [] { return true; };
    int stops = 0;
    delegate.stopRunningTimer = [&stops]() -> QCoro::Task<> {
        ++stops;
        co_return;
    };
    application.terminate();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(application.isAwaitingTerminationReply());
}

TEST_F(PlenkoAppDelegateTest, SleepWithARunningSessionStartsOneStopAndHoldsTheSleepUntilItEnds)
{
    installHooks();
    const auto sleep = workspace->sleep();
    EXPECT_EQ(stop.calls, 1);
    EXPECT_FALSE(sleep->released);
    stop.finish();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sleep->released; }, eventTimeout));
    EXPECT_EQ(quits, 0);

    running = false;
    const auto idle = workspace->sleep();
    EXPECT_TRUE(idle->released);
    EXPECT_EQ(stop.calls, 1);
}

TEST(PlenkoAppDelegateLaunch, ListensForSleepOnceLaunched)
{
    const auto workspace = std::make_shared<test::FakeSleepMonitor>();
    PlenkoAppDelegate delegate(workspace);
    DesktopApplication application([] {});
    application.setDelegate(&delegate);
    EXPECT_FALSE(workspace->isObserved());
    application.finishLaunching();
    EXPECT_TRUE(workspace->isObserved());
}

} // namespace
} // namespace plenko
