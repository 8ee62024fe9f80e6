// A board load of 10,000 cards whose folders are on disk where their bookmarks say, beside its floor: one
// SELECT of the cards and one stat(2) per folder in a plain loop. A load that finds nothing new reads the
// cards twice, resolves every bookmark off the main thread and reads the projects, tags, tag links and
// checklist progress, so the times are wall-clock times.
#include "board/BoardModel.h"
#include "board/BoardPlatform.h"
#include "platform/ExtendedAttributes.h"
#include "platform/JsonPreferenceSuite.h"
#include "platform/NotificationCenter.h"
#include "storage/Card.h"
#include "storage/Database.h"
#include "storage/PlenkoServices.h"
#include "storage/Schema.h"
#include "storage/SecurityScopedBookmark.h"
#include "time/FocusSettings.h"
#include "time/TimerModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int cardCount = 10000;

// A load that writes nothing posts nothing; the services bundle still needs a notifier.
class NoNotifications final : public plenko::NotificationCenter {
public:
    int post(const QString&) override { return statusOk; }
    RegistrationResult registerObserver(const QString&, Handler) override { return {}; }
};

class Board : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override
    {
        dir = std::make_unique<QTemporaryDir>();
        const QString path = dir->filePath(QStringLiteral("Plenko.sqlite"));
        auto connection = plenko::SQLiteConnection::open(path, plenko::SQLiteConnection::Access::readWrite);
        connection->configure();
        plenko::Schema::migrate(*connection);
        database = std::make_shared<plenko::Database>(connection, path, std::nullopt);

        plenko::BoardPlatform platform;
        platform.files = plenko::FilePlatform::system();
        platform.preferences
            = std::make_shared<plenko::JsonPreferenceSuiteProvider>(dir->filePath(QStringLiteral("config")));
        platform.attributes = std::make_shared<plenko::LinuxExtendedAttributes>();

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

        plenko::PlenkoServices services {
            plenko::AppGroupContainer {QStringLiteral("bench.group"), QUrl::fromLocalFile(dir->path())}, database,
            plenko::DatabaseChangeNotifier(
                QStringLiteral("bench.group.databaseDidChange"), std::make_shared<NoNotifications>()),
            {}};
        focus = std::make_shared<plenko::FocusSettings>(
            platform.preferences->open(QStringLiteral("io.fennimark.Plenko")));
        timer = std::make_unique<plenko::TimerModel>(services, focus);
        model = std::make_unique<plenko::BoardModel>(services, *timer, platform);
        // The first load finds every folder where it was recorded: nothing is written back.
        QCoro::waitFor(model->reload());
        if (model->cards().size() != cardCount || model->errorMessage())
            throw std::runtime_error("the board did not load");

        if (sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr)
            != SQLITE_OK)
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
        paths.clear();
        dir.reset();
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::shared_ptr<plenko::Database> database;
    std::shared_ptr<plenko::FocusSettings> focus;
    std::unique_ptr<plenko::TimerModel> timer;
    std::unique_ptr<plenko::BoardModel> model;
    sqlite3* raw = nullptr;
    QList<QByteArray> paths;
};

BENCHMARK_DEFINE_F(Board, Reload)(benchmark::State& state)
{
    for (auto _ : state)
        QCoro::waitFor(model->reload());
    state.SetItemsProcessed(state.iterations() * cardCount);
}

BENCHMARK_DEFINE_F(Board, Floor)(benchmark::State& state)
{
    const char* const sql = "SELECT id, bookmark, display_path, display_name, status, priority, project_id,\n"
                            "deadline, sort_order, is_missing, created_at, status_changed_at,\n"
                            "last_seen_file_count, finder_tag, title, goal FROM cards ORDER BY sort_order";
    for (auto _ : state) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(raw, sql, -1, &select, nullptr);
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
    state.SetItemsProcessed(state.iterations() * cardCount);
}

BENCHMARK_REGISTER_F(Board, Reload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Board, Floor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
