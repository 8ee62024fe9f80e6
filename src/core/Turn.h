#pragma once

#include <QFuture>
#include <QPromise>

#include <memory>
#include <utility>

namespace plenko {

// A place in a chain of operations that run one after another. Taking a turn queues behind the turn
// taken before; the turn ends, letting the next one start, when the Turn goes, however its operation ended.
class Turn {
public:
    // chain holds the most recent turn's end and is given this one's.
    static Turn take(QFuture<void>& chain)
    {
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        QFuture<void> before = std::exchange(chain, promise->future());
        return Turn(std::move(before), std::move(promise));
    }

    Turn(Turn&&) = default;
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    Turn& operator=(Turn&&) = delete;
    ~Turn()
    {
        if (promise)
            promise->finish();
    }

    // Finished once the turn before this one has ended.
    const QFuture<void>& previous() const { return before; }
    // Finished once this turn has ended.
    QFuture<void> ended() const { return promise->future(); }

private:
    Turn(QFuture<void> before, std::shared_ptr<QPromise<void>> promise)
        : before(std::move(before))
        , promise(std::move(promise))
    {
    }

    QFuture<void> before;
    std::shared_ptr<QPromise<void>> promise;
};

} // namespace plenko
