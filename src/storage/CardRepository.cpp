#include "platform/FileSystem.h"
#include "storage/CardResolution.h"
#include "storage/Database.h"
#include "storage/FractionalIndex.h"
#include "storage/RepositoryError.h"
#include "storage/RowReading.h"
#include "storage/SQLiteStatement.h"
#include "storage/SingleWrite.h"
#include "storage/Transaction.h"

#include <bit>
#include <utility>

namespace plenko {

namespace {

namespace statements {

// Only names the table in errors; the SQL texts spell it out themselves, so changing this alone
// does not redirect any statement.
const QString table = QStringLiteral("cards");

// Every whole-card read names the columns in this order; readCard relies on it.
const QString selectCard
    = QStringLiteral("SELECT id, bookmark, display_path, display_name, status, priority, project_id,\n"
                     "deadline, sort_order, is_missing, created_at, status_changed_at,\n"
                     "last_seen_file_count, finder_tag, title, goal ");

// The checks run bookmark, status, priority, so a row with several faults reports the first.
Card readCard(const SQLiteStatement& row)
{
    Card card;
    card.id = row.requiredText(0);
    std::optional<QByteArray> bookmark = row.columnData(1);
    if (!bookmark)
        throw RepositoryError::malformedRow(table, card.id, QStringLiteral("bookmark is NULL"));
    card.bookmark = std::move(*bookmark);
    card.status = requiredEnumeration<CardStatus>(row, 4, table, card.id, QStringLiteral("status"));
    card.priority = requiredEnumeration<Priority>(row, 5, table, card.id, QStringLiteral("priority"));
    card.displayPath = row.requiredText(2);
    card.displayName = row.requiredText(3);
    card.projectID = row.optionalText(6);
    card.deadline = optionalShowableDate(row, 7, table, card.id, QStringLiteral("deadline"));
    card.sortOrder = row.real(8);
    card.isMissing = row.flag(9);
    card.createdAt = row.date(10);
    card.statusChangedAt = row.date(11);
    card.lastSeenFileCount = row.optionalInteger(12);
    card.finderTag = row.optionalText(13);
    card.title = row.optionalText(14);
    card.goal = row.optionalText(15);
    return card;
}

// Whether readCard would give exactly card, told without decoding the row. A column readCard would find
// malformed, or would log, is never held.
bool rowHolds(const SQLiteStatement& row, const Card& card)
{
    const auto holdsEnumeration = [&](int column, auto value) {
        const std::optional<QByteArrayView> text = row.optionalUtf8(column);
        return text && fromRawValue<decltype(value)>(*text) == value;
    };
    const auto holdsDeadline = [&] {
        if (row.isNull(7))
            return !card.deadline;
        const std::optional<qint64> seconds = row.storedInteger(7);
        return seconds && Timestamp::fromSecsSinceEpoch(*seconds).isShowable()
            && card.deadline == Timestamp::fromSecsSinceEpoch(*seconds);
    };
    // The sort order bit for bit: 0.0 and -0.0 compare equal, yet are not the same value.
    return row.holdsText(0, card.id) && row.holdsData(1, card.bookmark) && row.holdsText(2, card.displayPath)
        && row.holdsText(3, card.displayName) && holdsEnumeration(4, card.status) && holdsEnumeration(5, card.priority)
        && row.holdsOptionalText(6, card.projectID) && holdsDeadline()
        && std::bit_cast<quint64>(row.real(8)) == std::bit_cast<quint64>(card.sortOrder)
        && row.flag(9) == card.isMissing && row.date(10) == card.createdAt && row.date(11) == card.statusChangedAt
        && row.optionalInteger(12) == card.lastSeenFileCount && row.holdsOptionalText(13, card.finderTag)
        && row.holdsOptionalText(14, card.title) && row.holdsOptionalText(15, card.goal);
}

// A row that holds exactly a card of known, at that card's place give or take one, is that card, sharing its
// data: reading a board again mostly finds what it showed, and decoding it anew would only make copies. When
// every row is known's card at the same place, the list is known itself.
QList<Card> fetchCards(SQLiteConnection& connection, const QList<Card>& known)
{
    // Room for every row at once: a list grown row by row moves its cards again and again, and each larger
    // block it takes is memory touched anew. A count that a commit outdates before the SELECT is only a guess.
    const qint64 expected = connection.scalarInt(QStringLiteral("SELECT count(*) FROM cards")).value_or(0);
    SQLiteStatement statement(connection, selectCard + QStringLiteral("FROM cards ORDER BY sort_order"));
    QList<Card> cards;
    // The known card the next row is compared with first. While every row so far was known's at its place,
    // cards is not built.
    qsizetype next = 0;
    bool asKnown = true;
    const auto holds = [&](qsizetype at) { return at < known.size() && rowHolds(statement, known.at(at)); };
    while (statement.step()) {
        if (holds(next)) {
            if (!asKnown)
                cards.append(known.at(next));
            next += 1;
            continue;
        }
        if (asKnown) {
            asKnown = false;
            cards.reserve(expected);
            cards.append(known.first(next));
        }
        // A card that went leaves the next one a place early.
        if (holds(next + 1)) {
            cards.append(known.at(next + 1));
            next += 2;
        } else {
            cards.append(readCard(statement));
        }
    }
    if (asKnown)
        return next == known.size() ? known : known.first(next);
    return cards;
}

QList<Card> fetchCards(SQLiteConnection& connection)
{
    return fetchCards(connection, {});
}

CardRead readCards(SQLiteConnection& connection, const QList<Card>& known)
{
    // The stamp comes first: a commit landing between it and the SELECT outdates the stamp, never the rows.
    const SQLiteConnection::ChangeStamp stamp = connection.changeStamp();
    return CardRead {fetchCards(connection, known), stamp};
}

// Nothing has written since earlier was read when the stamp is unchanged, so the same SELECT would give the
// same rows.
QList<Card> fetchCards(SQLiteConnection& connection, const CardRead& earlier)
{
    // The returned QList shares its data with the earlier one, so an unchanged database costs no
    // row reading and no deep copy. Any difference in the stamp leads to a full read, even if the
    // write had nothing to do with cards.
    if (connection.changeStamp() == earlier.stamp)
        return earlier.cards;
    return fetchCards(connection);
}

// An unknown id is an ordinary empty result here; callers that need the card, such as moveCard,
// turn it into notFound themselves. A row that exists but is malformed still throws from readCard.
std::optional<Card> fetchCard(SQLiteConnection& connection, const QString& id)
{
    SQLiteStatement statement(connection, selectCard + QStringLiteral("FROM cards WHERE id = ?"));
    statement.bind({SQLiteValue::text(id)});
    if (!statement.step())
        return std::nullopt;
    return readCard(statement);
}

// An aggregate without GROUP BY gives one row even when no card matches, with NULL in it. The NULL
// check is therefore what recognises an empty column; testing step alone would read that NULL as a
// number.
std::optional<double> largestSortOrder(SQLiteConnection& connection, CardStatus status)
{
    SQLiteStatement statement(connection, QStringLiteral("SELECT max(sort_order) FROM cards WHERE status = ?"));
    statement.bind({SQLiteValue::text(rawValue(status))});
    if (statement.step() && !statement.isNull(0))
        return statement.real(0);
    return std::nullopt;
}

// An empty column starts at 0.0; one whose largest order is 4.5 gives 5.5. This only reads, so the
// value is reserved for nobody: another insert may take it before the caller uses it.
// insertCardAtEnd picks and stores the order in one go.
double nextSortOrder(SQLiteConnection& connection, CardStatus status)
{
    const std::optional<double> last = largestSortOrder(connection, status);
    return last ? *last + 1.0 : 0.0;
}

// The column list, the sixteen placeholders and the bound values must keep the same order, since
// binding goes by position. The card is stored exactly as given, sort order included; title and
// goal are not trimmed here as setCardText does.
void insertCard(SQLiteConnection& connection, const Card& card)
{
    singleWrite(connection,
        QStringLiteral("INSERT INTO cards (id, bookmark, display_path, display_name, status, priority, project_id,\n"
                       "deadline, sort_order, is_missing, created_at, status_changed_at,\n"
                       "last_seen_file_count, finder_tag, title, goal)\n"
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {SQLiteValue::text(card.id), SQLiteValue::blob(card.bookmark), SQLiteValue::text(card.displayPath),
            SQLiteValue::text(card.displayName), SQLiteValue::text(rawValue(card.status)),
            SQLiteValue::text(rawValue(card.priority)), SQLiteValue::optionalText(card.projectID),
            SQLiteValue::optionalDate(card.deadline), SQLiteValue::real(card.sortOrder),
            SQLiteValue::flag(card.isMissing), SQLiteValue::date(card.createdAt),
            SQLiteValue::date(card.statusChangedAt), SQLiteValue::optionalInteger(card.lastSeenFileCount),
            SQLiteValue::optionalText(card.finderTag), SQLiteValue::optionalText(card.title),
            SQLiteValue::optionalText(card.goal)});
}

// The sort orders of the column's cards other than the moving one, ascending.
QList<double> otherSortOrders(SQLiteConnection& connection, CardStatus status, const QString& id)
{
    // The moving card is left out so that it cannot count as its own neighbour. When it comes from
    // another column the id condition excludes nothing and the whole column is returned.
    SQLiteStatement statement(connection,
        QStringLiteral("SELECT sort_order FROM cards\n"
                       "WHERE status = ? AND id <> ?\n"
                       "ORDER BY sort_order"));
    statement.bind({SQLiteValue::text(rawValue(status)), SQLiteValue::text(id)});
    QList<double> orders;
    while (statement.step())
        orders.append(statement.real(0));
    return orders;
}

// Gives the column 0.0, 1.0, 2.0, … in its current order.
void renumber(SQLiteConnection& connection, CardStatus status)
{
    // The ids are collected in full before the first UPDATE, so changing sort_order cannot disturb
    // the SELECT that is ordered by it. A card moving within this column is renumbered along with
    // the others.
    const QStringList ids
        = connection.queryStrings(QStringLiteral("SELECT id FROM cards WHERE status = ? ORDER BY sort_order"),
            {SQLiteValue::text(rawValue(status))});
    const QList<double> orders = FractionalIndex::renumbered(ids.size());
    SQLiteStatement update(connection, QStringLiteral("UPDATE cards SET sort_order = ? WHERE id = ?"));
    for (qsizetype i = 0; i < ids.size(); ++i) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // reset has to come before each bind. One prepared statement then serves the whole column.
        update.resetForReuse();
        update.bind({SQLiteValue::real(orders[i]), SQLiteValue::text(ids[i])});
        update.step();
    }
}

// The order computed by place, after renumbering the column once when no value fits or the column's
// orders are out of order (two writers once gave two cards one order, or an order is not finite): such a
// column heals at its next move instead of failing every one. A second failure passes on.
template <typename Place>
double withRenumbering(SQLiteConnection& connection, CardStatus status, Place place)
{
    // place runs a second time after the renumbering, so it must read the orders from the database
    // on each call; a list fetched beforehand would fail again in the same way. Both callers are
    // inside a transaction, which keeps the renumbering and the write that depends on it together.
    // Exceptions other than FractionalIndex::Failure pass straight through.
    try {
        return place();
    } catch (const FractionalIndex::Failure&) {
    }
    renumber(connection, status);
    return place();
}

// The order and the insert in one write transaction: another process adding to the same column cannot
// read the same largest order in between.
double insertCardAtEnd(SQLiteConnection& connection, Card card)
{
    return inTransaction(connection, [&] {
        // Position 1 in a list holding just the largest order means the place after it. The
        // largest order is queried inside the lambda, so after a renumbering of five cards the
        // second attempt sees 4.0. Whatever sort order the caller put in the card is overwritten,
        // and the one stored is returned.
        card.sortOrder = withRenumbering(connection, card.status, [&] {
            const std::optional<double> last = largestSortOrder(connection, card.status);
            return last ? FractionalIndex::sortOrder(1, {*last}) : 0.0;
        });
        insertCard(connection, card);
        return card.sortOrder;
    });
}

// index is a position in the target column as it stands before the move, with the card still in it
// if that is its own column. A card that does not exist is reported as notFound before any
// transaction starts.
void moveCard(SQLiteConnection& connection, const QString& id, CardStatus status, qint64 index, const Clock& now)
{
    const std::optional<Card> card = fetchCard(connection, id);
    if (!card)
        throw RepositoryError::notFound(table, id);
    // Counting the cards before it, reading the neighbours, a possible renumbering and the final
    // UPDATE share one transaction, so the position is worked out on the same column it is written
    // to.
    inTransaction(connection, [&] {
        // Within its own column the card leaves a place above the target when it stands before it.
        if (card->status == status) {
            // In a column A, B, C, D, moving B to index 3 finds one card before it; 1 < 3, so
            // index becomes 2 among A, C, D, which is between C and D. Moving B to index 1 leaves
            // the index alone, and B stays between A and C.
            const qint64 before
                = connection
                      .scalarInt(QStringLiteral("SELECT count(*) FROM cards WHERE status = ? AND sort_order < ?"),
                          {SQLiteValue::text(rawValue(status)), SQLiteValue::real(card->sortOrder)})
                      .value_or(0);
            if (before < index)
                --index;
        }
        // The same index is valid for a second attempt: renumbering changes the values but keeps
        // the sequence, so the card's neighbours remain the same.
        const double sortOrder = withRenumbering(connection, status,
            [&] { return FractionalIndex::sortOrder(index, otherSortOrders(connection, status, id)); });
        // Reordering within a column keeps the old time; only a change of status asks the clock.
        // Otherwise dragging a card up or down would look like a fresh status change.
        const Timestamp statusChangedAt = card->status == status ? card->statusChangedAt : Timestamp(now());
        singleWrite(connection,
            QStringLiteral("UPDATE cards SET status = ?, sort_order = ?, status_changed_at = ?\n"
                           "WHERE id = ?"),
            {SQLiteValue::text(rawValue(status)), SQLiteValue::real(sortOrder), SQLiteValue::date(statusChangedAt),
                SQLiteValue::text(id)});
    });
}

// True when at least one card was written (and the transaction committed).
bool applyResolutions(SQLiteConnection& connection, const QHash<QString, CardResolution>& resolutions,
    const CardRead* earlier, const QList<qsizetype>* writeBacks)
{
    const bool unchanged = earlier && connection.changeStamp() == earlier->stamp;
    const QList<Card> cards = unchanged ? earlier->cards : fetchCards(connection);
    QList<std::pair<const Card*, const CardResolution*>> changed;
    if (unchanged && writeBacks) {
        // The rows are the very cards resolved, and the ones to write were found as they were.
        for (const qsizetype at : *writeBacks) {
            const Card& card = cards.at(at);
            const auto resolution = resolutions.constFind(card.id);
            if (resolution != resolutions.constEnd())
                changed.append({&card, &*resolution});
        }
    } else {
        // The map is keyed by card identifier, as resolveAll gives it: each card meets its own resolution, if
        // any, without a second index of thousands of cards. The pairs are those of walking the map; only the
        // order of the UPDATEs in the one transaction differs.
        for (const Card& card : cards) {
            const auto resolution = resolutions.constFind(card.id);
            if (resolution == resolutions.constEnd())
                continue;
            // The card was re-pointed or relinked after this was resolved: what it says is out of date.
            if (card.bookmark != resolution->resolvedBookmark)
                continue;
            if (resolution->needsWriteBack(card))
                changed.append({&card, &*resolution});
        }
    }
    if (changed.isEmpty())
        return false;

    inTransaction(connection, [&] {
        SQLiteStatement update(connection,
            QStringLiteral("UPDATE cards SET bookmark = ?, display_path = ?,\n"
                           "    display_name = ?, is_missing = ?\n"
                           "WHERE id = ?"));
        for (const auto& [card, resolution] : changed) {
            update.resetForReuse();
            update.bind({SQLiteValue::blob(resolution->refreshedBookmark.value_or(card->bookmark)),
                SQLiteValue::text(resolution->displayPath), SQLiteValue::text(resolution->displayName),
                SQLiteValue::flag(resolution->availability == CardResolution::Availability::missing),
                SQLiteValue::text(card->id)});
            update.step();
        }
    });
    return true;
}

// The status tag last written went onto the old folder; forgetting it lets the next mirror pass tag the new
// one.
void relinkCard(SQLiteConnection& connection, const QString& id, const QUrl& folder, const QByteArray& bookmark)
{
    // Trailing slashes go first because the display name is the last component of this path. A
    // folder URL with the path /Work/My%20Files/ gives /Work/My Files and the name My Files.
    // Storing a new bookmark also makes applyResolutions ignore any resolution still based on the
    // old one.
    const QString path = withoutTrailingSlashes(folder.path(QUrl::FullyDecoded));
    singleWrite(connection,
        QStringLiteral("UPDATE cards SET bookmark = ?, display_path = ?, display_name = ?,\n"
                       "    is_missing = 0, finder_tag = NULL\n"
                       "WHERE id = ?"),
        {SQLiteValue::blob(bookmark), SQLiteValue::text(path), SQLiteValue::text(lastPathComponent(path)),
            SQLiteValue::text(id)});
}

void setCardText(SQLiteConnection& connection, const std::optional<QString>& text, Database::CardTextColumn column,
    const QString& id)
{
    // One fixed statement per column: nothing a caller passes ever becomes part of the SQL.
    const QString sql = column == Database::CardTextColumn::title
        ? QStringLiteral("UPDATE cards SET title = ? WHERE id = ?")
        : QStringLiteral("UPDATE cards SET goal = ? WHERE id = ?");
    // The value stays empty, and is stored as NULL, both when no text is given and when nothing is
    // left after trimming. "  Plan  " is stored as "Plan", three spaces as NULL, so readers need
    // to handle only one form of no text.
    std::optional<QString> value;
    if (text) {
        QString trimmed = text->trimmed();
        if (!trimmed.isEmpty())
            value = std::move(trimmed);
    }
    singleWrite(connection, sql, {SQLiteValue::optionalText(value), SQLiteValue::text(id)});
}

// Writes the text of rawValue, which readCard turns back through requiredEnumeration. The two must
// agree, or the card can no longer be read.
void setPriority(SQLiteConnection& connection, Priority priority, const QString& id)
{
    singleWrite(connection, QStringLiteral("UPDATE cards SET priority = ? WHERE id = ?"),
        {SQLiteValue::text(rawValue(priority)), SQLiteValue::text(id)});
}

// No project is stored as NULL, which readCard gives back as an absent projectID.
void setProject(SQLiteConnection& connection, const std::optional<QString>& projectID, const QString& id)
{
    singleWrite(connection, QStringLiteral("UPDATE cards SET project_id = ? WHERE id = ?"),
        {SQLiteValue::optionalText(projectID), SQLiteValue::text(id)});
}

void setDeadline(SQLiteConnection& connection, std::optional<Timestamp> deadline, const QString& id)
{
    singleWrite(connection, QStringLiteral("UPDATE cards SET deadline = ? WHERE id = ?"),
        {SQLiteValue::optionalDate(deadline), SQLiteValue::text(id)});
}

// SQLite carries out cascades only on a connection whose foreign_keys setting is on, which
// Database::diagnostics reports. With it off the DELETE would still succeed and leave the
// dependent rows behind.
void deleteCard(SQLiteConnection& connection, const QString& id)
{
    // The schema's cascades take the card's tag links, checklist items and sessions with it.
    singleWrite(connection, QStringLiteral("DELETE FROM cards WHERE id = ?"), {SQLiteValue::text(id)});
}

void setLastSeenFileCount(SQLiteConnection& connection, qint64 count, const QString& id)
{
    singleWrite(connection, QStringLiteral("UPDATE cards SET last_seen_file_count = ? WHERE id = ?"),
        {SQLiteValue::integer(count), SQLiteValue::text(id)});
}

// An absent tag is stored as NULL, the same state relinkCard leaves behind.
void setFinderTag(SQLiteConnection& connection, const std::optional<QString>& tag, const QString& id)
{
    singleWrite(connection, QStringLiteral("UPDATE cards SET finder_tag = ? WHERE id = ?"),
        {SQLiteValue::optionalText(tag), SQLiteValue::text(id)});
}

} // namespace statements

} // namespace

// As in the coroutines below, the job calls the function of the same name in statements; without
// that qualifier the call would mean the Database member.
QCoro::Task<QList<Card>> Database::fetchCards()
{
    auto job = [](SQLiteConnection& connection) { return statements::fetchCards(connection); };
    QList<Card> cards = co_await run(std::move(job));
    co_return cards;
}

QCoro::Task<CardRead> Database::readCards(QList<Card> known)
{
    auto job
        = [known = std::move(known)](SQLiteConnection& connection) { return statements::readCards(connection, known); };
    CardRead read = co_await run(std::move(job));
    co_return read;
}

// The earlier read is taken by value and moved into the job, so it stays alive while the job waits
// to run, whatever the caller does with its own copy. The same holds for the strings, cards and
// hashes taken below.
QCoro::Task<QList<Card>> Database::fetchCards(CardRead earlier)
{
    auto job = [earlier = std::move(earlier)](
                   SQLiteConnection& connection) { return statements::fetchCards(connection, earlier); };
    QList<Card> cards = co_await run(std::move(job));
    co_return cards;
}

QCoro::Task<std::optional<Card>> Database::fetchCard(QString id)
{
    auto job = [id = std::move(id)](SQLiteConnection& connection) { return statements::fetchCard(connection, id); };
    std::optional<Card> card = co_await run(std::move(job));
    co_return card;
}

QCoro::Task<double> Database::nextSortOrder(CardStatus status)
{
    auto job = [status](SQLiteConnection& connection) { return statements::nextSortOrder(connection, status); };
    const double sortOrder = co_await run(std::move(job));
    co_return sortOrder;
}

QCoro::Task<> Database::insertCard(Card card)
{
    auto job = [card = std::move(card)](SQLiteConnection& connection) { statements::insertCard(connection, card); };
    co_await runPosting(std::move(job));
}

// The card captured by the job is const inside it. The statement function takes its own copy and
// sets the order there, so the caller learns the order only from the returned value.
QCoro::Task<double> Database::insertCardAtEnd(Card card)
{
    auto job = [card = std::move(card)](
                   SQLiteConnection& connection) { return statements::insertCardAtEnd(connection, card); };
    co_return co_await runPosting(std::move(job));
}

QCoro::Task<> Database::moveCard(QString id, CardStatus status, qint64 index)
{
    // The clock is captured along with the arguments, so the job needs nothing from the Database
    // object. It is asked for the time when the move runs, not when it was requested.
    auto job = [id = std::move(id), status, index, now = clock()](
                   SQLiteConnection& connection) { statements::moveCard(connection, id, status, index, now); };
    co_await runPosting(std::move(job));
}

QCoro::Task<> Database::applyResolutions(QHash<QString, CardResolution> resolutions, std::optional<CardRead> earlier,
    std::optional<QList<qsizetype>> writeBacks)
{
    auto job = [resolutions = std::move(resolutions), earlier = std::move(earlier), writeBacks = std::move(writeBacks),
                   notifier = changeNotifier()](SQLiteConnection& connection) {
        if (statements::applyResolutions(
                connection, resolutions, earlier ? &*earlier : nullptr, writeBacks ? &*writeBacks : nullptr))
            post(notifier);
    };
    co_await run(std::move(job));
}

QCoro::Task<> Database::relinkCard(QString id, QUrl folder, QByteArray bookmark)
{
    auto job = [id = std::move(id), folder = std::move(folder), bookmark = std::move(bookmark)](
                   SQLiteConnection& connection) { statements::relinkCard(connection, id, folder, bookmark); };
    co_await runPosting(std::move(job));
}

QCoro::Task<> Database::setPriority(Priority priority, QString id)
{
    auto job = [priority, id = std::move(id)](
                   SQLiteConnection& connection) { statements::setPriority(connection, priority, id); };
    co_await runPosting(std::move(job));
}

QCoro::Task<> Database::setProject(std::optional<QString> projectID, QString id)
{
    auto job = [projectID = std::move(projectID), id = std::move(id)](
                   SQLiteConnection& connection) { statements::setProject(connection, projectID, id); };
    co_await runPosting(std::move(job));
}

QCoro::Task<> Database::setDeadline(std::optional<Timestamp> deadline, QString id)
{
    auto job = [deadline, id = std::move(id)](
                   SQLiteConnection& connection) { statements::setDeadline(connection, deadline, id); };
    co_await runPosting(std::move(job));
}

QCoro::Task<> Database::setCardText(std::optional<QString> text, CardTextColumn column, QString id)
{
    auto job = [text = std::move(text), column, id = std::move(id)](
                   SQLiteConnection& connection) { statements::setCardText(connection, text, column, id); };
    co_await runPosting(std::move(job));
}

QCoro::Task<> Database::deleteCard(QString id)
{
    auto job = [id = std::move(id)](SQLiteConnection& connection) { statements::deleteCard(connection, id); };
    co_await runPosting(std::move(job));
}

// Goes through run where most other setters use runPosting, and posts nothing itself, so a caller
// should not count on a change notice from it. setFinderTag does the same.
QCoro::Task<> Database::setLastSeenFileCount(qint64 count, QString id)
{
    auto job = [count, id = std::move(id)](
                   SQLiteConnection& connection) { statements::setLastSeenFileCount(connection, count, id); };
    co_await run(std::move(job));
}

QCoro::Task<> Database::setFinderTag(std::optional<QString> tag, QString id)
{
    auto job = [tag = std::move(tag), id = std::move(id)](
                   SQLiteConnection& connection) { statements::setFinderTag(connection, tag, id); };
    co_await run(std::move(job));
}

} // namespace plenko
