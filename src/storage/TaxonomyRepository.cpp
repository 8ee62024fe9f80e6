// The database's operations on checklist items, projects, tags and the links between cards and tags.

#include "storage/Database.h"
#include "storage/Identifier.h"
#include "storage/ProjectPalette.h"
#include "storage/RepositoryError.h"
#include "storage/RowReading.h"
#include "storage/SQLiteStatement.h"
#include "storage/SingleWrite.h"
#include "storage/Transaction.h"

namespace plenko {

namespace {

// Qualified calls keep these apart from the Database members of the same names.
namespace statements {

// checklistItems reads these by position and insertChecklistItem binds seven values in the same
// order, so a change here has to be made in both.
const QString checklistColumns = QStringLiteral("id, card_id, bookmark, display_name, is_done, is_missing, sort_order");
// Used on reading only: a NULL colour is shown as this one, and the row keeps its NULL.
const QString fallbackColor = QStringLiteral("#8E8E93");

// One grouped query covers all cards. A card without checklist items has no row and so no entry,
// which callers have to read as no items, not as an error.
QHash<QString, ChecklistProgress> checklistProgress(SQLiteConnection& connection)
{
    SQLiteStatement statement(connection,
        QStringLiteral("SELECT card_id, count(*), sum(is_done)\n"
                       "FROM checklist_items GROUP BY card_id"));
    statement.bind({});
    QHash<QString, ChecklistProgress> progress;
    while (statement.step()) {
        // SQL puts all items with a NULL card_id into one group. It belongs to no card, so it is
        // left out and does not reach requiredText.
        if (statement.isNull(0))
            continue;
        // The sum of done items goes first and the count second, the reverse of the query: three
        // items with two done give {2, 3}.
        progress.insert(statement.requiredText(0), ChecklistProgress {statement.integer(2), statement.integer(1)});
    }
    return progress;
}

// Only looks; it reserves nothing. Two callers that ask before either inserts get the same value,
// so adding at the end should go through insertChecklistItemAtEnd.
double nextChecklistSortOrder(SQLiteConnection& connection, const QString& cardID)
{
    return oneAfterLargest(connection, QStringLiteral("SELECT max(sort_order) FROM checklist_items WHERE card_id = ?"),
        SQLiteValue::text(cardID));
}

// Stores the sort order it is given and does not check it against the other items of the card.
void insertChecklistItem(SQLiteConnection& connection, const ChecklistItem& item)
{
    singleWrite(connection,
        QStringLiteral("INSERT INTO checklist_items (") + checklistColumns
            + QStringLiteral(")\n"
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {SQLiteValue::text(item.id), SQLiteValue::text(item.cardID), SQLiteValue::blob(item.bookmark),
            SQLiteValue::text(item.displayName), SQLiteValue::flag(item.isDone), SQLiteValue::flag(item.isMissing),
            SQLiteValue::real(item.sortOrder)});
}

// The order and the insert in one write transaction: another process adding to the same checklist cannot
// read the same largest order in between.
double insertChecklistItemAtEnd(SQLiteConnection& connection, ChecklistItem item)
{
    // item is a by-value copy, so the new order can be written into it without touching the
    // caller's. That order is returned because the caller has no other way to learn it.
    return inTransaction(connection, [&] {
        item.sortOrder = nextChecklistSortOrder(connection, item.cardID);
        insertChecklistItem(connection, item);
        return item.sortOrder;
    });
}

QList<ChecklistItem> checklistItems(SQLiteConnection& connection, const QString& cardID)
{
    SQLiteStatement statement(connection,
        QStringLiteral("SELECT ") + checklistColumns
            + QStringLiteral(" FROM checklist_items\n"
                             "WHERE card_id = ? ORDER BY sort_order"));
    statement.bind({SQLiteValue::text(cardID)});
    QList<ChecklistItem> items;
    while (statement.step()) {
        // Read before the rest so that the error for a NULL bookmark can name the item.
        const QString id = statement.requiredText(0);
        // A NULL bookmark ends the whole read with an error; the items gathered so far are not
        // returned.
        std::optional<QByteArray> bookmark = statement.columnData(2);
        if (!bookmark)
            throw RepositoryError::malformedRow(
                QStringLiteral("checklist_items"), id, QStringLiteral("bookmark is NULL"));
        // The values fill the fields of ChecklistItem by position, so the order here has to follow
        // its declaration. The two flags stand side by side and would swap without a compiler
        // error.
        items.append(ChecklistItem {id, statement.requiredText(1), std::move(*bookmark), statement.requiredText(3),
            statement.flag(4), statement.flag(5), statement.real(6)});
    }
    return items;
}

// An id without a row changes nothing and is no error, as in the other updates and deletes of this
// namespace, since none of them looks at the count of changed rows.
void setChecklistItemDone(SQLiteConnection& connection, bool done, const QString& id)
{
    singleWrite(connection, QStringLiteral("UPDATE checklist_items SET is_done = ? WHERE id = ?"),
        {SQLiteValue::flag(done), SQLiteValue::text(id)});
}

// Leaves is_done alone: an item whose file is missing keeps its tick.
void setChecklistItemMissing(SQLiteConnection& connection, bool missing, const QString& id)
{
    singleWrite(connection, QStringLiteral("UPDATE checklist_items SET is_missing = ? WHERE id = ?"),
        {SQLiteValue::flag(missing), SQLiteValue::text(id)});
}

void deleteChecklistItem(SQLiteConnection& connection, const QString& id)
{
    singleWrite(connection, QStringLiteral("DELETE FROM checklist_items WHERE id = ?"), {SQLiteValue::text(id)});
}

// Projects and tags share their row shape: id, name and a colour that reads as grey when NULL.
template <typename Record>
Record namedColorRow(const SQLiteStatement& statement)
{
    // Filled by position: the record has to begin with id, name and colour, and the query has to
    // select them in that order. Id and name are required; only the colour has a fallback.
    return Record {
        statement.requiredText(0), statement.requiredText(1), statement.optionalText(2).value_or(fallbackColor)};
}

// For queries without placeholders, as nothing is bound. The record type cannot be deduced from
// the arguments, so callers name it.
template <typename Record>
QList<Record> namedColorRows(SQLiteConnection& connection, const QString& sql)
{
    SQLiteStatement statement(connection, sql);
    statement.bind({});
    QList<Record> records;
    while (statement.step())
        records.append(namedColorRow<Record>(statement));
    return records;
}

// NOCASE makes "apple" sort before "Zoo", which plain byte order would put the other way round.
// SQLite folds only the ASCII letters here.
QList<Project> fetchProjects(SQLiteConnection& connection)
{
    return namedColorRows<Project>(
        connection, QStringLiteral("SELECT id, name, color FROM projects ORDER BY name COLLATE NOCASE"));
}

void insertProject(SQLiteConnection& connection, const Project& project)
{
    singleWrite(connection, QStringLiteral("INSERT INTO projects (id, name, color) VALUES (?, ?, ?)"),
        {SQLiteValue::text(project.id), SQLiteValue::text(project.name), SQLiteValue::text(project.color)});
}

// Writes name and colour together, so the caller passes the complete project even when only one of
// them changed.
void updateProject(SQLiteConnection& connection, const Project& project)
{
    singleWrite(connection, QStringLiteral("UPDATE projects SET name = ?, color = ? WHERE id = ?"),
        {SQLiteValue::text(project.name), SQLiteValue::text(project.color), SQLiteValue::text(project.id)});
}

void deleteProject(SQLiteConnection& connection, const QString& id)
{
    singleWrite(connection, QStringLiteral("DELETE FROM projects WHERE id = ?"), {SQLiteValue::text(id)});
}

QList<Tag> fetchTags(SQLiteConnection& connection)
{
    return namedColorRows<Tag>(
        connection, QStringLiteral("SELECT id, name, color FROM tags ORDER BY name COLLATE NOCASE"));
}

// Gives the links as sets of tag ids keyed by card id. A card without tags has no entry.
QHash<QString, QSet<QString>> fetchTagIDsByCard(SQLiteConnection& connection)
{
    SQLiteStatement statement(connection, QStringLiteral("SELECT card_id, tag_id FROM card_tags"));
    statement.bind({});
    QHash<QString, QSet<QString>> links;
    while (statement.step()) {
        // A link that lacks either end joins nothing, so it is passed over and does not fail the
        // whole read.
        if (statement.isNull(0) || statement.isNull(1))
            continue;
        // The subscript makes an empty set at a card's first tag; the later ones join it, and a
        // repeated link counts once.
        links[statement.requiredText(0)].insert(statement.requiredText(1));
    }
    return links;
}

// Carries the tag along with whether it had to be inserted, which Database::findOrCreateTag needs
// to decide on posting a change.
struct FoundTag {
    Tag tag;
    bool created = false;
};

// Looks for the name first and inserts only when no tag has it. An existing tag comes back with
// its stored spelling and colour: asking for " WORK " finds "Work" and leaves it as it is.
FoundTag findOrCreateTag(SQLiteConnection& connection, const QString& name)
{
    // Trimmed before both the lookup and the insert, so outer spaces can neither hide an existing
    // tag nor be stored in a new one.
    const QString trimmed = name.trimmed();
    // Also refuses a name made of spaces alone, before the database is touched.
    if (trimmed.isEmpty())
        throw RepositoryError::malformedRow(QStringLiteral("tags"), QString(), QStringLiteral("a tag needs a name"));
    {
        // The braces end this SELECT before the insert below, so no read is still open on the
        // connection when it writes. NOCASE ignores case for ASCII letters only: "É" and "é" count
        // as two names.
        SQLiteStatement statement(
            connection, QStringLiteral("SELECT id, name, color FROM tags WHERE name = ? COLLATE NOCASE"));
        statement.bind({SQLiteValue::text(trimmed)});
        if (statement.step())
            return {namedColorRow<Tag>(statement), false};
    }
    // The colour follows the number of tags only, so a deleted tag shifts the next one's colour.
    const qint64 count = connection.scalarInt(QStringLiteral("SELECT count(*) FROM tags")).value_or(0);
    const auto& slots = ProjectPalette::slots();
    // The count is taken before the insert, so the first tag gets slot 0, and the remainder starts
    // the palette over when it runs out. With a palette of 8 slots, a tag made when 10 exist would
    // get slot 2. The palette must not be empty, or the remainder would divide by zero.
    Tag tag {newIdentifier(), trimmed, slots[static_cast<std::size_t>(count) % slots.size()].light};
    singleWrite(connection, QStringLiteral("INSERT INTO tags (id, name, color) VALUES (?, ?, ?)"),
        {SQLiteValue::text(tag.id), SQLiteValue::text(tag.name), SQLiteValue::text(tag.color)});
    return {std::move(tag), true};
}

// OR IGNORE lets a link that would break a uniqueness rule pass without an error, so attaching
// twice is harmless under such a rule. It does not cover foreign keys: where these are enforced,
// an unknown card or tag still fails.
void attachTag(SQLiteConnection& connection, const QString& tagID, const QString& cardID)
{
    // The columns name the card first while the parameters name the tag first. Both are strings,
    // so the compiler would not notice a swap in the values.
    singleWrite(connection, QStringLiteral("INSERT OR IGNORE INTO card_tags (card_id, tag_id) VALUES (?, ?)"),
        {SQLiteValue::text(cardID), SQLiteValue::text(tagID)});
}

// Removes the link only; the tag itself stays, even when no card uses it any more. A link that
// does not exist is no error.
void detachTag(SQLiteConnection& connection, const QString& tagID, const QString& cardID)
{
    singleWrite(connection, QStringLiteral("DELETE FROM card_tags WHERE card_id = ? AND tag_id = ?"),
        {SQLiteValue::text(cardID), SQLiteValue::text(tagID)});
}

// Stores the text as given; the form of the colour is not checked here.
void setTagColor(SQLiteConnection& connection, const QString& color, const QString& tagID)
{
    singleWrite(connection, QStringLiteral("UPDATE tags SET color = ? WHERE id = ?"),
        {SQLiteValue::text(color), SQLiteValue::text(tagID)});
}

void deleteTag(SQLiteConnection& connection, const QString& id)
{
    singleWrite(connection, QStringLiteral("DELETE FROM tags WHERE id = ?"), {SQLiteValue::text(id)});
}

} // namespace statements

} // namespace

QCoro::Task<QHash<QString, ChecklistProgress>> Database::checklistProgress()
{
    auto job = [](SQLiteConnection& connection) { return statements::checklistProgress(connection); };
    co_return co_await run(std::move(job));
}

// The value may be out of date once the caller gets it, since other jobs can run in between.
QCoro::Task<double> Database::nextChecklistSortOrder(QString cardID)
{
    auto job
        = [cardID](SQLiteConnection& connection) { return statements::nextChecklistSortOrder(connection, cardID); };
    co_return co_await run(std::move(job));
}

QCoro::Task<> Database::insertChecklistItem(ChecklistItem item)
{
    auto job = [item](SQLiteConnection& connection) { statements::insertChecklistItem(connection, item); };
    co_await runPosting(std::move(job));
}

QCoro::Task<double> Database::insertChecklistItemAtEnd(ChecklistItem item)
{
    // The captured item is const inside the job, so the statement function receives a copy of it
    // and sets the order there.
    auto job = [item = std::move(item)](
                   SQLiteConnection& connection) { return statements::insertChecklistItemAtEnd(connection, item); };
    co_return co_await runPosting(std::move(job));
}

QCoro::Task<QList<ChecklistItem>> Database::checklistItems(QString cardID)
{
    auto job = [cardID](SQLiteConnection& connection) { return statements::checklistItems(connection, cardID); };
    co_return co_await run(std::move(job));
}

// Goes through runPosting, unlike setChecklistItemMissing.
QCoro::Task<> Database::setChecklistItemDone(bool done, QString id)
{
    auto job = [done, id](SQLiteConnection& connection) { statements::setChecklistItemDone(connection, done, id); };
    co_await runPosting(std::move(job));
}

QCoro::Task<> Database::setChecklistItemMissing(bool missing, QString id)
{
    // The card detail records a missing file quietly: other processes do not care.
    auto job
        = [missing, id](SQLiteConnection& connection) { statements::setChecklistItemMissing(connection, missing, id); };
    co_await run(std::move(job));
}

QCoro::Task<> Database::deleteChecklistItem(QString id)
{
    auto job = [id](SQLiteConnection& connection) { statements::deleteChecklistItem(connection, id); };
    co_await runPosting(std::move(job));
}

QCoro::Task<QList<Project>> Database::fetchProjects()
{
    auto job = [](SQLiteConnection& connection) { return statements::fetchProjects(connection); };
    co_return co_await run(std::move(job));
}

QCoro::Task<> Database::insertProject(Project project)
{
    auto job = [project](SQLiteConnection& connection) { statements::insertProject(connection, project); };
    co_await runPosting(std::move(job));
}

QCoro::Task<> Database::updateProject(Project project)
{
    auto job = [project](SQLiteConnection& connection) { statements::updateProject(connection, project); };
    co_await runPosting(std::move(job));
}

QCoro::Task<> Database::deleteProject(QString id)
{
    auto job = [id](SQLiteConnection& connection) { statements::deleteProject(connection, id); };
    co_await runPosting(std::move(job));
}

QCoro::Task<QList<Tag>> Database::fetchTags()
{
    auto job = [](SQLiteConnection& connection) { return statements::fetchTags(connection); };
    co_return co_await run(std::move(job));
}

QCoro::Task<QHash<QString, QSet<QString>>> Database::fetchTagIDsByCard()
{
    auto job = [](SQLiteConnection& connection) { return statements::fetchTagIDsByCard(connection); };
    co_return co_await run(std::move(job));
}

// Goes through run because finding an existing tag changes nothing; the job posts by itself when a
// tag was added.
QCoro::Task<Tag> Database::findOrCreateTag(QString name)
{
    auto job = [name, notifier = changeNotifier()](SQLiteConnection& connection) {
        statements::FoundTag found = statements::findOrCreateTag(connection, name);
        // Stands after the insert, so a failed one throws past it and nothing is posted.
        if (found.created)
            post(notifier);
        return found.tag;
    };
    co_return co_await run(std::move(job));
}

// Goes through runPosting whether or not the link was new, as the job does not report an ignored
// insert.
QCoro::Task<> Database::attachTag(QString tagID, QString cardID)
{
    auto job = [tagID, cardID](SQLiteConnection& connection) { statements::attachTag(connection, tagID, cardID); };
    co_await runPosting(std::move(job));
}

QCoro::Task<> Database::detachTag(QString tagID, QString cardID)
{
    auto job = [tagID, cardID](SQLiteConnection& connection) { statements::detachTag(connection, tagID, cardID); };
    co_await runPosting(std::move(job));
}

QCoro::Task<> Database::setTagColor(QString color, QString tagID)
{
    auto job = [color, tagID](SQLiteConnection& connection) { statements::setTagColor(connection, color, tagID); };
    co_await runPosting(std::move(job));
}

// Returns nothing about whether the tag existed, so a caller cannot tell a deletion from an
// unknown id.
QCoro::Task<> Database::deleteTag(QString id)
{
    auto job = [id](SQLiteConnection& connection) { statements::deleteTag(connection, id); };
    co_await runPosting(std::move(job));
}

} // namespace plenko
