#pragma once

#include "storage/CardResolution.h"
#include "storage/InChunks.h"

#include <QByteArray>
#include <QList>
#include <QSemaphore>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace plenko::bench {

// One stat per path on the calling thread, the call a resolution makes: statx(2) for the basic fields and the
// birth time.
inline void statEach(const QList<QByteArray>& paths, qsizetype begin, qsizetype end)
{
    for (qsizetype i = begin; i < end; ++i) {
        struct statx info { };
        benchmark::DoNotOptimize(::statx(AT_FDCWD, paths.at(i).constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &info));
    }
}

inline void statSerially(const QList<QByteArray>& paths)
{
    statEach(paths, 0, paths.size());
}

// The same stats cut into the chunks of a board's resolution, on the global pool's threads with the calling
// thread among them, as resolveAll works.
inline void statInChunks(const QList<QByteArray>& paths)
{
    inChunks(paths.size(), CardResolution::cardsPerChunk,
        [&](qsizetype begin, qsizetype end) { statEach(paths, begin, end); });
}

// statInChunks called from a thread of the global pool while the calling thread waits, as a board's load
// resolves in a background task while the main thread waits for it.
inline void statInChunksFromThePool(const QList<QByteArray>& paths)
{
    QSemaphore done;
    QThreadPool::globalInstance()->start([&] {
        statInChunks(paths);
        done.release();
    });
    done.acquire();
}

} // namespace plenko::bench
