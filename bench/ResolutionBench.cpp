// Resolving a board of 10,000 cards whose folders are where their bookmarks say, beside the floor that
// one stat(2) per folder sets.
#include "storage/Card.h"
#include "storage/CardResolution.h"
#include "storage/FilePlatform.h"
#include "storage/SecurityScopedBookmark.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/stat.h>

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
    for (auto _ : state) {
        auto resolutions = plenko::CardResolution::resolveAll(platform, cards);
        benchmark::DoNotOptimize(resolutions);
    }
    state.SetItemsProcessed(state.iterations() * cards.size());
}

BENCHMARK_DEFINE_F(Board, StatLoop)(benchmark::State& state)
{
    for (auto _ : state) {
        for (const QByteArray& path : paths) {
            struct stat info { };
            benchmark::DoNotOptimize(::stat(path.constData(), &info));
        }
    }
    // Both loops count folders as items, so their rates compare directly: 3 iterations are 30,000
    // items.
    state.SetItemsProcessed(state.iterations() * paths.size());
}

BENCHMARK_REGISTER_F(Board, ResolveAll)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(Board, StatLoop)->Unit(benchmark::kMillisecond);

} // namespace
