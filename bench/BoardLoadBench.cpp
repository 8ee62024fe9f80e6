// Board loads of 10,000 and of 100 cards whose folders are on disk where their bookmarks say, each beside its
// floor: one SELECT of the cards and one stat(2) per folder in a plain loop. A load that finds nothing new reads
// the cards, resolves every bookmark off the main thread and reads the projects, tags, tag links and checklist
// progress, so the times are wall-clock times. The reload after one status change (a move to the top of the
// next column, then the load) sits beside the same floor with one UPDATE before it. The loads also take their
// floor in every round (counters floor_ms and x_floor), for a machine whose load changes while it runs.
#include "board/BoardModel.h"
#include "board/BoardPlatform.h"
#include "platform/ExtendedAttributes.h"
#include "platform/JsonPreferenceSuite.h"
#include "storage/Card.h"
#include "storage/Database.h"
#include "storage/PlenkoServices.h"
#include "storage/SecurityScopedBookmark.h"
#include "support/BenchServices.h"
#include "time/FocusSettings.h"
#include "time/TimerModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

const char* const selectAllSQL = "SELECT id, bookmark, display_path, display_name, status, priority, project_id,\n"
                                 "deadline, sort_order, is_missing, created_at, status_changed_at,\n"
                                 "last_seen_file_count, finder_tag, title, goal FROM cards ORDER BY sort_order";
const char* const statusChangeSQL = "UPDATE cards SET status = ?, sort_order = ?, status_changed_at = ?\n"
                                    "WHERE id = ?";

// The board of state.range(0) cards, loaded once; the floor's own connection beside the board's.
class Board : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State& state) override
    {
        cardCount = static_cast<int>(state.range(0));
        dir = std::make_unique<QTemporaryDir>();
        const QString path = dir->filePath(QStringLiteral("Plenko.sqlite"));
        bundle = std::make_unique<plenko::bench::BenchServices>(dir->path());
        database = bundle->database;

        plenko::BoardPlatform platform;
        platform.files = plenko::FilePlatform::system();
        platform.preferences
            = std::make_shared<plenko::JsonPreferenceSuiteProvider>(dir->filePath(QStringLiteral("config")));
        platform.attributes = std::make_shared<plenko::LinuxExtendedAttributes>();

        // One transaction for every insert keeps the set-up short.
        auto begin = [](plenko::SQLiteConnection& c) { c.execute(QStringLiteral("BEGIN IMMEDIATE")); };
        QCoro::waitFor(database->run(std::move(begin)));
        const QString folders = dir->filePath(QStringLiteral("folders"));
        QDir().mkpath(folders);
        for (int i = 0; i < cardCount; ++i) {
            const QString folder = QDir(folders).filePath(QStringLiteral("Folder %1").arg(i));
            QDir().mkdir(folder);
            plenko::Card card;
            card.id = QStringLiteral("CARD-%1").arg(i, 5, 10, QLatin1Char('0'));
            card.bookmark = plenko::SecurityScopedBookmark::create(platform.files, QUrl::fromLocalFile(folder));
            card.displayPath = folder;
            card.displayName = QStringLiteral("Folder %1").arg(i);
            card.status = plenko::allCases<plenko::CardStatus>()[i % 4];
            card.sortOrder = i / 4;
            QCoro::waitFor(database->insertCard(card));
            paths.append(QFile::encodeName(folder));
        }
        auto commit = [](plenko::SQLiteConnection& c) { c.execute(QStringLiteral("COMMIT")); };
        QCoro::waitFor(database->run(std::move(commit)));

        const plenko::PlenkoServices& services = bundle->services;
        focus = std::make_shared<plenko::FocusSettings>(
            platform.preferences->open(QStringLiteral("io.fennimark.Plenko")));
        timer = std::make_unique<plenko::TimerModel>(services, focus);
        model = std::make_unique<plenko::BoardModel>(services, *timer, platform);
        // The first load finds every folder where it was recorded: nothing is written back.
        QCoro::waitFor(model->reload());
        if (model->cards().size() != cardCount || model->errorMessage())
            throw std::runtime_error("the board did not load");

        // Committing as the board's connection does: synchronous NORMAL in WAL mode.
        if (sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr)
                != SQLITE_OK
            || sqlite3_exec(raw, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the floor's connection");
    }

    void TearDown(const benchmark::State&) override
    {
        sqlite3_close_v2(raw);
        raw = nullptr;
        model.reset();
        timer.reset();
        focus.reset();
        database.reset();
        bundle.reset();
        paths.clear();
        dir.reset();
    }

    // One SELECT of every card with each column read, and one stat per folder.
    void readFloor()
    {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(raw, selectAllSQL, -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int column = 0; column < 16; ++column) {
                if (column == 1)
                    benchmark::DoNotOptimize(sqlite3_column_blob(select, column));
                else
                    benchmark::DoNotOptimize(sqlite3_column_text(select, column));
            }
        }
        sqlite3_finalize(select);
        for (const QByteArray& path : paths) {
            struct stat info { };
            benchmark::DoNotOptimize(::stat(path.constData(), &info));
        }
    }

    // One UPDATE of a card's status, sort order and status date, committed on its own, then the read floor. The
    // first card goes back and forth between two columns.
    void statusChangeFloor()
    {
        floorMovesToWaiting = !floorMovesToWaiting;
        updateFloor(QByteArrayLiteral("CARD-00000"), floorMovesToWaiting ? "waiting" : "not_started", --floorSortOrder);
        readFloor();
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

    int cardCount = 0;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<plenko::bench::BenchServices> bundle;
    std::shared_ptr<plenko::Database> database;
    std::shared_ptr<plenko::FocusSettings> focus;
    std::unique_ptr<plenko::TimerModel> timer;
    std::unique_ptr<plenko::BoardModel> model;
    sqlite3* raw = nullptr;
    QList<QByteArray> paths;
    bool floorMovesToWaiting = false;
    double floorSortOrder = 0;
};

