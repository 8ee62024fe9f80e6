// The folder browser of a card whose folder holds 5,000 files: the detail's load of the card (listing the
// folder, storing the file count), and the browser taking those entries as rows, laying them out and
// painting what the inspector shows of them. Wall-clock times, on the offscreen platform.
#include "card_detail/CardDetailModel.h"
#include "card_detail/widgets/FolderBrowserSection.h"
#include "storage/Card.h"
#include "storage/SecurityScopedBookmark.h"
#include "support/BenchServices.h"
#include "widgets/StackListView.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int entryCount = 5000;

class FolderBrowser : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override
    {
        dir = std::make_unique<QTemporaryDir>();
        bundle = std::make_unique<plenko::bench::BenchServices>(dir->path());

        const QString folder = dir->filePath(QStringLiteral("Large"));
        QDir().mkpath(folder);
        for (int i = 0; i < entryCount; ++i) {
            QFile file(QDir(folder).filePath(QStringLiteral("Draft %1.txt").arg(i)));
            if (!file.open(QIODevice::WriteOnly))
                throw std::runtime_error("cannot write the folder");
        }
        card.id = QStringLiteral("CARD");
        card.bookmark = plenko::SecurityScopedBookmark::create(files, QUrl::fromLocalFile(folder));
        card.displayPath = folder;
        card.displayName = QStringLiteral("Large");
        QCoro::waitFor(bundle->database->insertCard(card));
        detail = std::make_unique<plenko::CardDetailModel>(bundle->services, files);
        QCoro::waitFor(detail->load(card));
        if (detail->entries().size() != entryCount)
            throw std::runtime_error("the folder did not list");
    }

    void TearDown(const benchmark::State&) override
    {
        detail.reset();
        bundle.reset();
        dir.reset();
    }

    const plenko::FilePlatform files = plenko::FilePlatform::system();
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<plenko::bench::BenchServices> bundle;
    plenko::Card card;
    std::unique_ptr<plenko::CardDetailModel> detail;
};

BENCHMARK_DEFINE_F(FolderBrowser, DetailLoad)(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(detail->load(card)));
    state.SetItemsProcessed(state.iterations() * entryCount);
}

// What opening the card costs the browser: taking every entry as a row, laying the list out at its full
// height, and painting the first screenful, as the inspector shows it.
BENCHMARK_DEFINE_F(FolderBrowser, OpenAndPaint)(benchmark::State& state)
{
    QImage screen(360, 900, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        plenko::FolderBrowserSection section(*detail);
        section.resize(360, section.sizeHint().height());
        section.show();
        QPainter painter(&screen);
        section.render(&painter, QPoint(), QRegion(0, 0, 360, 900));
        benchmark::DoNotOptimize(section.listView().sizeHint());
    }
    state.SetItemsProcessed(state.iterations() * entryCount);
}

BENCHMARK_REGISTER_F(FolderBrowser, DetailLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(FolderBrowser, OpenAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
