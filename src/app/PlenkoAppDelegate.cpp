/*
 * Holds back sleep and quit until a running session has been stopped, through two replaceable
 * hooks. For sleep, a coroutine keeps the delay object until the stop returns. For quit, the stop
 * races a timer, and both end in replyOnce, whose flag lets only the first of them answer.
 */
#include "app/PlenkoAppDelegate.h"

#include <QTimer>

namespace plenko {

PlenkoAppDelegate::PlenkoAppDelegate(
    std::shared_ptr<SleepMonitor> sleepMonitor, std::chrono::milliseconds limit, QObject* parent)
    : QObject(parent)
    , hasRunningTimer([] { return false; })
    , stopRunningTimer([]() -> QCoro::Task<> { co_return; })
    , sleepMonitor(std::move(sleepMonitor))
    , limit(limit)
{
}

PlenkoAppDelegate::~PlenkoAppDelegate() = default;

void PlenkoAppDelegate::applicationDidFinishLaunching(DesktopApplication&)
{
    if (!sleepMonitor)
        return;
    QPointer<PlenkoAppDelegate> self(this);
    sleepMonitor->observeWillSleep([self](std::shared_ptr<SleepMonitor::Delay> delay) {
        if (self)
            self->systemWillSleep(std::move(delay));
    });
}

void PlenkoAppDelegate::systemWillSleep(std::shared_ptr<SleepMonitor::Delay> delay)
{
    if (!hasRunningTimer())
        return;
    stopBeforeSleep(std::move(delay));
}

QCoro::Task<> PlenkoAppDelegate::stopBeforeSleep(std::shared_ptr<SleepMonitor::Delay> delay)
{
    // A copy, so that hooks replaced meanwhile do not pull the running stop from under it.
    const auto stop = stopRunningTimer;
    co_await stop();
    delay.reset();
}

ApplicationDelegate::TerminateReply PlenkoAppDelegate::applicationShouldTerminate(DesktopApplication& sender)
{
    if (!hasRunningTimer())
        return TerminateReply::terminateNow;
    // Cleared before the coroutine starts: it runs inside this call until it first suspends, so a
    // stop that finishes at once may already set the flag.
    replied = false;
    terminateAfterStop(QPointer<DesktopApplication>(&sender));
    return TerminateReply::terminateLater;
}

QCoro::Task<> PlenkoAppDelegate::terminateAfterStop(QPointer<DesktopApplication> application)
{
    QPointer<PlenkoAppDelegate> self(this);
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    // With a limit of 3000 ms and a stop that takes 5 s, this replies at 3 s and the later call
    // finds the flag set.
    connect(timer, &QTimer::timeout, this, [this, application] { replyOnce(application); });
    timer->start(limit);
    const QPointer<QTimer> mine(timer);

    const auto stop = stopRunningTimer;
    co_await stop();
    // The delegate may be destroyed during the wait, so no member is touched before this test.
    if (!self)
        co_return;
    // Deleting the timer cancels a timeout that has not fired yet.
    delete mine.data();
    replyOnce(application);
}

void PlenkoAppDelegate::replyOnce(const QPointer<DesktopApplication>& application)
{
    if (replied)
        return;
    replied = true;
    if (application)
        application->replyToApplicationShouldTerminate(true);
}

} // namespace plenko
