#include "time/Ticker.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

using namespace plenko;

namespace {

TEST(IntervalTicker, TicksOnTheEventLoopAndATickMayStopIt)
{
    IntervalTicker ticker;
    QEventLoop loop;
    int ticks = 0;
    ticker.start([&] {
        ++ticks;
        ticker.stop(); // drops the callback while it runs
        loop.quit();
    });
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit); // only a guard against a ticker that never ticks
    loop.exec();
    EXPECT_EQ(ticks, 1);
}

} // namespace
