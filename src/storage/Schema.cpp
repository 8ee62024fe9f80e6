/*
 * Holds the database schema as an ordered list of SQL steps and brings a database up to the last
 * of them. The version reached is kept in SQLite's user_version, which is 0 in a new file. The
 * runner checks the list's order, refuses a database with a higher version than the list knows,
 * and then applies each step above the stored version in its own transaction, raising the version
 * in that same transaction. The connection should be configured first, because step 6 depends on
 * foreign keys being on.
 */
#include "storage/Schema.h"

#include "storage/MigrationError.h"
#include "storage/SQLiteConnection.h"
#include "storage/SQLiteStatement.h"
#include "storage/Transaction.h"

namespace plenko {

namespace {

// Step 1, the base that later steps alter, so changing it here does not reach databases already
// past version 1. Deleting a card takes its tag links, checklist items and time sessions with it,
// while deleting a project only clears project_id on its cards. Times are INTEGER seconds, as
// SQLiteValue::date writes them, and sort_order is REAL to suit oneAfterLargest. A session may
// lack an end but may not end before it starts.
const QString initialSQL = QStringLiteral(R"SQL(
CREATE TABLE projects (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    color TEXT NOT NULL
);
CREATE TABLE tags (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL UNIQUE
);
CREATE TABLE cards (
    id TEXT PRIMARY KEY,
    bookmark BLOB NOT NULL,
    display_path TEXT NOT NULL,
    display_name TEXT NOT NULL,
    status TEXT NOT NULL CHECK (status IN ('not_started', 'in_progress', 'waiting', 'complete')),
    priority TEXT NOT NULL CHECK (priority IN ('now', 'next', 'later')),
    project_id TEXT REFERENCES projects(id) ON DELETE SET NULL,
    deadline INTEGER,
    sort_order REAL NOT NULL,
    is_missing INTEGER NOT NULL DEFAULT 0 CHECK (is_missing IN (0, 1)),
    created_at INTEGER NOT NULL,
    status_changed_at INTEGER NOT NULL
);
CREATE TABLE card_tags (
    card_id TEXT NOT NULL REFERENCES cards(id) ON DELETE CASCADE,
    tag_id TEXT NOT NULL REFERENCES tags(id) ON DELETE CASCADE,
    PRIMARY KEY (card_id, tag_id)
);
CREATE TABLE checklist_items (
    id TEXT PRIMARY KEY,
    card_id TEXT NOT NULL REFERENCES cards(id) ON DELETE CASCADE,
    bookmark BLOB NOT NULL,
    display_name TEXT NOT NULL,
    is_done INTEGER NOT NULL DEFAULT 0 CHECK (is_done IN (0, 1)),
    is_missing INTEGER NOT NULL DEFAULT 0 CHECK (is_missing IN (0, 1)),
    sort_order REAL NOT NULL
);
CREATE TABLE time_sessions (
    id TEXT PRIMARY KEY,
    card_id TEXT NOT NULL REFERENCES cards(id) ON DELETE CASCADE,
    started_at INTEGER NOT NULL,
    ended_at INTEGER,
    source TEXT NOT NULL CHECK (source IN ('manual', 'auto')),
    confidence REAL NOT NULL DEFAULT 1.0,
    note TEXT,
    CHECK (ended_at IS NULL OR ended_at >= started_at)
);
CREATE INDEX idx_cards_status_sort ON cards(status, sort_order);
CREATE INDEX idx_cards_project ON cards(project_id);
CREATE INDEX idx_cards_status_changed ON cards(status_changed_at);
CREATE INDEX idx_cards_deadline ON cards(deadline) WHERE deadline IS NOT NULL;
CREATE INDEX idx_card_tags_tag ON card_tags(tag_id);
CREATE INDEX idx_checklist_items_card ON checklist_items(card_id, sort_order);
CREATE INDEX idx_time_sessions_card ON time_sessions(card_id, started_at);
CREATE INDEX idx_time_sessions_started ON time_sessions(started_at);
-- later versions add columns with ALTER TABLE and rebuild tables whose checks change
)SQL");

// SQLite needs a non-null default to add a NOT NULL column to a table. The update then spreads
// eight colors over the existing tags by their implicit rowid: rowid 8 gives 0 and '#2A78D6',
// rowid 9 gives 1 and '#EB6834', and rowid 7 falls to the ELSE. A tag inserted later without a
// color gets the default.
const QString addTagColorSQL = QStringLiteral(R"SQL(
ALTER TABLE tags ADD COLUMN color TEXT NOT NULL DEFAULT '#8E8E93';
UPDATE tags SET color = CASE (rowid % 8)
    WHEN 0 THEN '#2A78D6'
    WHEN 1 THEN '#EB6834'
    WHEN 2 THEN '#1BAF7A'
    WHEN 3 THEN '#EDA100'
    WHEN 4 THEN '#E87BA4'
    WHEN 5 THEN '#008300'
    WHEN 6 THEN '#4A3AA7'
    ELSE '#E34948'
END;
)SQL");

// Rebuilds cards so that its priority check also accepts 'today' and 'this_week'. With foreign
// keys on, dropping cards deletes its rows first, and the cascades empty the three child tables;
// that is why their rows are set aside beforehand. They go back only after the rename, when the
// cards they refer to exist again. With foreign keys off the child tables would keep their rows,
// and the copies would collide with their primary keys. Dropping cards also drops its indexes, so
// they are created again; those of the child tables remain.
const QString widenPrioritySQL = QStringLiteral(R"SQL(
CREATE TABLE _v6_card_tags AS SELECT * FROM card_tags;
CREATE TABLE _v6_checklist_items AS SELECT * FROM checklist_items;
CREATE TABLE _v6_time_sessions AS SELECT * FROM time_sessions;
CREATE TABLE _v6_cards (
    id TEXT PRIMARY KEY,
    bookmark BLOB NOT NULL,
    display_path TEXT NOT NULL,
    display_name TEXT NOT NULL,
    status TEXT NOT NULL CHECK (status IN ('not_started', 'in_progress', 'waiting', 'complete')),
    priority TEXT NOT NULL CHECK (priority IN ('now', 'next', 'today', 'this_week', 'later')),
    project_id TEXT REFERENCES projects(id) ON DELETE SET NULL,
    deadline INTEGER,
    sort_order REAL NOT NULL,
    is_missing INTEGER NOT NULL DEFAULT 0 CHECK (is_missing IN (0, 1)),
    created_at INTEGER NOT NULL,
    status_changed_at INTEGER NOT NULL,
    last_seen_file_count INTEGER,
    finder_tag TEXT,
    title TEXT,
    goal TEXT
);
INSERT INTO _v6_cards (id, bookmark, display_path, display_name, status, priority, project_id, deadline,
                       sort_order, is_missing, created_at, status_changed_at, last_seen_file_count,
                       finder_tag, title, goal)
SELECT id, bookmark, display_path, display_name, status, priority, project_id, deadline,
       sort_order, is_missing, created_at, status_changed_at, last_seen_file_count,
       finder_tag, title, goal
FROM cards;
DROP TABLE cards;
ALTER TABLE _v6_cards RENAME TO cards;
INSERT INTO card_tags SELECT * FROM _v6_card_tags;
INSERT INTO checklist_items SELECT * FROM _v6_checklist_items;
INSERT INTO time_sessions SELECT * FROM _v6_time_sessions;
DROP TABLE _v6_card_tags;
DROP TABLE _v6_checklist_items;
DROP TABLE _v6_time_sessions;
CREATE INDEX idx_cards_status_sort ON cards(status, sort_order);
CREATE INDEX idx_cards_project ON cards(project_id);
CREATE INDEX idx_cards_status_changed ON cards(status_changed_at);
CREATE INDEX idx_cards_deadline ON cards(deadline) WHERE deadline IS NOT NULL;
)SQL");

// Rebuilds the three child tables with their REFERENCES clauses written out afresh. Nothing refers
// to these tables, so dropping them sets off no cascade. Each index is created after the old table
// is dropped, since until then its name is still taken. The columns are those of version 7;
// target_seconds and mood arrive in step 8.
const QString repairChildReferencesSQL = QStringLiteral(R"SQL(
CREATE TABLE _v7_card_tags (
    card_id TEXT NOT NULL REFERENCES cards(id) ON DELETE CASCADE,
    tag_id TEXT NOT NULL REFERENCES tags(id) ON DELETE CASCADE,
    PRIMARY KEY (card_id, tag_id)
);
INSERT INTO _v7_card_tags (card_id, tag_id) SELECT card_id, tag_id FROM card_tags;
DROP TABLE card_tags;
ALTER TABLE _v7_card_tags RENAME TO card_tags;
CREATE INDEX idx_card_tags_tag ON card_tags(tag_id);

CREATE TABLE _v7_checklist_items (
    id TEXT PRIMARY KEY,
    card_id TEXT NOT NULL REFERENCES cards(id) ON DELETE CASCADE,
    bookmark BLOB NOT NULL,
    display_name TEXT NOT NULL,
    is_done INTEGER NOT NULL DEFAULT 0 CHECK (is_done IN (0, 1)),
    is_missing INTEGER NOT NULL DEFAULT 0 CHECK (is_missing IN (0, 1)),
    sort_order REAL NOT NULL
);
INSERT INTO _v7_checklist_items (id, card_id, bookmark, display_name, is_done, is_missing, sort_order)
SELECT id, card_id, bookmark, display_name, is_done, is_missing, sort_order FROM checklist_items;
DROP TABLE checklist_items;
ALTER TABLE _v7_checklist_items RENAME TO checklist_items;
CREATE INDEX idx_checklist_items_card ON checklist_items(card_id, sort_order);

CREATE TABLE _v7_time_sessions (
    id TEXT PRIMARY KEY,
    card_id TEXT NOT NULL REFERENCES cards(id) ON DELETE CASCADE,
    started_at INTEGER NOT NULL,
    ended_at INTEGER,
    source TEXT NOT NULL CHECK (source IN ('manual', 'auto')),
    confidence REAL NOT NULL DEFAULT 1.0,
    note TEXT,
    CHECK (ended_at IS NULL OR ended_at >= started_at)
);
INSERT INTO _v7_time_sessions (id, card_id, started_at, ended_at, source, confidence, note)
SELECT id, card_id, started_at, ended_at, source, confidence, note FROM time_sessions;
DROP TABLE time_sessions;
ALTER TABLE _v7_time_sessions RENAME TO time_sessions;
CREATE INDEX idx_time_sessions_card ON time_sessions(card_id, started_at);
CREATE INDEX idx_time_sessions_started ON time_sessions(started_at);
)SQL");

// Existing sessions get NULL in both columns, which the checks allow. A target of 0 seconds is
// refused.
const QString addFocusTargetAndMoodSQL = QStringLiteral(R"SQL(
ALTER TABLE time_sessions ADD COLUMN target_seconds INTEGER CHECK (target_seconds IS NULL OR target_seconds > 0);
ALTER TABLE time_sessions ADD COLUMN mood TEXT CHECK (mood IS NULL OR mood IN ('deep', 'focused', 'ok', 'scattered', 'interrupted'));
)SQL");

qint64 storedVersion(SQLiteConnection& connection)
{
    return connection.scalarInt(QStringLiteral("PRAGMA user_version")).value_or(0);
}

// Read with a statement of its own, released before the step's SQL runs.
qint64 versionInTransaction(SQLiteConnection& connection)
{
    SQLiteStatement statement(connection, QStringLiteral("PRAGMA user_version"));
    statement.bind({});
    // Falling back to 0 means no step counts as applied, the same reading storedVersion gives.
    return statement.step() && !statement.isNull(0) ? statement.integer(0) : 0;
}

} // namespace

const QList<Schema::Migration>& Schema::migrations()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. New steps go at the end with a higher version; a database that has passed a step
    // never runs it again.
    static const QList<Migration> table = {
        {1, QStringLiteral("initial"), initialSQL},
        {2, QStringLiteral("add_last_seen_file_count"),
            QStringLiteral("ALTER TABLE cards ADD COLUMN last_seen_file_count INTEGER;")},
        {3, QStringLiteral("add_finder_tag"), QStringLiteral("ALTER TABLE cards ADD COLUMN finder_tag TEXT;")},
        {4, QStringLiteral("add_tag_color"), addTagColorSQL},
        {5, QStringLiteral("add_title_and_goal"),
            QStringLiteral("ALTER TABLE cards ADD COLUMN title TEXT;\nALTER TABLE cards ADD COLUMN goal TEXT;")},
        {6, QStringLiteral("widen_priority"), widenPrioritySQL},
        {7, QStringLiteral("repair_child_references"), repairChildReferencesSQL},
        {8, QStringLiteral("add_focus_target_and_mood"), addFocusTargetAndMoodSQL},
    };
    return table;
}

