// Adding 1 and 100 new folders in one batch (as one `--add` hands them over) to boards of 10,000 and of 50,000
// cards whose folders are on disk where their bookmarks say, beside the floor of such a batch: one stat(2) per
// new folder, the inserts (each its own write transaction that reads the column's largest order first, as the
// batch writes them) and one reload of the board. The floor is taken in every round, just before the batch and
// with the benchmark's clock stopped (counters floor_ms and x_floor); between rounds the added cards are
// deleted again and the board reloaded, untimed. Times are wall-clock times.
#include "board/BoardModel.h"
#include "storage/SecurityScopedBookmark.h"
#include "support/BesideFloor.h"
#include "support/BoardOnDisk.h"
#include "support/StatFloor.h"

#include <QFile>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace {

const char* const insertSQL = "INSERT INTO cards (id, bookmark, display_path, display_name, status, priority,\n"
                              "project_id, deadline, sort_order, is_missing, created_at, status_changed_at,\n"
                              "last_seen_file_count, finder_tag, title, goal)\n"
                              "VALUES (?, ?, ?, ?, 'not_started', 'later', NULL, NULL, ?, 0, ?, ?,\n"
                              "NULL, NULL, NULL, NULL)";

// The loaded board, with the floor's own connection beside the board's.
class Board : public plenko::bench::LoadedBoard {
public:
    // count new folders, never on the board before.
    QList<QUrl> newFolders(int count)
    {
        QList<QUrl> folders;
        for (int i = 0; i < count; ++i)
            folders.append(QUrl::fromLocalFile(board->makeFolder(QStringLiteral("New %1").arg(made++))));
        return folders;
    }

    void execute(const char* sql)
    {
        if (sqlite3_exec(raw, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(raw));
    }

    // One stat per folder, then each card inserted in its own transaction after reading the column's largest
    // order, then one reload.
    void floor(const QList<QUrl>& folders, const QList<QByteArray>& bookmarks)
    {
        QList<QByteArray> paths;
        for (const QUrl& folder : folders)
            paths.append(QFile::encodeName(folder.toLocalFile()));
        plenko::bench::statSerially(paths);
        for (qsizetype i = 0; i < folders.size(); ++i) {
            execute("BEGIN IMMEDIATE");
            sqlite3_stmt* largest = nullptr;
            sqlite3_prepare_v2(
                raw, "SELECT max(sort_order) FROM cards WHERE status = 'not_started'", -1, &largest, nullptr);
            sqlite3_step(largest);
            const double sortOrder = sqlite3_column_double(largest, 0) + 1;
            sqlite3_finalize(largest);

            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(raw, insertSQL, -1, &insert, nullptr);
            const QByteArray id = "FLOOR-" + QByteArray::number(made) + '-' + QByteArray::number(i);
            const QByteArray path = folders.at(i).toLocalFile().toUtf8();
            sqlite3_bind_text(insert, 1, id.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(insert, 2, bookmarks.at(i).constData(), int(bookmarks.at(i).size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, path.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, path.mid(path.lastIndexOf('/') + 1).constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 5, sortOrder);
            sqlite3_bind_int64(insert, 6, 1700000000);
            sqlite3_bind_int64(insert, 7, 1700000000);
            if (sqlite3_step(insert) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(raw));
            sqlite3_finalize(insert);
            execute("COMMIT");
        }
        QCoro::waitFor(model->reload());
    }

    // Back to the board before the round.
    void removeAdded()
    {
        execute("DELETE FROM cards WHERE id NOT LIKE 'CARD-%'");
        QCoro::waitFor(model->reload());
    }

    int made = 0;
};

BENCHMARK_DEFINE_F(Board, AddFolders)(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(1));
    const qsizetype before = model->cards().size();
    plenko::bench::BesideFloor rounds;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<QUrl> floorFolders = newFolders(count);
        QList<QByteArray> bookmarks;
        for (const QUrl& folder : floorFolders)
            bookmarks.append(plenko::SecurityScopedBookmark::create(board->platform.files, folder));
        const QList<QUrl> folders = newFolders(count);
        state.ResumeTiming();

        rounds.floor(state, "floor", [&] { floor(floorFolders, bookmarks); });
        state.PauseTiming();
        removeAdded();
        state.ResumeTiming();

        rounds.subject([&] { QCoro::waitFor(model->addFolders(folders)); });

        state.PauseTiming();
        if (model->cards().size() != before + count || model->errorMessage())
            state.SkipWithError("the folders were not added");
        removeAdded();
        state.ResumeTiming();
    }
    rounds.report(state);
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK_REGISTER_F(Board, AddFolders)
    ->Args({10000, 1})
    ->Args({10000, 100})
    ->Args({50000, 1})
    ->Args({50000, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
