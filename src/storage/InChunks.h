#pragma once

#include <QList>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <utility>

namespace plenko {

// Runs work(begin, end) over the positions [0, count) cut into chunks of chunkSize, several chunks at once on
// the global thread pool, the calling thread among the workers; returns when every chunk is done. A count
// that fills one chunk or less is worked here, in one call, and no count at all makes no call. The chunks
// must not depend on one another.
template <typename Work>
void inChunks(qsizetype count, qsizetype chunkSize, const Work& work)
{
    if (count <= chunkSize) {
        if (count > 0)
            work(qsizetype(0), count);
        return;
    }
    QList<std::pair<qsizetype, qsizetype>> chunks;
    chunks.reserve((count + chunkSize - 1) / chunkSize);
    for (qsizetype begin = 0; begin < count; begin += chunkSize)
        chunks.append({begin, std::min(begin + chunkSize, count)});
    QtConcurrent::blockingMap(
        chunks, [&work](const std::pair<qsizetype, qsizetype>& chunk) { work(chunk.first, chunk.second); });
}

} // namespace plenko
