// The card repository on a board of 10,000 cards: reading every card, writing back a resolution for every
// card, and 10,000 moves into one slot of a column (renumbering it whenever the slot runs out of room).
// Each sits beside its floor: the same statements on the same file through bare sqlite3_* calls. The
// database works on its own thread, so the times are wall-clock times.
#include "storage/CardResolution.h"
#include "storage/Database.h"
#include "storage/FractionalIndex.h"
#include "support/BenchServices.h"

#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace {

using plenko::CardResolution;
using plenko::CardStatus;

constexpr int cardCount = 10000;
constexpr int moveCount = 10000;
const CardStatus movingColumn = CardStatus::inProgress;

// The column order is a contract with Statement::readCardRow, which reads by position: bookmark is
// 1 and sort_order is 8. selectOneSQL must keep the same order.
const char* const selectAllSQL = "SELECT id, bookmark, display_path, display_name, status, priority, project_id,\n"
                                 "deadline, sort_order, is_missing, created_at, status_changed_at,\n"
                                 "last_seen_file_count, finder_tag, title, goal FROM cards ORDER BY sort_order";
const char* const selectOneSQL = "SELECT id, bookmark, display_path, display_name, status, priority, project_id,\n"
                                 "deadline, sort_order, is_missing, created_at, status_changed_at,\n"
                                 "last_seen_file_count, finder_tag, title, goal FROM cards WHERE id = ?";
// The bookmark is bound twice, as the new value (1) and as the one expected in the row (6). A row
// whose bookmark has changed since it was read is left alone.
const char* const writeBackSQL = "UPDATE cards SET bookmark = ?, display_path = ?,\n"
                                 "    display_name = ?, is_missing = ?\n"
                                 "WHERE id = ? AND bookmark = ?";

// Must follow the call it checks directly, since sqlite3_errmsg describes the connection's latest
// call. ROW and DONE are the normal results of a step, not errors.
void check(int result, sqlite3* db)
{
    if (result != SQLITE_OK && result != SQLITE_ROW && result != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// A prepared statement of the floor, finalized when it goes.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
        : db(db)
    {
        // If this throws, the destructor does not run, but nothing leaks: SQLite leaves the handle
        // null when preparing fails.
        check(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), db);
    }
    ~Statement() { sqlite3_finalize(stmt); }
    // A copy would finalize the same handle a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, while result columns count from 0. SQLITE_TRANSIENT makes SQLite
    // copy the bytes, so a temporary such as idOf(i) may be passed. The length of -1 reads up to
    // the terminating zero.
    void text(int index, const QByteArray& value)
    {
        check(sqlite3_bind_text(stmt, index, value.constData(), -1, SQLITE_TRANSIENT), db);
    }
    // The size is passed explicitly, because a blob may contain zero bytes.
    void blob(int index, const QByteArray& value)
    {
        check(sqlite3_bind_blob64(stmt, index, value.constData(), value.size(), SQLITE_TRANSIENT), db);
    }
    // True while there is a row to read, false once the statement is done. An INSERT or UPDATE is
    // done after one step, so its callers ignore the result; failures throw.
    bool step()
    {
        const int result = sqlite3_step(stmt);
        check(result, db);
        return result == SQLITE_ROW;
    }
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so this
    // comes before binding the next row. On a fresh statement it changes nothing.
    void reuse()
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    // Reads every column of a card row, as the repository does, without building a record.
    void readCardRow() const
    {
        for (int column : {0, 2, 3, 4, 5, 6, 13, 14, 15})
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, column));
        benchmark::DoNotOptimize(sqlite3_column_blob(stmt, 1));
        // Asked after the blob, so that the size is that of the blob just fetched.
        benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, 1));
        for (int column : {7, 9, 10, 11, 12})
            benchmark::DoNotOptimize(sqlite3_column_int64(stmt, column));
        benchmark::DoNotOptimize(sqlite3_column_double(stmt, 8));
    }

    // Borrowed: the connection is closed by the fixture, not here.
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
};

void execute(sqlite3* db, const char* sql)
{
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db);
}

// Padded to five digits: 42 gives CARD-00042.
QByteArray idOf(int i)
{
    return QByteArray::number(i).rightJustified(5, '0').prepend("CARD-");
}

// Different for each card and 97 to 100 bytes long: card 42 has 96 letters and two digits, 98
// bytes.
QByteArray bookmarkOf(int i)
{
    return QByteArray(96, 'b') + QByteArray::number(i);
}

