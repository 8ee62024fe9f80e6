#pragma once

#include "time/Ticker.h"

#include <memory>

namespace plenko::test {

// A ticker that ticks only when the test says so. The test keeps state() after handing the ticker over.
class ManualTicker final : public Ticker {
public:
    struct State {
        std::function<void()> tick;
        int starts = 0;
        bool released = false;
        bool active() const { return bool(tick); }
        // One tick, as the interval timer would deliver it; nothing while stopped.
        void fire() const
        {
            const std::function<void()> current = tick;
            if (current)
                current();
        }
    };

    ManualTicker()
        : shared(std::make_shared<State>())
    {
    }

    ~ManualTicker() override
    {
        shared->tick = nullptr;
        shared->released = true;
    }
    ManualTicker(const ManualTicker&) = delete;
    ManualTicker& operator=(const ManualTicker&) = delete;

    std::shared_ptr<State> state() const { return shared; }

    void start(std::function<void()> tick) override
    {
        shared->tick = std::move(tick);
        ++shared->starts;
    }
    void stop() override { shared->tick = nullptr; }

private:
    std::shared_ptr<State> shared;
};

} // namespace plenko::test
