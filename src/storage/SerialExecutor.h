#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace plenko {

// One dedicated thread that runs submitted jobs one at a time, in the order they were submitted.
// Destroying it lets the jobs already submitted finish, then joins the thread.
class SerialExecutor {
public:
    SerialExecutor();
    ~SerialExecutor();
    SerialExecutor(const SerialExecutor&) = delete;
    SerialExecutor& operator=(const SerialExecutor&) = delete;

    void submit(std::function<void()> job);
    bool isCurrentThread() const { return std::this_thread::get_id() == worker.get_id(); }

private:
    void loop();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::thread worker;
};

} // namespace plenko
