/*
 * Keeps posts, observers and preset answers in one State, guarded by its mutex and held through a
 * shared pointer. registerObserver adds an entry under a new id and returns an object whose
 * destruction removes that entry. deliver collects the matching handlers under the lock, then
 * calls them one by one with the lock free.
 */
#include "support/FakeNotificationCenter.h"

#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace plenko::test {

struct FakeNotificationCenter::State {
    struct Observer {
        QString name;
        // Shared so that deliver keeps the handler alive while it runs, even when the handler ends
        // its own registration and erases this entry.
        std::shared_ptr<const Handler> handler;
    };

    mutable std::mutex mutex;
    QStringList posts;
    int postStatus = statusOk;
    int registrationStatus = statusOk;
    std::optional<QString> problem;
    // Ordered by id, so handlers are delivered to in the order they were registered.
    std::map<quint64, Observer> observers;
    quint64 nextId = 1;
};

namespace {

class FakeRegistration final : public NotificationCenter::Registration {
public:
    explicit FakeRegistration(std::function<void()> end)
        : end(std::move(end))
    {
    }
    ~FakeRegistration() override { end(); }

private:
    std::function<void()> end;
};

} // namespace

FakeNotificationCenter::FakeNotificationCenter()
    : state(std::make_shared<State>())
{
}

int FakeNotificationCenter::post(const QString& name)
{
    const std::lock_guard lock(state->mutex);
    state->posts.append(name);
    return state->postStatus;
}

auto FakeNotificationCenter::registerObserver(const QString& name, Handler handler) -> RegistrationResult
{
    const std::lock_guard lock(state->mutex);
    // A refusal stores no observer, uses up no id and returns a null registration.
    if (state->registrationStatus != statusOk)
        return {state->registrationStatus, nullptr};
    // Ids are not reused, so the liveness check in deliver cannot take a newer observer for one
    // that has ended.
    const quint64 id = state->nextId++;
    state->observers.emplace(id, State::Observer {name, std::make_shared<const Handler>(std::move(handler))});
    // The weak pointer lets a registration outlive the center: ending it then finds no State and
    // does nothing.
    return {statusOk, std::make_unique<FakeRegistration>([weak = std::weak_ptr<State>(state), id] {
                if (const auto shared = weak.lock()) {
                    const std::lock_guard lock(shared->mutex);
                    shared->observers.erase(id);
                }
            })};
}

void FakeNotificationCenter::deliver(const QString& name)
{
    std::vector<std::pair<quint64, std::shared_ptr<const Handler>>> due;
    {
        // The lock ends with this block because std::mutex is not recursive: a handler that posts,
        // registers or ends a registration would otherwise deadlock. An observer added by a
        // handler waits for the next delivery.
        const std::lock_guard lock(state->mutex);
        for (const auto& [id, observer] : state->observers) {
            if (observer.name == name)
                due.emplace_back(id, observer.handler);
        }
    }
    for (const auto& [id, handler] : due) {
        // A handler may end its own or another registration.
        bool live = false;
        {
            const std::lock_guard lock(state->mutex);
            // If ids 1 and 2 are due and handler 1 ends registration 2, the count for 2 is 0 and
            // its handler is skipped.
            live = state->observers.count(id) > 0;
        }
        if (live)
            (*handler)();
    }
}

QStringList FakeNotificationCenter::posts() const
{
    const std::lock_guard lock(state->mutex);
    return state->posts;
}

int FakeNotificationCenter::observerCount(const QString& name) const
{
    const std::lock_guard lock(state->mutex);
    int count = 0;
    for (const auto& entry : state->observers) {
        if (entry.second.name == name)
            ++count;
    }
    return count;
}

void FakeNotificationCenter::setPostStatus(int status)
{
    const std::lock_guard lock(state->mutex);
    state->postStatus = status;
}

void FakeNotificationCenter::setRegistrationStatus(int status)
{
    const std::lock_guard lock(state->mutex);
    state->registrationStatus = status;
}

std::optional<QString> FakeNotificationCenter::problem() const
{
    const std::lock_guard lock(state->mutex);
    return state->problem;
}

void FakeNotificationCenter::setProblem(std::optional<QString> problem)
{
    const std::lock_guard lock(state->mutex);
    state->problem = std::move(problem);
}

} // namespace plenko::test
