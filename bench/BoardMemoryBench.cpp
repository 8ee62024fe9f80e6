// The memory a board of 10,000 and of 50,000 cards holds, whose folders are on disk where their bookmarks say:
// once it has loaded and the board window's content is shown over it (shown_MB), and after 50 further loads that
// find nothing new (after_reloads_MB), as the resident set of the process; their ratio is x_shown. The heap's
// bytes in use at both points (heap_shown_MB, heap_after_reloads_MB) tell memory the program holds from memory
// the allocator keeps. One round each: the figures are sizes, not times.
#include "board/BoardModel.h"
#include "board/widgets/BoardView.h"
#include "support/BoardOnDisk.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QWindow>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr int reloads = 50;

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024) : 0;
}

double heapMegabytes()
{
    return double(mallinfo2().uordblks) / (1024 * 1024);
}

// What is still running or queued on the pool (a load lets its lists go there) has ended, and the events it
// posted are handled.
void settle()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

void boardMemory(benchmark::State& state)
{
    const int cardCount = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    plenko::bench::BoardOnDisk board(dir.path(), cardCount);
    plenko::BoardModel& model = *board.model;

    for (auto _ : state) {
        board.load(cardCount);
        plenko::BoardView view(model);
        view.resize(1180, 760);
        view.show();
        while (!view.windowHandle() || !view.windowHandle()->isExposed())
            QCoreApplication::processEvents();
        view.repaint();
        settle();
        const double shown = residentMegabytes();
        const double heapShown = heapMegabytes();

        for (int i = 0; i < reloads; ++i) {
            QCoro::waitFor(model.reload());
            QCoreApplication::processEvents();
        }
        settle();
        const double after = residentMegabytes();
        state.counters["shown_MB"] = shown;
        state.counters["after_reloads_MB"] = after;
        state.counters["x_shown"] = after / shown;
        state.counters["heap_shown_MB"] = heapShown;
        state.counters["heap_after_reloads_MB"] = heapMegabytes();
    }
}

BENCHMARK(boardMemory)->Arg(10000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
