// Board loads of 10,000 and of 100 cards whose folders are on disk where their bookmarks say, each beside two
// floors. A load that finds nothing new reads the cards, resolves every bookmark off the main thread and reads
// the projects, tags, tag links and checklist progress, so the times are wall-clock times.
// - The parallel floor (pfloor) does what the load cannot do without: the load's reads (the change stamps, the
//   cards with each column read, the projects, tags, tag links and checklist progress) on one thread, then one
//   stat(2) per folder in the chunks of the resolution on the global pool, started from a pool thread as the
//   load's background step is. This is the floor the load is held to.
// - The serial floor (floor, kept for comparison) is one SELECT of the cards and the stats in a plain loop on
//   one thread: it bounds a load that resolved on one thread, and flatters one that resolves on the pool.
// The reload after one status change (a move to the top of the next column, then the load) sits beside the same
// floors with one UPDATE before them. The loads take both floors in every round (counters floor_ms, pfloor_ms,
// x_floor and x_pfloor), for a machine whose load changes while it runs.
#include "board/BoardModel.h"
#include "storage/Card.h"
#include "support/BesideFloor.h"
#include "support/BoardOnDisk.h"
#include "support/StatFloor.h"

#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

const char* const selectAllSQL = "SELECT id, bookmark, display_path, display_name, status, priority, project_id,\n"
                                 "deadline, sort_order, is_missing, created_at, status_changed_at,\n"
                                 "last_seen_file_count, finder_tag, title, goal FROM cards ORDER BY sort_order";
// What the load reads besides the cards: the three change stamps it takes (before its first read, in the
// write-back and in the read after it), the projects, tags, tag links and checklist progress.
const char* const otherReadsSQL[] = {"PRAGMA data_version", "PRAGMA schema_version", "PRAGMA data_version",
    "PRAGMA schema_version", "PRAGMA data_version", "PRAGMA schema_version",
    "SELECT id, name, color FROM projects ORDER BY name COLLATE NOCASE",
    "SELECT id, name, color FROM tags ORDER BY name COLLATE NOCASE", "SELECT card_id, tag_id FROM card_tags",
    "SELECT card_id, count(*), sum(is_done)\nFROM checklist_items GROUP BY card_id"};
const char* const statusChangeSQL = "UPDATE cards SET status = ?, sort_order = ?, status_changed_at = ?\n"
                                    "WHERE id = ?";

// A column read as the load reads it, by what it holds: a number read as text would be turned into text first,
// which the load never asks for.
void readColumn(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        benchmark::DoNotOptimize(sqlite3_column_int64(statement, column));
        break;
    case SQLITE_FLOAT:
        benchmark::DoNotOptimize(sqlite3_column_double(statement, column));
        break;
    case SQLITE_BLOB:
        benchmark::DoNotOptimize(sqlite3_column_blob(statement, column));
        break;
    case SQLITE_TEXT:
        benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
        break;
    default:
        break;
    }
}

