#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <coroutine>

namespace plenko {

// Awaits a future and always resumes from the awaiting thread's event loop, also when the future has
// already finished: a caller never runs on synchronously past a request, whichever thread is faster.
template <typename T>
struct ResumeFromEventLoop {
    QFuture<T> future;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        auto* watcher = new QFutureWatcher<T>();
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, awaiting] {
            watcher->deleteLater();
            awaiting.resume();
        });
        watcher->setFuture(future);
    }
    T await_resume() { return future.result(); }
};

} // namespace plenko
