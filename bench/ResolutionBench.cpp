// Resolving a board of 10,000 cards whose folders are where their bookmarks say, beside two floors: one stat(2)
// per folder (the statx(2) a resolution makes) in a plain loop (stat_loop, kept for comparison), and the same stats in
// the chunks of the resolution on the same threads of the global pool (parallel_stat_loop), the floor that resolveAll
// is held to. Both are taken in every round of ResolveAll (their medians as stat_loop_ms and parallel_stat_loop_ms, the
// median ratios of each round as x_stat_loop and x_parallel_stat_loop), and on their own. Times are wall-clock times;
// freeing the resolutions afterwards is not timed (a load frees them on the pool once it has assigned the next ones).
#include "storage/Card.h"
#include "storage/CardResolution.h"
#include "storage/FilePlatform.h"
#include "storage/SecurityScopedBookmark.h"
#include "support/BesideFloor.h"
#include "support/StatFloor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int folderCount = 10000;

// Creates real folders and a card for each, then times resolving the cards against bare stat calls
// on the same paths.
class Board : public benchmark::Fixture {
public:
    // The temporary folder lives as long as the fixture object, so a repeated SetUp finds its
    // folders already there; mkdir then returns false, which is ignored, and only the lists are
    // filled again.
    void SetUp(const benchmark::State&) override
    {
        platform = plenko::FilePlatform::system();
        for (int i = 0; i < folderCount; ++i) {
            const QString path = QDir(dir.path()).filePath(QStringLiteral("Folder %1").arg(i));
            QDir().mkdir(path);
            plenko::Card card;
            card.id = QString::number(i);
            card.bookmark = plenko::SecurityScopedBookmark::create(platform, QUrl::fromLocalFile(path));
            card.displayPath = path;
            card.displayName = QStringLiteral("Folder %1").arg(i);
            cards.append(card);
            // Encoded here so that StatLoop times the system call alone, not the conversion to the
            // file system's encoding.
            paths.append(QFile::encodeName(path));
        }
    }
    void TearDown(const benchmark::State&) override
    {
        // Without this a second SetUp on the same fixture would append to full lists, and 10,000
        // cards would become 20,000.
        cards.clear();
        paths.clear();
    }

    QTemporaryDir dir;
    plenko::FilePlatform platform;
    QList<plenko::Card> cards;
    QList<QByteArray> paths;
};

BENCHMARK_DEFINE_F(Board, ResolveAll)(benchmark::State& state)
{
    plenko::bench::BesideFloor rounds;
    for (auto _ : state) {
        rounds.floor(state, "stat_loop", [&] { plenko::bench::statSerially(paths); });
        rounds.floor(state, "parallel_stat_loop", [&] { plenko::bench::statInChunks(paths); });
        QHash<QString, plenko::CardResolution> resolutions;
        rounds.subject([&] { resolutions = plenko::CardResolution::resolveAll(platform, cards); });
        // A load lets its maps go on the pool, after it has shown them.
        state.PauseTiming();
        resolutions = {};
        state.ResumeTiming();
    }
    rounds.report(state);
    state.SetItemsProcessed(state.iterations() * cards.size());
}

BENCHMARK_DEFINE_F(Board, StatLoop)(benchmark::State& state)
{
    for (auto _ : state)
        plenko::bench::statSerially(paths);
    state.SetItemsProcessed(state.iterations() * paths.size());
}

BENCHMARK_DEFINE_F(Board, ParallelStatLoop)(benchmark::State& state)
{
    for (auto _ : state)
        plenko::bench::statInChunks(paths);
    state.SetItemsProcessed(state.iterations() * paths.size());
}

BENCHMARK_REGISTER_F(Board, ResolveAll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Board, StatLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Board, ParallelStatLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
