#include "time/Ticker.h"

namespace plenko {

IntervalTicker::IntervalTicker()
{
    timer.setInterval(1000);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [this] {
        // A tick may stop the ticker, which drops the callback: call a copy.
        const std::function<void()> current = callback;
        if (current)
            current();
    });
}

void IntervalTicker::start(std::function<void()> tick)
{
    callback = std::move(tick);
    timer.start();
}

void IntervalTicker::stop()
{
    timer.stop();
    callback = nullptr;
}

} // namespace plenko