// A migrated file with 10,000 cards, 2,500 in each column, and the database and a bare connection on it.
class Board : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override
    {
        // Each run (the runner makes several to size its iterations) starts from a fresh file.
        dir = std::make_unique<QTemporaryDir>();
        path = dir->filePath(QStringLiteral("Plenko.sqlite"));
        // Comes before the bare connection, which needs the tables to be there for its inserts.
        database = plenko::bench::BenchServices::migrated(path);

        // SQLite normally hands out a connection even when opening fails, which lets check read
        // the message from it.
        check(sqlite3_open_v2(path.toUtf8().constData(), &raw,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr),
            raw);
        // Waits up to five seconds for a lock held by the database's own connection instead of
        // failing at once.
        sqlite3_busy_timeout(raw, 5000);
        // Both settings belong to a connection, not to the file, so this one needs its own.
        // foreign_keys has no effect inside a transaction, hence before BEGIN.
        execute(raw, "PRAGMA foreign_keys = ON; PRAGMA synchronous = NORMAL");
        execute(raw, "BEGIN IMMEDIATE");
        {
            Statement insert(raw,
                "INSERT INTO cards (id, bookmark, display_path, display_name, status, priority, sort_order, "
                "is_missing, created_at, status_changed_at) VALUES (?, ?, ?, ?, ?, 'later', ?, 0, 0, 0)");
            for (int i = 0; i < cardCount; ++i) {
                // Status from the remainder, sort order from the quotient: card 10 is third of its
                // column (order 2) in the status at index 2. Each column thus holds the orders 0
                // to 2,499 without gaps.
                const CardStatus status = plenko::allCases<CardStatus>()[i % 4];
                insert.reuse();
                insert.text(1, idOf(i));
                insert.blob(2, bookmarkOf(i));
                insert.text(3, "/home/user/Work/Folder " + QByteArray::number(i));
                insert.text(4, "Folder " + QByteArray::number(i));
                insert.text(5, plenko::rawValue(status).toUtf8());
                sqlite3_bind_double(insert.stmt, 6, i / 4);
                insert.step();
                // Cards come in rising sort order, so the list starts out in column order, as
                // nextMove needs.
                if (status == movingColumn)
                    column.append(idOf(i));
                plenko::Card card;
                card.id = QString::fromLatin1(idOf(i));
                // The same bytes as in the row, or the write-back's condition on the bookmark
                // would match nothing.
                card.bookmark = bookmarkOf(i);
                card.displayPath = QStringLiteral("/home/user/Work/Folder %1").arg(i);
                card.displayName = QStringLiteral("Folder %1").arg(i);
                card.status = status;
                cards.append(card);
            }
        }
        execute(raw, "COMMIT");
    }

    // Both connections go before the directory that holds their file. The lists must be emptied
    // because SetUp appends to them: a second run would otherwise start with 5,000 ids in the
    // column.
    void TearDown(const benchmark::State&) override
    {
        sqlite3_close_v2(raw);
        raw = nullptr;
        database.reset();
        cards.clear();
        column.clear();
        dir.reset();
    }

    // Every card missing (odd) or back where it was (even), so that each pass writes every row.
    QHash<QString, CardResolution> resolutions(bool missing) const
    {
        QHash<QString, CardResolution> all;
        all.reserve(cards.size());
        for (const plenko::Card& card : cards) {
            all.insert(card.id,
                CardResolution {card.id, std::nullopt,
                    missing ? CardResolution::Availability::missing : CardResolution::Availability::available,
                    card.displayName, card.displayPath, std::nullopt, std::nullopt, card.bookmark});
        }
        return all;
    }

    // The column's last card, moved to index 1, as the column will then stand.
    QByteArray nextMove()
    {
        // Of a, b, c, d this makes a, d, b, c and returns d. Only the list changes, so each call
        // must be followed by the same move in the file, or the two drift apart.
        QByteArray moving = column.takeLast();
        column.insert(1, moving);
        return moving;
    }

    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    std::shared_ptr<plenko::Database> database;
    sqlite3* raw = nullptr;
    QList<plenko::Card> cards;
    QList<QByteArray> column; // ids of movingColumn in sort order
};

BENCHMARK_DEFINE_F(Board, FetchCards)(benchmark::State& state)
{
    for (auto _ : state) {
        QList<plenko::Card> fetched = QCoro::waitFor(database->fetchCards());
        benchmark::DoNotOptimize(fetched);
    }
    state.SetItemsProcessed(state.iterations() * cardCount);
}

BENCHMARK_DEFINE_F(Board, FetchCardsFloor)(benchmark::State& state)
{
    for (auto _ : state) {
        // Prepared anew in each round, so the floor includes the cost of preparing.
        Statement select(raw, selectAllSQL);
        while (select.step())
            select.readCardRow();
    }
    state.SetItemsProcessed(state.iterations() * cardCount);
}

BENCHMARK_DEFINE_F(Board, ApplyResolutions)(benchmark::State& state)
{
    // Built before the clock starts. The two passes alternate, so is_missing differs from what the
    // previous round wrote.
    const QHash<QString, CardResolution> passes[] = {resolutions(true), resolutions(false)};
    int pass = 0;
    for (auto _ : state) {
        QCoro::waitFor(database->applyResolutions(passes[pass]));
        pass = 1 - pass;
    }
    state.SetItemsProcessed(state.iterations() * cardCount);
}