// The loaded board, with the floor's own connection beside the board's.
class Board : public plenko::bench::LoadedBoard {
public:
    // One SELECT of every card with each column read.
    void selectCards()
    {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(raw, selectAllSQL, -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int column = 0; column < 16; ++column)
                readColumn(select, column);
        }
        sqlite3_finalize(select);
    }

    // Each statement stepped to its end, each column of each row read.
    void readAll(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(raw, sql, -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                readColumn(statement, column);
        }
        sqlite3_finalize(statement);
    }

    // The serial floor: the cards' SELECT, and one stat per folder on this thread.
    void readFloor()
    {
        selectCards();
        plenko::bench::statSerially(board->paths);
    }

    // The parallel floor: the load's reads on this thread, and the stats on the pool as the load resolves.
    void parallelFloor()
    {
        for (const char* sql : otherReadsSQL)
            readAll(sql);
        selectCards();
        plenko::bench::statInChunksFromThePool(board->paths);
    }

    // One UPDATE of a card's status, sort order and status date, committed on its own, then a read floor. The
    // first card goes back and forth between two columns.
    void statusChangeFloor()
    {
        statusChangeThen([&] { readFloor(); });
    }
    void statusChangeParallelFloor()
    {
        statusChangeThen([&] { parallelFloor(); });
    }
    template <typename Floor>
    void statusChangeThen(Floor read)
    {
        floorMovesToWaiting = !floorMovesToWaiting;
        updateFloor(QByteArrayLiteral("CARD-00000"), floorMovesToWaiting ? "waiting" : "not_started", --floorSortOrder);
        read();
    }

    void updateFloor(const QByteArray& id, const char* status, double sortOrder)
    {
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(raw, statusChangeSQL, -1, &update, nullptr);
        sqlite3_bind_text(update, 1, status, -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(update, 2, sortOrder);
        sqlite3_bind_int64(update, 3, 1700000000);
        sqlite3_bind_text(update, 4, id.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(update) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(raw));
        sqlite3_finalize(update);
    }

    bool floorMovesToWaiting = false;
    double floorSortOrder = 0;
};

BENCHMARK_DEFINE_F(Board, Reload)(benchmark::State& state)
{
    plenko::bench::BesideFloor rounds;
    for (auto _ : state) {
        rounds.floor(state, "floor", [&] { readFloor(); });
        rounds.floor(state, "pfloor", [&] { parallelFloor(); });
        rounds.subject([&] { QCoro::waitFor(model->reload()); });
    }
    rounds.report(state);
    state.SetItemsProcessed(state.iterations() * cardCount);
}

BENCHMARK_DEFINE_F(Board, Floor)(benchmark::State& state)
{
    for (auto _ : state)
        readFloor();
    state.SetItemsProcessed(state.iterations() * cardCount);
}

BENCHMARK_DEFINE_F(Board, ParallelFloor)(benchmark::State& state)
{
    for (auto _ : state)
        parallelFloor();
    state.SetItemsProcessed(state.iterations() * cardCount);
}

// Each round moves another card to the top of the next column, and the board reloads.
BENCHMARK_DEFINE_F(Board, StatusChangeReload)(benchmark::State& state)
{
    const auto& statuses = plenko::allCases<plenko::CardStatus>();
    qsizetype round = 0;
    plenko::bench::BesideFloor rounds;
    for (auto _ : state) {
        rounds.floor(state, "floor", [&] { statusChangeFloor(); });
        rounds.floor(state, "pfloor", [&] { statusChangeParallelFloor(); });
        const plenko::Card card = model->cards().at((round++ * 7919) % cardCount);
        const auto at = std::find(std::begin(statuses), std::end(statuses), card.status) - std::begin(statuses);
        rounds.subject([&] { QCoro::waitFor(model->setStatus(statuses[(at + 1) % 4], card)); });
    }
    if (model->errorMessage())
        state.SkipWithError(model->errorMessage()->toStdString().c_str());
    rounds.report(state);
    state.SetItemsProcessed(state.iterations() * cardCount);
}

BENCHMARK_DEFINE_F(Board, StatusChangeFloor)(benchmark::State& state)
{
    for (auto _ : state)
        statusChangeFloor();
    state.SetItemsProcessed(state.iterations() * cardCount);
}

BENCHMARK_DEFINE_F(Board, StatusChangeParallelFloor)(benchmark::State& state)
{
    for (auto _ : state)
        statusChangeParallelFloor();
    state.SetItemsProcessed(state.iterations() * cardCount);
}

BENCHMARK_REGISTER_F(Board, Reload)->Arg(10000)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Board, Floor)->Arg(10000)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Board, StatusChangeReload)->Arg(10000)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Board, StatusChangeFloor)->Arg(10000)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Board, ParallelFloor)->Arg(10000)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Board, StatusChangeParallelFloor)
    ->Arg(10000)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
