/*
 * Runs submitted jobs on one worker thread, which takes them in turn from a queue guarded by a
 * mutex.
 */
#include "storage/SerialExecutor.h"

#include <QtGlobal>

namespace plenko {

// worker is the last member declared, so the mutex, the queue and the flag exist before loop
// starts to use them.
SerialExecutor::SerialExecutor()
    : worker([this] { loop(); })
{
}

SerialExecutor::~SerialExecutor()
{
    // A job that released the last owner would wait here for itself.
    Q_ASSERT(!isCurrentThread());
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    worker.join();
}

void SerialExecutor::submit(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

void SerialExecutor::loop()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            // An empty queue here means stopping is set; jobs left at shutdown run before the loop
            // returns.
            if (jobs.empty())
                return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        // The lock is released by now, so a job can call submit itself without deadlock.
        job();
    }
}

} // namespace plenko