qint64 Schema::latestVersion()
{
    // Relies on a list that is not empty and ascends, so that the last entry has the highest
    // version.
    return migrations().last().version;
}

void Schema::validateMigrationOrder(const QList<Migration>& table)
{
    // Starting from 0 makes 1 the lowest version allowed, as 0 means that no step has run.
    // Versions must strictly rise, but gaps are fine: 1, 3 passes, while 1, 2, 2 throws with 2 and
    // 2.
    qint64 previous = 0;
    for (const Migration& step : table) {
        if (step.version <= previous)
            throw MigrationError::migrationsOutOfOrder(previous, step.version);
        previous = step.version;
    }
}

MigrationOutcome Schema::migrate(SQLiteConnection& connection)
{
    return migrate(connection, migrations());
}

MigrationOutcome Schema::migrate(SQLiteConnection& connection, const QList<Migration>& table)
{
    // Comes first because the next line takes the last entry for the highest version.
    validateMigrationOrder(table);
    const qint64 latest = table.isEmpty() ? 0 : table.last().version;
    const qint64 current = storedVersion(connection);
    // The steps that made such a database are unknown here, so it is refused before anything is
    // changed. With an empty list, a stored version above 0 ends here too.
    if (current > latest)
        throw MigrationError::databaseIsNewerThanApp(current, latest);

    QStringList applied;
    for (const Migration& step : table) {
        // With version 5 stored, steps 1 to 5 are passed over and 6, 7 and 8 run.
        if (step.version <= current)
            continue;
        const bool didApply = inTransaction(connection, [&] {
            // The version read before the loop may be out of date by now. Running a step twice
            // would fail, for instance on a column that already exists.
            if (versionInTransaction(connection) >= step.version)
                return false; // another process applied this step meanwhile
            connection.execute(step.sql);
            connection.execute(QStringLiteral("PRAGMA user_version = ") + QString::number(step.version));
            return true;
        });
        // Lists what this call did itself; if another process did the work, the version can rise
        // while the list stays empty.
        if (didApply)
            applied.append(step.name);
    }
    // The version is read again instead of assuming the latest, so the outcome shows what the file
    // holds. A run from 5 to 8 returns 5, 8 and three names.
    return MigrationOutcome {current, storedVersion(connection), applied};
}

} // namespace plenko
