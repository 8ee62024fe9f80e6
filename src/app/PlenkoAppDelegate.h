#pragma once

#include "desktop/DesktopApplication.h"
#include "desktop/SleepMonitor.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

class QTimer;

namespace plenko {

// Closes a running work session when the system goes to sleep and when the user quits. It knows nothing
// of the timer: the application model hands it the two hooks once start-up has succeeded; until then
// quit is immediate and sleep does nothing. Main thread only.
class PlenkoAppDelegate final : public QObject, public ApplicationDelegate {
    Q_OBJECT

public:
    // How long a quit waits for the stop.
    static constexpr std::chrono::milliseconds terminationLimit {3000};

    // The monitor tells of sleep; limit is for tests.
    explicit PlenkoAppDelegate(std::shared_ptr<SleepMonitor> sleepMonitor,
        std::chrono::milliseconds limit = terminationLimit, QObject* parent = nullptr);
    ~PlenkoAppDelegate() override;

    // Whether a session runs now.
    std::function<bool()> hasRunningTimer;
    // Ends the running session without asking for a rating; never fails.
    std::function<QCoro::Task<>()> stopRunningTimer;

    bool didReplyToTermination() const { return replied; }

    // Registers for the will-sleep notice, for the life of the process.
    void applicationDidFinishLaunching(DesktopApplication& application) override;
    // Starts one silent stop when a session runs; the delay is held until the stop is done.
    void systemWillSleep(std::shared_ptr<SleepMonitor::Delay> delay);
    // Later while a session runs: the reply follows the stop, or the time limit, whichever comes first.
    TerminateReply applicationShouldTerminate(DesktopApplication& sender) override;

private:
    QCoro::Task<> stopBeforeSleep(std::shared_ptr<SleepMonitor::Delay> delay);
    QCoro::Task<> terminateAfterStop(QPointer<DesktopApplication> application);
    void replyOnce(const QPointer<DesktopApplication>& application);

    const std::shared_ptr<SleepMonitor> sleepMonitor;
    const std::chrono::milliseconds limit;
    // Whether the quit under way has had its reply, from the stop or from its time limit.
    bool replied = false;
};

} // namespace plenko
