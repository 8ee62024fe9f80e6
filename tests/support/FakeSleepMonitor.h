#pragma once

#include "desktop/SleepMonitor.h"

#include <memory>

namespace plenko::test {

// Sleeps when the test says so; each sleep hands out a delay whose release the test can see.
class FakeSleepMonitor final : public SleepMonitor {
public:
    struct Sleep {
        bool released = false;
    };

    void observeWillSleep(Handler observer) override { handler = std::move(observer); }
    bool isObserved() const { return bool(handler); }

    // One will-sleep notice; what the returned record says of its delay once the handler has returned.
    std::shared_ptr<Sleep> sleep()
    {
        auto record = std::make_shared<Sleep>();
        if (handler)
            handler(std::make_shared<RecordedDelay>(record));
        else
            record->released = true;
        return record;
    }

private:
    class RecordedDelay final : public Delay {
    public:
        explicit RecordedDelay(std::shared_ptr<Sleep> record)
            : record(std::move(record))
        {
        }
        ~RecordedDelay() override { record->released = true; }

    private:
        std::shared_ptr<Sleep> record;
    };

    Handler handler;
};

} // namespace plenko::test
