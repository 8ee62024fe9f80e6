#pragma once

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>

namespace plenko {

namespace detail {

// The chunks of one inChunks call, shared with the pool's helpers. A helper that starts after every chunk was
// taken finds nothing left and ends without touching the work, which may be gone by then.
template <typename Work>
struct ChunkRun {
    ChunkRun(qsizetype count, qsizetype chunkSize, const Work& work)
        : count(count)
        , chunkSize(chunkSize)
        , chunkCount((count + chunkSize - 1) / chunkSize)
        , work(&work)
        , done(new std::atomic<bool>[static_cast<std::size_t>(chunkCount)])
    {
        for (qsizetype i = 0; i < chunkCount; ++i)
            done[i].store(false, std::memory_order_relaxed);
    }

    // Works the next chunk nobody has taken; false when none is left.
    bool workNext()
    {
        const qsizetype chunk = next.fetch_add(1, std::memory_order_relaxed);
        if (chunk >= chunkCount)
            return false;
        const qsizetype begin = chunk * chunkSize;
        (*work)(begin, std::min(begin + chunkSize, count));
        done[chunk].store(true, std::memory_order_release);
        done[chunk].notify_all();
        return true;
    }

    // Until the chunk is done, working others meanwhile: the call ends even while the pool is busy.
    void awaitChunk(qsizetype chunk)
    {
        while (!done[chunk].load(std::memory_order_acquire)) {
            if (!workNext())
                done[chunk].wait(false, std::memory_order_acquire);
        }
    }

    void help()
    {
        while (workNext()) { }
    }

    const qsizetype count;
    const qsizetype chunkSize;
    const qsizetype chunkCount;
    const Work* const work;
    std::atomic<qsizetype> next {0};

    const std::unique_ptr<std::atomic<bool>[]> done;
};

} // namespace detail

// Runs work(begin, end) over the positions [0, count) cut into chunks of chunkSize, in ascending order of
// chunks, several at once on the threads of the global pool with the calling thread among the workers; and, on
// the calling thread, collect(begin, end) for each chunk in order as soon as it is done, while later chunks are
// still being worked. Returns when every chunk is done and collected. A count that fills one chunk or less
// is worked and collected here, in one call each, and no count at all makes no call. The chunks must not
// depend on one another, and neither function may throw.
template <typename Work, typename Collect>
void inChunks(qsizetype count, qsizetype chunkSize, const Work& work, const Collect& collect)
{
    if (count <= chunkSize) {
        if (count > 0) {
            work(qsizetype(0), count);
            collect(qsizetype(0), count);
        }
        return;
    }
    const auto run = std::make_shared<detail::ChunkRun<Work>>(count, chunkSize, work);
    QThreadPool* const pool = QThreadPool::globalInstance();
    const qsizetype helpers = std::min<qsizetype>(run->chunkCount - 1, pool->maxThreadCount());
    for (qsizetype i = 0; i < helpers; ++i) {
        pool->start([run] { run->help(); });
    }
    for (qsizetype chunk = 0; chunk < run->chunkCount; ++chunk) {
        run->awaitChunk(chunk);
        const qsizetype begin = chunk * chunkSize;
        collect(begin, std::min(begin + chunkSize, count));
    }
}

// The same with nothing to collect.
template <typename Work>
void inChunks(qsizetype count, qsizetype chunkSize, const Work& work)
{
    inChunks(count, chunkSize, work, [](qsizetype, qsizetype) {});
}

} // namespace plenko
