// Adding 1 and 100 new folders in one batch (as one `--add` hands them over) to boards of 10,000 and of 50,000
// cards whose folders are on disk where their bookmarks say, beside the floor of such a batch: one stat(2) per
// new folder, the inserts (each its own write transaction that reads the column's largest order first, as the
// batch writes them) and one reload of the board. The floor is taken in every round, just before the batch and
// with the benchmark's clock stopped (counters floor_ms and x_floor); between rounds the added cards are
// deleted again and the board reloaded, untimed. Times are wall-clock times.
#include "board/BoardModel.h"
#include "board/BoardPlatform.h"
#include "platform/ExtendedAttributes.h"
#include "platform/JsonPreferenceSuite.h"
#include "storage/Card.h"
#include "storage/Database.h"
#include "storage/SecurityScopedBookmark.h"
#include "support/BenchServices.h"
#include "support/BesideFloor.h"
#include "support/StatFloor.h"
#include "time/FocusSettings.h"
#include "time/TimerModel.h"

#include <QDir>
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

// The board of state.range(0) cards, loaded; the floor's own connection beside the board's.
class Board : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State& state) override
    {
        const int cardCount = static_cast<int>(state.range(0));
        dir = std::make_unique<QTemporaryDir>();
        bundle = std::make_unique<plenko::bench::BenchServices>(dir->path());
        const std::shared_ptr<plenko::Database>& database = bundle->database;

        platform.files = plenko::FilePlatform::system();
        platform.preferences
            = std::make_shared<plenko::JsonPreferenceSuiteProvider>(dir->filePath(QStringLiteral("config")));
        platform.attributes = std::make_shared<plenko::LinuxExtendedAttributes>();

        auto begin = [](plenko::SQLiteConnection& c) { c.execute(QStringLiteral("BEGIN IMMEDIATE")); };
        QCoro::waitFor(database->run(std::move(begin)));
        QDir().mkpath(dir->filePath(QStringLiteral("folders")));
        for (int i = 0; i < cardCount; ++i) {
            const QString folder = makeFolder(QStringLiteral("folders/Folder %1").arg(i));
            plenko::Card card;
            card.id = QStringLiteral("CARD-%1").arg(i, 5, 10, QLatin1Char('0'));
            card.bookmark = plenko::SecurityScopedBookmark::create(platform.files, QUrl::fromLocalFile(folder));
            card.displayPath = folder;
            card.displayName = QStringLiteral("Folder %1").arg(i);
            card.status = plenko::allCases<plenko::CardStatus>()[i % 4];
            card.sortOrder = i / 4;
            QCoro::waitFor(database->insertCard(card));
        }
        auto commit = [](plenko::SQLiteConnection& c) { c.execute(QStringLiteral("COMMIT")); };
        QCoro::waitFor(database->run(std::move(commit)));

        focus = std::make_shared<plenko::FocusSettings>(
            platform.preferences->open(QStringLiteral("io.fennimark.Plenko")));
        timer = std::make_unique<plenko::TimerModel>(bundle->services, focus);
        model = std::make_unique<plenko::BoardModel>(bundle->services, *timer, platform);
        QCoro::waitFor(model->reload());
        if (model->cards().size() != cardCount || model->errorMessage())
            throw std::runtime_error("the board did not load");

        const QString path = dir->filePath(QStringLiteral("Plenko.sqlite"));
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
        bundle.reset();
        dir.reset();
    }

    QString makeFolder(const QString& relative)
    {
        const QString folder = dir->filePath(relative);
        QDir().mkdir(folder);
        return folder;
    }

    // count new folders, never on the board before.
    QList<QUrl> newFolders(int count)
    {
        QList<QUrl> folders;
        for (int i = 0; i < count; ++i)
            folders.append(QUrl::fromLocalFile(makeFolder(QStringLiteral("folders/New %1").arg(made++))));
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

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<plenko::bench::BenchServices> bundle;
    plenko::BoardPlatform platform;
    std::shared_ptr<plenko::FocusSettings> focus;
    std::unique_ptr<plenko::TimerModel> timer;
    std::unique_ptr<plenko::BoardModel> model;
    sqlite3* raw = nullptr;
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
            bookmarks.append(plenko::SecurityScopedBookmark::create(platform.files, folder));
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
