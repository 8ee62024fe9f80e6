// Loading the analytics over 100,000 sessions on 400 cards of 20 projects, spread over the last two years
// (a quarter of them inside the eight charted weeks), beside the pure computation on the rows already read.
// The reads run on the database's own thread, so the load is timed on the wall clock.
#include "storage/PlenkoServices.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"
#include "time/AnalyticsModel.h"

#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace plenko;

constexpr int sessionCount = 100'000;
constexpr int cardCount = 400;
constexpr int projectCount = 20;
// In seconds, the unit of the started_at and ended_at values written below.
constexpr qint64 week = 7 * 86'400;

// A fixed clock, handed to the database, the model and the computation alike, so the sessions fall
// into the same weeks on whatever day the benchmark runs.
const QDateTime benchNow = QDateTime(QDate(2026, 4, 8), QTime(12, 0), QTimeZone("Europe/London"));

// Locale and zone are fixed rather than taken from the machine, because both decide where a week
// begins. The zone is that of benchNow.
WeekCalendar benchCalendar()
{
    return WeekCalendar::forLocale(QLocale(QStringLiteral("en_GB")), QTimeZone("Europe/London"));
}

// Writes straight through the connection, before a Database takes it over. The fixed seed gives
// the same rows on every run, and the single transaction spares a commit for each of the 100,420
// inserts. Projects go in before the cards that name them, and cards before their sessions.
void populate(SQLiteConnection& connection)
{
    std::mt19937_64 random(42);
    const qint64 now = benchNow.toSecsSinceEpoch();
    inTransaction(connection, [&] {
        for (int p = 0; p < projectCount; ++p) {
            connection.execute(QStringLiteral("INSERT INTO projects (id, name, color) VALUES ('P%1', 'Project %1', "
                                              "'#2A78D6')")
                                   .arg(p));
        }
        for (int c = 0; c < cardCount; ++c) {
            const QString status = QStringList {QStringLiteral("in_progress"), QStringLiteral("waiting"),
                QStringLiteral("complete"), QStringLiteral("not_started")}[c % 4];
            // The value brings its own quotes, so that NULL reaches SQL as a null and not as a
            // string. Card 21 has no project; card 25 gets 'P5'.
            const QString project = c % 7 == 0 ? QStringLiteral("NULL") : QStringLiteral("'P%1'").arg(c % projectCount);
            connection.execute(QStringLiteral("INSERT INTO cards (id, bookmark, display_path, display_name, status,"
                                              " priority, project_id, sort_order, created_at, status_changed_at)"
                                              " VALUES ('C%1', x'00', '/w/C%1', 'C%1', '%2', 'later', %3, %1, 0, %4)")
                                   .arg(c)
                                   .arg(status, project)
                                   .arg(now - qint64(random() % (20 * week))));
        }
        for (int s = 0; s < sessionCount; ++s) {
            // A quarter in the last eight weeks, the rest over the two years before.
            const qint64 span = s % 4 == 0 ? 8 * week : 104 * week;
            // Up to one second less than the span before now. Because 400 is a multiple of 4, the
            // sessions with the short span all belong to cards C0, C4, C8 and so on, the ones in
            // progress.
            const qint64 start = now - qint64(random() % span);
            const qint64 length = qint64(random() % (4 * 3600));
            connection.execute(QStringLiteral("INSERT INTO time_sessions (id, card_id, started_at, ended_at, source)"
                                              " VALUES ('S%1', 'C%2', %3, %4, 'manual')")
                                   .arg(s)
                                   .arg(s % cardCount)
                                   .arg(start)
                                   .arg(start + length));
        }
    });
}

class Sessions : public benchmark::Fixture {
public:
    // Filled once per fixture: the runner calls SetUp before every run of a benchmark.
    void SetUp(const benchmark::State&) override
    {
        // Without this, a second call would insert the same ids into the same file again.
        if (database)
            return;
        const QString path = dir.filePath(QStringLiteral("Plenko.sqlite"));
        auto connection = SQLiteConnection::open(path, SQLiteConnection::Access::readWrite);
        connection->configure();
        Schema::migrate(*connection);
        populate(*connection);
        // The connection is handed over only once the tables exist and are filled.
        database = std::make_shared<Database>(connection, path, std::nullopt, [] { return benchNow; });
    }
    // The model reads through the database only; nothing here posts.
    PlenkoServices services() const
    {
        const QString group = QStringLiteral("bench.group");
        return {{group, QUrl::fromLocalFile(dir.path())}, database,
            DatabaseChangeNotifier(DatabaseChangeNotifier::nameFor(group), nullptr), {}};
    }

    QTemporaryDir dir;
    // Declared after dir, so it is released before the directory is removed.
    std::shared_ptr<Database> database;
};

BENCHMARK_DEFINE_F(Sessions, Load)(benchmark::State& state)
{
    AnalyticsModel model(services(), [] { return benchNow; });
    const WeekCalendar calendar = benchCalendar();
    for (auto _ : state)
        QCoro::waitFor(model.load(calendar));
    // A load leaves its failure in the model, so it is looked at once after the loop; the run is
    // then reported as an error instead of a time.
    if (model.errorMessage())
        state.SkipWithError(model.errorMessage()->toStdString().c_str());
    state.SetItemsProcessed(state.iterations() * sessionCount);
}

BENCHMARK_DEFINE_F(Sessions, Compute)(benchmark::State& state)
{
    // Fetched before the loop, so that the reads stay out of the measured time.
    const QList<Card> cards = QCoro::waitFor(database->fetchCards());
    const QList<Project> projects = QCoro::waitFor(database->fetchProjects());
    const QList<TimeSession> sessions = QCoro::waitFor(database->fetchAllSessions());
    const WeekCalendar calendar = benchCalendar();
    for (auto _ : state) {
        AnalyticsFigures figures = AnalyticsModel::compute(cards, projects, sessions, benchNow, calendar);
        // Keeps the compiler from dropping a computation whose result is otherwise unused.
        benchmark::DoNotOptimize(figures);
    }
    state.SetItemsProcessed(state.iterations() * sessionCount);
}

BENCHMARK_REGISTER_F(Sessions, Load)->Unit(benchmark::kMillisecond)->UseRealTime();
// The computation runs on the calling thread, so the default CPU time fits it.
BENCHMARK_REGISTER_F(Sessions, Compute)->Unit(benchmark::kMillisecond);

} // namespace