// The floor is taken again in every round of a load, just before it and with the benchmark's clock stopped, so
// that a busy machine weighs on both alike: floor_ms is the median floor, x_floor the median of each round's load
// over its own floor.
class BesideFloor {
public:
    template <typename Work>
    void floor(benchmark::State& state, Work&& work)
    {
        state.PauseTiming();
        floors.push_back(secondsOf(work));
        state.ResumeTiming();
    }
    template <typename Work>
    void load(Work&& work)
    {
        loads.push_back(secondsOf(work));
    }
    void report(benchmark::State& state) const
    {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < loads.size(); ++i)
            ratios.push_back(loads[i] / floors[i]);
        state.counters["floor_ms"] = median(floors) * 1000;
        state.counters["x_floor"] = median(ratios);
    }

private:
    template <typename Work>
    static double secondsOf(Work&& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    static double median(std::vector<double> values)
    {
        if (values.empty())
            return 0;
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    }

    std::vector<double> floors;
    std::vector<double> loads;
};

BENCHMARK_DEFINE_F(Board, Reload)(benchmark::State& state)
{
    BesideFloor rounds;
    for (auto _ : state) {
        rounds.floor(state, [&] { readFloor(); });
        rounds.load([&] { QCoro::waitFor(model->reload()); });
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

// Each round moves another card to the top of the next column, and the board reloads.
BENCHMARK_DEFINE_F(Board, StatusChangeReload)(benchmark::State& state)
{
    const auto& statuses = plenko::allCases<plenko::CardStatus>();
    qsizetype round = 0;
    BesideFloor rounds;
    for (auto _ : state) {
        rounds.floor(state, [&] { statusChangeFloor(); });
        const plenko::Card card = model->cards().at((round++ * 7919) % cardCount);
        const auto at = std::find(std::begin(statuses), std::end(statuses), card.status) - std::begin(statuses);
        rounds.load([&] { QCoro::waitFor(model->setStatus(statuses[(at + 1) % 4], card)); });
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

BENCHMARK_REGISTER_F(Board, Reload)->Arg(10000)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Board, Floor)->Arg(10000)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Board, StatusChangeReload)->Arg(10000)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Board, StatusChangeFloor)->Arg(10000)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
