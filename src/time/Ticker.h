#pragma once

#include <QTimer>

#include <functional>

namespace plenko {

// Calls back about once a second on the thread that started it, until stopped. The timer's one
// schedule; tests hand in one they fire by hand.
class Ticker {
public:
    virtual ~Ticker() = default;

    // Replaces the schedule that runs, if any.
    virtual void start(std::function<void()> tick) = 0;
    virtual void stop() = 0;
};

// A one-second timer of the thread's event loop. Each tick recomputes from the clock, so a late one
// loses nothing.
class IntervalTicker final : public Ticker {
public:
    IntervalTicker();

    void start(std::function<void()> tick) override;
    void stop() override;

private:
    QTimer timer;
    std::function<void()> callback;
};

} // namespace plenko
