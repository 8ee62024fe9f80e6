// The board window's content over a board of 10,000 cards (2,500 per column): building and showing it,
// scrolling a column, the views' work after a load in which one card changed its status, one tick of a
// running clock, and the views' work between the end of a large load and its first paint. The board's
// fields are assigned as a load assigns them, without the database, so that only the views are timed;
// BoardLoadBench times the load itself. The status change from a card's menu runs against a database of
// 10,000 cards, beside its floor: the same change made on the board without a window.
#include "board/BoardModel.h"
#include "board/BoardPlatform.h"
#include "board/widgets/BoardColumnView.h"
#include "board/widgets/BoardView.h"
#include "board/widgets/CardListView.h"
#include "platform/ExtendedAttributes.h"
#include "platform/JsonPreferenceSuite.h"
#include "storage/Card.h"
#include "storage/Project.h"
#include "support/BenchServices.h"
#include "support/BoardOnDisk.h"
#include "time/FocusSettings.h"
#include "time/Ticker.h"
#include "time/TimerModel.h"

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int cardCount = 10000;
// With the board grouped: every card in one of this many projects.
constexpr int projectCount = 20;

// Ticks when the benchmark says so.
class HandTicker final : public plenko::Ticker {
public:
    explicit HandTicker(std::function<void()>& tick)
        : tick(tick)
    {
    }
    void start(std::function<void()> callback) override { tick = std::move(callback); }
    void stop() override { tick = nullptr; }

private:
    std::function<void()>& tick;
};

// QCoro's waitFor never returns from a task that throws: this one rethrows.
struct Failure {
    std::exception_ptr thrown;
};

QCoro::Task<Failure> failureOf(QCoro::Task<> task)
{
    Failure failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure.thrown = std::current_exception();
    }
    co_return failure;
}

void finish(QCoro::Task<> task)
{
    if (const Failure failure = QCoro::waitFor(failureOf(std::move(task))); failure.thrown)
        std::rethrow_exception(failure.thrown);
}

// Until what the last change posted (layouts, repaints) has run.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class Window : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override { setUp(cardCount); }

    void setUp(int count)
    {
        dir = std::make_unique<QTemporaryDir>();
        bundle = std::make_unique<plenko::bench::BenchServices>(dir->path());
        const plenko::PlenkoServices& services = bundle->services;
        plenko::BoardPlatform platform;
        platform.files = plenko::FilePlatform::system();
        platform.preferences
            = std::make_shared<plenko::JsonPreferenceSuiteProvider>(dir->filePath(QStringLiteral("config")));
        platform.attributes = std::make_shared<plenko::LinuxExtendedAttributes>();
        focus = std::make_shared<plenko::FocusSettings>(
            platform.preferences->open(QStringLiteral("io.fennimark.Plenko")));
        timer = std::make_unique<plenko::TimerModel>(
            services, focus, [this] { return now; }, std::make_unique<HandTicker>(tick));
        model = std::make_unique<plenko::BoardModel>(services, *timer, platform);

        QList<plenko::Project> projects;
        for (int p = 0; p < projectCount; ++p) {
            projects.append(plenko::Project {QStringLiteral("PROJECT-%1").arg(p, 2, 10, QLatin1Char('0')),
                QStringLiteral("Project %1").arg(p), QStringLiteral("#2A78D6")});
        }
        model->setProjects(projects);
        for (int i = 0; i < count; ++i) {
            plenko::Card card;
            card.projectID = projects.at(i % projectCount).id;
            card.id = QStringLiteral("CARD-%1").arg(i, 5, 10, QLatin1Char('0'));
            card.displayPath = QStringLiteral("/home/ana/Work/Folder %1").arg(i);
            card.displayName = QStringLiteral("Folder %1").arg(i);
            card.status = plenko::allCases<plenko::CardStatus>()[i % 4];
            card.sortOrder = i / 4;
            cards.append(card);
        }
        load(cards);
    }

    void TearDown(const benchmark::State&) override
    {
        view.reset();
        model.reset();
        timer.reset();
        focus.reset();
        cards.clear();
        bundle.reset();
        dir.reset();
    }

    // What a load that read these cards assigns, between its two changes of isLoading.
    void load(const QList<plenko::Card>& read)
    {
        model->setLoading(true);
        model->setCards(read);
        model->setLoading(false);
    }

    // Until the window is on screen and painted: a window that is not exposed yet paints nothing.
    void show()
    {
        view = std::make_unique<plenko::BoardView>(*model);
        view->resize(1180, 760);
        view->show();
        while (!view->windowHandle() || !view->windowHandle()->isExposed())
            QCoreApplication::processEvents();
        view->repaint();
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<plenko::bench::BenchServices> bundle;
    std::shared_ptr<plenko::FocusSettings> focus;
    QDateTime now = QDateTime::currentDateTimeUtc();
    std::function<void()> tick;
    std::unique_ptr<plenko::TimerModel> timer;
    std::unique_ptr<plenko::BoardModel> model;
    std::unique_ptr<plenko::BoardView> view;
    QList<plenko::Card> cards;
};

// The board of state.range(0) cards.
class SizedWindow : public Window {
public:
    void SetUp(const benchmark::State& state) override { setUp(static_cast<int>(state.range(0))); }
};

