#pragma once

#include "BenchServices.h"
#include "board/BoardModel.h"
#include "board/BoardPlatform.h"
#include "platform/ExtendedAttributes.h"
#include "platform/JsonPreferenceSuite.h"
#include "storage/Card.h"
#include "storage/Database.h"
#include "storage/SecurityScopedBookmark.h"
#include "time/FocusSettings.h"
#include "time/TimerModel.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace plenko::bench {

// A board of cards in the folder's database whose folders ("folders/Folder 0", …) are on disk where their
// bookmarks say, over the real file system, with its model and timer; nothing loaded yet. Card i is
// "CARD-<i>", in status column i % 4 at sort order i / 4.
class BoardOnDisk {
public:
    BoardOnDisk(const QString& folder, int cardCount)
        : folder(folder)
        , bundle(folder)
    {
        platform.files = FilePlatform::system();
        platform.preferences
            = std::make_shared<JsonPreferenceSuiteProvider>(QDir(folder).filePath(QStringLiteral("config")));
        platform.attributes = std::make_shared<LinuxExtendedAttributes>();

        // One transaction for every insert keeps the set-up short.
        auto begin = [](SQLiteConnection& c) { c.execute(QStringLiteral("BEGIN IMMEDIATE")); };
        QCoro::waitFor(bundle.database->run(std::move(begin)));
        QDir().mkpath(QDir(folder).filePath(QStringLiteral("folders")));
        for (int i = 0; i < cardCount; ++i) {
            const QString name = QStringLiteral("Folder %1").arg(i);
            const QString path = makeFolder(name);
            Card card;
            card.id = QStringLiteral("CARD-%1").arg(i, 5, 10, QLatin1Char('0'));
            card.bookmark = SecurityScopedBookmark::create(platform.files, QUrl::fromLocalFile(path));
            card.displayPath = path;
            card.displayName = name;
            card.status = allCases<CardStatus>()[i % 4];
            card.sortOrder = i / 4;
            QCoro::waitFor(bundle.database->insertCard(card));
            paths.append(QFile::encodeName(path));
        }
        auto commit = [](SQLiteConnection& c) { c.execute(QStringLiteral("COMMIT")); };
        QCoro::waitFor(bundle.database->run(std::move(commit)));

        focus = std::make_shared<FocusSettings>(platform.preferences->open(QStringLiteral("io.fennimark.Plenko")));
        timer = std::make_unique<TimerModel>(bundle.services, focus);
        model = std::make_unique<BoardModel>(bundle.services, *timer, platform);
    }

    // folders/<name>, made now.
    QString makeFolder(const QString& name) const
    {
        const QString path = QDir(folder).filePath(QStringLiteral("folders/") + name);
        QDir().mkdir(path);
        return path;
    }

    // One load, which must find every card and fail at nothing.
    void load(qsizetype expectedCards)
    {
        QCoro::waitFor(model->reload());
        if (model->cards().size() != expectedCards || model->errorMessage())
            throw std::runtime_error("the board did not load");
    }

    // A connection of its own on the database, committing as the board's does: synchronous NORMAL in WAL mode.
    // The caller closes it.
    sqlite3* openConnection() const
    {
        const QString path = QDir(folder).filePath(QStringLiteral("Plenko.sqlite"));
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr)
                != SQLITE_OK
            || sqlite3_exec(raw, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(raw);
            throw std::runtime_error("cannot open a connection of its own");
        }
        return raw;
    }

    const QString folder;
    const BenchServices bundle;
    BoardPlatform platform;
    // The cards' folders, as the system names them.
    QList<QByteArray> paths;
    std::shared_ptr<FocusSettings> focus;
    std::unique_ptr<TimerModel> timer;
    std::unique_ptr<BoardModel> model; // after the timer, so that it goes first
};

// A board of state.range(0) cards, loaded once, and a connection of its own beside the board's.
class LoadedBoard : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State& state) override
    {
        cardCount = static_cast<int>(state.range(0));
        dir = std::make_unique<QTemporaryDir>();
        board = std::make_unique<BoardOnDisk>(dir->path(), cardCount);
        // The first load finds every folder where it was recorded: nothing is written back.
        board->load(cardCount);
        model = board->model.get();
        raw = board->openConnection();
    }

    void TearDown(const benchmark::State&) override
    {
        sqlite3_close_v2(raw);
        raw = nullptr;
        model = nullptr;
        board.reset();
        dir.reset();
    }

    int cardCount = 0;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<BoardOnDisk> board;
    BoardModel* model = nullptr;
    sqlite3* raw = nullptr;
};

} // namespace plenko::bench
