// The board window's content over a board of 10,000 cards (2,500 per column): building and showing it,
// scrolling a column, and the views' work after a load in which one card changed its status. The board's
// fields are assigned as a load assigns them, without the database, so that only the views are timed;
// BoardLoadBench times the load itself.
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
#include "time/FocusSettings.h"
#include "time/TimerModel.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int cardCount = 10000;
// With the board grouped: every card in one of this many projects.
constexpr int projectCount = 20;

class Window : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override
    {
        dir = std::make_unique<QTemporaryDir>();
        const plenko::bench::BenchServices bundle(dir->path());
        const plenko::PlenkoServices& services = bundle.services;
        plenko::BoardPlatform platform;
        platform.files = plenko::FilePlatform::system();
        platform.preferences
            = std::make_shared<plenko::JsonPreferenceSuiteProvider>(dir->filePath(QStringLiteral("config")));
        platform.attributes = std::make_shared<plenko::LinuxExtendedAttributes>();
        focus = std::make_shared<plenko::FocusSettings>(
            platform.preferences->open(QStringLiteral("io.fennimark.Plenko")));
        timer = std::make_unique<plenko::TimerModel>(services, focus);
        model = std::make_unique<plenko::BoardModel>(services, *timer, platform);

        QList<plenko::Project> projects;
        for (int p = 0; p < projectCount; ++p) {
            projects.append(plenko::Project {QStringLiteral("PROJECT-%1").arg(p, 2, 10, QLatin1Char('0')),
                QStringLiteral("Project %1").arg(p), QStringLiteral("#2A78D6")});
        }
        model->setProjects(projects);
        for (int i = 0; i < cardCount; ++i) {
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
    std::shared_ptr<plenko::FocusSettings> focus;
    std::unique_ptr<plenko::TimerModel> timer;
    std::unique_ptr<plenko::BoardModel> model;
    std::unique_ptr<plenko::BoardView> view;
    QList<plenko::Card> cards;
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

BENCHMARK_REGISTER_F(Window, Show)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Window, ScrollOnePage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Window, OneCardChangedStatus)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Window, OneCardChangedStatusModelsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Window, ShowGrouped)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Window, OneCardChangedStatusGrouped)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