BENCHMARK_DEFINE_F(Window, Show)(benchmark::State& state)
{
    for (auto _ : state) {
        show();
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}

BENCHMARK_DEFINE_F(Window, ScrollOnePage)(benchmark::State& state)
{
    show();
    plenko::CardListView& list = view->findChild<plenko::BoardColumnView*>()->cardList();
    QScrollBar* bar = list.verticalScrollBar();
    int value = 0;
    for (auto _ : state) {
        value = (value + bar->pageStep()) % bar->maximum();
        bar->setValue(value);
        list.viewport()->repaint();
    }
}

BENCHMARK_DEFINE_F(Window, ShowGrouped)(benchmark::State& state)
{
    model->setGroupByProject(true);
    for (auto _ : state) {
        show();
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}

// A load in which one card of the first column has gone to the second, or back, each time; with repaint
// off, only the columns' list models taking it.
void oneCardChangesStatus(Window& window, benchmark::State& state, bool repaint)
{
    window.show();
    QList<plenko::Card> changed = window.cards;
    bool moved = false;
    for (auto _ : state) {
        changed[4000].status = moved ? plenko::CardStatus::notStarted : plenko::CardStatus::inProgress;
        moved = !moved;
        window.load(changed);
        if (repaint)
            window.view->repaint();
    }
}

BENCHMARK_DEFINE_F(Window, OneCardChangedStatus)(benchmark::State& state)
{
    oneCardChangesStatus(*this, state, true);
}

BENCHMARK_DEFINE_F(Window, OneCardChangedStatusModelsOnly)(benchmark::State& state)
{
    oneCardChangesStatus(*this, state, false);
}

BENCHMARK_DEFINE_F(Window, OneCardChangedStatusGrouped)(benchmark::State& state)
{
    model->setGroupByProject(true);
    oneCardChangesStatus(*this, state, true);
}

// One second of the running clock on the first card of the first column, until its repaint.
BENCHMARK_DEFINE_F(Window, ClockTick)(benchmark::State& state)
{
    // The session's row needs the card's.
    plenko::Card stored = cards.front();
    stored.bookmark = QByteArrayLiteral("bookmark");
    stored.projectID.reset();
    finish(bundle->database->insertCard(stored));
    finish(timer->start(cards.front()));
    if (!timer->isTracking(cards.front().id))
        throw std::runtime_error("the timer did not start");
    show();
    settle();
    for (auto _ : state) {
        now = now.addSecs(1);
        tick();
        settle();
    }
}

// From the end of a load of state.range(0) cards into an empty board to its first paint.
BENCHMARK_DEFINE_F(SizedWindow, LoadThenPaint)(benchmark::State& state)
{
    const QList<plenko::Card> read = cards;
    load({});
    show();
    settle();
    for (auto _ : state) {
        model->setLoading(true);
        model->setCards(read);
        model->setLoading(false);
        settle();
        state.PauseTiming();
        load({});
        settle();
        state.ResumeTiming();
    }
}

// A database of state.range(0) cards whose folders are on disk where their bookmarks say, loaded into the
// board.
class MenuBoard : public plenko::bench::LoadedBoard {
public:
    void TearDown(const benchmark::State& state) override
    {
        view.reset();
        LoadedBoard::TearDown(state);
    }

    const plenko::Card& moving() const
    {
        for (const plenko::Card& card : model->cards()) {
            if (card.id == movingID)
                return card;
        }
        throw std::runtime_error("the card left the board");
    }
    // The first card goes to the second column and back.
    plenko::CardStatus nextStatus() const
    {
        return moving().status == plenko::CardStatus::notStarted ? plenko::CardStatus::inProgress
                                                                 : plenko::CardStatus::notStarted;
    }

    std::unique_ptr<plenko::BoardView> view;
    const QString movingID = QStringLiteral("CARD-00000");
};

// Status, then the status's title, in the card's menu of the first column.
QAction* statusItem(QMenu& menu, plenko::CardStatus status)
{
    for (QAction* action : menu.actions()) {
        if (!action->menu())
            continue;
        for (QAction* item : action->menu()->actions()) {
            if (item->text() == plenko::title(status))
                return item;
        }
    }
    throw std::runtime_error("no status item");
}

// The floor: the same change made on the board, with no window to show it.
BENCHMARK_DEFINE_F(MenuBoard, StatusChangeFloor)(benchmark::State& state)
{
    for (auto _ : state)
        QCoro::waitFor(model->setStatus(nextStatus(), moving()));
}

// From the click on the menu's item to the repaint of the columns it changed.
BENCHMARK_DEFINE_F(MenuBoard, StatusChangeFromMenu)(benchmark::State& state)
{
    view = std::make_unique<plenko::BoardView>(*model);
    view->resize(1180, 760);
    view->show();
    while (!view->windowHandle() || !view->windowHandle()->isExposed())
        QCoreApplication::processEvents();
    settle();
    auto* column = view->findChild<plenko::BoardColumnView*>();
    for (auto _ : state) {
        const plenko::CardStatus status = nextStatus();
        const std::unique_ptr<QMenu> menu = column->cardMenu(moving());
        statusItem(*menu, status)->trigger();
        while (moving().status != status || model->isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        settle();
    }
}

BENCHMARK_REGISTER_F(Window, Show)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Window, ScrollOnePage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Window, OneCardChangedStatus)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Window, OneCardChangedStatusModelsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Window, ShowGrouped)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Window, OneCardChangedStatusGrouped)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Window, ClockTick)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_REGISTER_F(MenuBoard, StatusChangeFloor)->Arg(cardCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(MenuBoard, StatusChangeFromMenu)->Arg(cardCount)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(SizedWindow, LoadThenPaint)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