BENCHMARK_DEFINE_F(Board, ApplyResolutionsFloor)(benchmark::State& state)
{
    int pass = 0;
    for (auto _ : state) {
        {
            // The floor counts one read of the whole table before the writes.
            Statement select(raw, selectAllSQL);
            while (select.step())
                select.readCardRow();
        }
        execute(raw, "BEGIN IMMEDIATE");
        {
            Statement update(raw, writeBackSQL);
            for (const plenko::Card& card : cards) {
                update.reuse();
                update.blob(1, card.bookmark);
                update.text(2, card.displayPath.toUtf8());
                update.text(3, card.displayName.toUtf8());
                // Missing in the first round, back in the second, in step with the passes of
                // ApplyResolutions.
                sqlite3_bind_int64(update.stmt, 4, pass == 0 ? 1 : 0);
                update.text(5, card.id.toUtf8());
                update.blob(6, card.bookmark);
                update.step();
            }
        }
        execute(raw, "COMMIT");
        pass = 1 - pass;
    }
    state.SetItemsProcessed(state.iterations() * cardCount);
}

BENCHMARK_DEFINE_F(Board, MoveCardIntoOneSlot)(benchmark::State& state)
{
    for (auto _ : state) {
        const QString moving = QString::fromLatin1(nextMove());
        QCoro::waitFor(database->moveCard(moving, movingColumn, 1));
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK_DEFINE_F(Board, MoveCardIntoOneSlotFloor)(benchmark::State& state)
{
    const QByteArray status = plenko::rawValue(movingColumn).toUtf8();
    // Sort orders of the column without the moving card, since the index given to FractionalIndex
    // counts among the others. With orders 0, 1, 2, 3 and the last card moving, the list is 0, 1,
    // 2 and index 1 lies between 0 and 1.
    const auto otherOrders = [&](const QByteArray& id) {
        Statement select(raw,
            "SELECT sort_order FROM cards\n"
            "WHERE status = ? AND id <> ?\n"
            "ORDER BY sort_order");
        select.text(1, status);
        select.text(2, id);
        QList<double> orders;
        while (select.step())
            orders.append(sqlite3_column_double(select.stmt, 0));
        return orders;
    };
    for (auto _ : state) {
        const QByteArray moving = nextMove();
        double own = 0;
        {
            // The block finalizes the statement, which has stopped on its row and would otherwise
            // keep its read open.
            Statement select(raw, selectOneSQL);
            select.text(1, moving);
            select.step();
            select.readCardRow();
            own = sqlite3_column_double(select.stmt, 8);
        }
        execute(raw, "BEGIN IMMEDIATE");
        qint64 index = 1;
        {
            // Counts the cards ahead of the moving one, which is its present position. If that is
            // below the target, taking the card out shifts the target down by one. Here the last
            // card moves: 2,499 are ahead of it, so the index stays 1.
            Statement count(raw, "SELECT count(*) FROM cards WHERE status = ? AND sort_order < ?");
            count.text(1, status);
            sqlite3_bind_double(count.stmt, 2, own);
            count.step();
            if (sqlite3_column_int64(count.stmt, 0) < index)
                --index;
        }
        double sortOrder = 0;
        try {
            sortOrder = plenko::FractionalIndex::sortOrder(index, otherOrders(moving));
        } catch (const plenko::FractionalIndex::Failure&) {
            // The slot has no room left, so the whole column is renumbered 0, 1, 2 and so on, the
            // moving card included. This happens in the same transaction as the move, so both are
            // committed together.
            QList<QByteArray> ids;
            {
                // The ids are read to the end before the first update, because the updates change
                // the very column this read is sorted by.
                Statement select(raw, "SELECT id FROM cards WHERE status = ? ORDER BY sort_order");
                select.text(1, status);
                while (select.step())
                    ids.append(reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0)));
            }
            Statement update(raw, "UPDATE cards SET sort_order = ? WHERE id = ?");
            for (qsizetype i = 0; i < ids.size(); ++i) {
                update.reuse();
                sqlite3_bind_double(update.stmt, 1, double(i));
                update.text(2, ids[i]);
                update.step();
            }
            // The orders are read again, as the earlier list predates the renumbering; the gap
            // between 0 and 1 is open once more.
            sortOrder = plenko::FractionalIndex::sortOrder(index, otherOrders(moving));
        }
        {
            Statement update(raw,
                "UPDATE cards SET status = ?, sort_order = ?, status_changed_at = ?\n"
                "WHERE id = ?");
            update.text(1, status);
            sqlite3_bind_double(update.stmt, 2, sortOrder);
            sqlite3_bind_int64(update.stmt, 3, 0);
            update.text(4, moving);
            update.step();
        }
        // Each move commits on its own, so the cost of a commit is part of every round.
        execute(raw, "COMMIT");
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK_REGISTER_F(Board, FetchCards)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Board, FetchCardsFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Board, ApplyResolutions)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_REGISTER_F(Board, ApplyResolutionsFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
// A fixed count, because the cost depends on the moves already made: the slot narrows until a
// renumbering. Repository and floor thus go through the same sequence of 10,000 moves.
BENCHMARK_REGISTER_F(Board, MoveCardIntoOneSlot)->Iterations(moveCount)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_REGISTER_F(Board, MoveCardIntoOneSlotFloor)
    ->Iterations(moveCount)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
