#include "storage/Schema.h"
#include "storage/MigrationError.h"
#include "storage/SQLiteConnection.h"
#include "storage/SQLiteError.h"
#include "storage/SQLiteStatement.h"
#include "support/SQLiteFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace plenko;
using plenko::test::expectThrows;

namespace {

// configure has to follow open: foreign keys are a setting of the connection, not of the file, so
// without it deletes would not cascade and unknown ids would be accepted.
std::shared_ptr<SQLiteConnection> openConfigured(const QString& path)
{
    auto connection = SQLiteConnection::open(path, SQLiteConnection::Access::readWrite);
    connection->configure();
    return connection;
}

// Each column as "name type notnull default pk".
QStringList columns(SQLiteConnection& connection, const QString& table)
{
    SQLiteStatement statement(
        connection, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"));
    statement.bind({SQLiteValue::text(table)});
    QStringList result;
    while (statement.step()) {
        // For example, "tag_id TEXT 1 - 2" is a NOT NULL column without a default, second in the
        // primary key. The multi-argument arg replaces its markers in one pass, so a percent sign
        // in a value is not taken for a marker.
        result.append(QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(statement.requiredText(0), statement.requiredText(1), statement.requiredText(2),
                              statement.optionalText(3).value_or(QStringLiteral("-")), statement.requiredText(4)));
    }
    return result;
}

// Each foreign key as "from->table(to) on-delete".
QStringList foreignKeys(SQLiteConnection& connection, const QString& table)
{
    // from, table and to are keywords and need the quotes. Sorting by the child column keeps the
    // result independent of the order in which SQLite reports the keys.
    SQLiteStatement statement(connection,
        QStringLiteral(
            "SELECT \"from\", \"table\", \"to\", on_delete FROM pragma_foreign_key_list(?) ORDER BY \"from\""));
    statement.bind({SQLiteValue::text(table)});
    QStringList result;
    while (statement.step()) {
        result.append(QStringLiteral("%1->%2(%3) %4")
                          .arg(statement.requiredText(0), statement.requiredText(1), statement.requiredText(2),
                              statement.requiredText(3)));
    }
    return result;
}

qint64 count(SQLiteConnection& connection, const QString& table)
{
    // A table name cannot be a bound parameter, so it is joined into the text; pass fixed names.
    // -1 is no possible count, so a missing answer cannot pass for an empty table.
    return connection.scalarInt(QStringLiteral("SELECT count(*) FROM ") + table).value_or(-1);
}

class SchemaTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("Plenko.sqlite")); }
    test::TempDir dir;
};

TEST_F(SchemaTest, ANewFileGetsEveryStepAndTheCurrentTables)
{
    auto connection = openConfigured(path());
    const MigrationOutcome outcome = Schema::migrate(*connection);
    // A new file has user_version 0, so the eight steps run in order. A step added to the built-in
    // list has to be added here too, together with the new end version.
    EXPECT_EQ(outcome,
        (MigrationOutcome {0, 8,
            {QStringLiteral("initial"), QStringLiteral("add_last_seen_file_count"), QStringLiteral("add_finder_tag"),
                QStringLiteral("add_tag_color"), QStringLiteral("add_title_and_goal"), QStringLiteral("widen_priority"),
                QStringLiteral("repair_child_references"), QStringLiteral("add_focus_target_and_mood")}}));

    EXPECT_EQ(
        connection->queryStrings(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")),
        (QStringList {QStringLiteral("card_tags"), QStringLiteral("cards"), QStringLiteral("checklist_items"),
            QStringLiteral("projects"), QStringLiteral("tags"), QStringLiteral("time_sessions")}));
    // SQLite does not make a TEXT primary key NOT NULL by itself, which is why id shows 0 for
    // notnull and 1 for pk.
    EXPECT_EQ(columns(*connection, QStringLiteral("projects")),
        (QStringList {"id TEXT 0 - 1", "name TEXT 1 - 0", "color TEXT 1 - 0"}));
    EXPECT_EQ(columns(*connection, QStringLiteral("tags")),
        (QStringList {"id TEXT 0 - 1", "name TEXT 1 - 0", "color TEXT 1 '#8E8E93' 0"}));
    EXPECT_EQ(columns(*connection, QStringLiteral("cards")),
        (QStringList {"id TEXT 0 - 1", "bookmark BLOB 1 - 0", "display_path TEXT 1 - 0", "display_name TEXT 1 - 0",
            "status TEXT 1 - 0", "priority TEXT 1 - 0", "project_id TEXT 0 - 0", "deadline INTEGER 0 - 0",
            "sort_order REAL 1 - 0", "is_missing INTEGER 1 0 0", "created_at INTEGER 1 - 0",
            "status_changed_at INTEGER 1 - 0", "last_seen_file_count INTEGER 0 - 0", "finder_tag TEXT 0 - 0",
            "title TEXT 0 - 0", "goal TEXT 0 - 0"}));
    EXPECT_EQ(
        columns(*connection, QStringLiteral("card_tags")), (QStringList {"card_id TEXT 1 - 1", "tag_id TEXT 1 - 2"}));
    EXPECT_EQ(columns(*connection, QStringLiteral("checklist_items")),
        (QStringList {"id TEXT 0 - 1", "card_id TEXT 1 - 0", "bookmark BLOB 1 - 0", "display_name TEXT 1 - 0",
            "is_done INTEGER 1 0 0", "is_missing INTEGER 1 0 0", "sort_order REAL 1 - 0"}));
    EXPECT_EQ(columns(*connection, QStringLiteral("time_sessions")),
        (QStringList {"id TEXT 0 - 1", "card_id TEXT 1 - 0", "started_at INTEGER 1 - 0", "ended_at INTEGER 0 - 0",
            "source TEXT 1 - 0", "confidence REAL 1 1.0 0", "note TEXT 0 - 0", "target_seconds INTEGER 0 - 0",
            "mood TEXT 0 - 0"}));

    // SET NULL keeps a card when its project is deleted. The other keys use CASCADE, so checklist
    // items, sessions and tag links go with their card.
    EXPECT_EQ(foreignKeys(*connection, QStringLiteral("cards")), (QStringList {"project_id->projects(id) SET NULL"}));
    EXPECT_EQ(foreignKeys(*connection, QStringLiteral("card_tags")),
        (QStringList {"card_id->cards(id) CASCADE", "tag_id->tags(id) CASCADE"}));
    EXPECT_EQ(
        foreignKeys(*connection, QStringLiteral("checklist_items")), (QStringList {"card_id->cards(id) CASCADE"}));
    EXPECT_EQ(foreignKeys(*connection, QStringLiteral("time_sessions")), (QStringList {"card_id->cards(id) CASCADE"}));

    // Indexes that SQLite makes itself for primary keys have no SQL text, so this condition leaves
    // them out.
    EXPECT_EQ(connection->queryStrings(QStringLiteral("SELECT name || ' ' || tbl_name FROM sqlite_master WHERE type = "
                                                      "'index' AND sql IS NOT NULL ORDER BY name")),
        (QStringList {"idx_card_tags_tag card_tags", "idx_cards_deadline cards", "idx_cards_project cards",
            "idx_cards_status_changed cards", "idx_cards_status_sort cards", "idx_checklist_items_card checklist_items",
            "idx_time_sessions_card time_sessions", "idx_time_sessions_started time_sessions"}));
    // The order of the columns decides which lookups and sorts an index can serve, so it is
    // compared as well.
    EXPECT_EQ(connection->queryStrings(QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM "
                                                      "pragma_index_info('idx_checklist_items_card') ORDER BY seqno)")),
        QStringList {"card_id,sort_order"});
    EXPECT_EQ(connection->scalarInt(
                  QStringLiteral("SELECT partial FROM pragma_index_list('cards') WHERE name = 'idx_cards_deadline'")),
        1);
}

TEST_F(SchemaTest, ACurrentFileRunsNoTransaction)
{
    test::openMigratedDatabase(path());
    auto connection = openConfigured(path());
    // Another connection holds the write lock: any BEGIN IMMEDIATE would fail at once.
    auto other = openConfigured(path());
    // WAL lets a reader work beside an open writer, so migrate can still read the version and
    // succeeds as long as it begins no write transaction.
    other->execute(QStringLiteral("BEGIN IMMEDIATE"));
    connection->execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    EXPECT_EQ(Schema::migrate(*connection), (MigrationOutcome {8, 8, {}}));
    other->execute(QStringLiteral("ROLLBACK"));
}

TEST_F(SchemaTest, AFileFromANewerBuildIsLeftUntouched)
{
    {
        // user_version is kept in the database file, so it outlasts this connection. The block
        // closes it, and migrate then meets the file as a later start would.
        auto connection = openConfigured(path());
        connection->execute(QStringLiteral("PRAGMA user_version = 9"));
    }
    auto connection = openConfigured(path());
    expectThrows<MigrationError>([&] { Schema::migrate(*connection); },
        [](const MigrationError& e) {
            EXPECT_EQ(e.kind, MigrationError::Kind::databaseIsNewerThanApp);
            EXPECT_EQ(e.description(),
                QStringLiteral("This database is at schema version 9 but this build only "
                               "understands version 8. It was written by a newer version of Plenko."));
        });
    // The refusal comes before any write: the version is not lowered and no table is created, so
    // the newer build can go on using its file.
    EXPECT_EQ(connection->scalarInt(QStringLiteral("PRAGMA user_version")), 9);
    EXPECT_EQ(count(*connection, QStringLiteral("sqlite_master")), 0);
}

TEST_F(SchemaTest, MigrationsOutOfOrderAreRefusedBeforeTheFileIsRead)
{
    EXPECT_NO_THROW(Schema::validateMigrationOrder());
    // A repeated version, a falling one and a 0. Zero fails even alone: a new file already has
    // version 0, so such a step would not be run on it.
    for (const QList<qint64>& versions : {QList<qint64> {1, 3, 3}, QList<qint64> {2, 1}, QList<qint64> {0}}) {
        QList<Schema::Migration> table;
        for (qint64 v : versions)
            table.append({v, QStringLiteral("v%1").arg(v), QStringLiteral("SELECT 1")});
        expectThrows<MigrationError>([&] { Schema::validateMigrationOrder(table); },
            [&](const MigrationError& e) {
                EXPECT_EQ(e.kind, MigrationError::Kind::migrationsOutOfOrder);
                EXPECT_TRUE(
                    e.description().startsWith(QStringLiteral("Schema.migrations is not strictly increasing: ")));
            });
    }
    QList<Schema::Migration> table {{3, QStringLiteral("a"), QString()}, {2, QStringLiteral("b"), QString()}};
    expectThrows<MigrationError>([&] { Schema::validateMigrationOrder(table); },
        [](const MigrationError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("Schema.migrations is not strictly increasing: 3 then 2"));
        });
}

// Two processes migrating at once apply each step once: the second finds the version raised under the write
// lock and commits an empty transaction.
TEST_F(SchemaTest, AStepAnotherConnectionAppliedMeanwhileIsCommittedEmpty)
{
    auto connection = openConfigured(path());
    auto other = openConfigured(path());
    const QList<Schema::Migration> table {
        {1, QStringLiteral("v1"), QStringLiteral("CREATE TABLE a (x);")},
        {2, QStringLiteral("v2"), QStringLiteral("CREATE TABLE b (x);")},
        {3, QStringLiteral("v3"), QStringLiteral("CREATE TABLE c (x);")},
    };
    // Both tables and version 2 stay uncommitted here, so the runner first reads version 0 and
    // then has to wait at its first BEGIN IMMEDIATE.
    other->execute(QStringLiteral("BEGIN IMMEDIATE; CREATE TABLE a (x); CREATE TABLE b (x); PRAGMA user_version = 2;"));
    // The other connection commits the moment the runner first waits for the write lock.
    struct Waiting {
        SQLiteConnection* other;
        bool committed = false;
    } waiting {other.get()};
    // SQLite keeps one busy handler per connection, so this replaces the 5000 ms wait. The lambda
    // captures nothing because SQLite needs a plain function pointer; the state comes through the
    // context argument and has to outlive the migrate call.
    sqlite3_busy_handler(
        connection->handle(),
        [](void* context, int) -> int {
            auto* state = static_cast<Waiting*>(context);
            // SQLite may call the handler again during a wait, and a second COMMIT would fail with
            // no transaction open.
            if (!state->committed) {
                state->committed = true;
                try {
                    state->other->execute(QStringLiteral("COMMIT"));
                } catch (...) {
                    // An exception must not travel through SQLite's C frames. Returning 0 ends the
                    // waiting, so the blocked statement fails with SQLITE_BUSY.
                    return 0;
                }
            }
            // Non-zero asks SQLite to try for the lock again, now that the COMMIT has released it.
            return 1;
        },
        &waiting);
    // The start version is the 0 read before the wait. Under the lock the runner finds version 2,
    // so steps 1 and 2 do nothing and v3 alone is applied; creating table a a second time would
    // fail.
    EXPECT_EQ(Schema::migrate(*connection, table), (MigrationOutcome {0, 3, {QStringLiteral("v3")}}));
    EXPECT_TRUE(waiting.committed);
    EXPECT_EQ(connection->queryStrings(QStringLiteral("SELECT name FROM sqlite_master ORDER BY name")),
        (QStringList {"a", "b", "c"}));
}

TEST_F(SchemaTest, AFailingStepIsRolledBackAndTheEarlierStepsStay)
{
    auto connection = openConfigured(path());
    // Step two fails after its first statement has created b, so the test can tell a rollback from
    // a step that did nothing.
    const QList<Schema::Migration> table {
        {1, QStringLiteral("one"), QStringLiteral("CREATE TABLE a (x);")},
        {2, QStringLiteral("two"), QStringLiteral("CREATE TABLE b (x);\nINSERT INTO nowhere VALUES (1);")},
        {3, QStringLiteral("three"), QStringLiteral("CREATE TABLE c (x);")},
    };
    expectThrows<SQLiteError>([&] { Schema::migrate(*connection, table); },
        [](const SQLiteError& e) {
            EXPECT_EQ(e.message, QStringLiteral("no such table: nowhere"));
            EXPECT_EQ(e.context, QStringLiteral("executing CREATE TABLE b (x); INSERT INTO nowhere VALUES (1);"));
        });
    // Version and tables have to agree: step one is committed, b is gone and c was not tried, so a
    // later run can start again at step two.
    EXPECT_EQ(connection->scalarInt(QStringLiteral("PRAGMA user_version")), 1);
    EXPECT_EQ(
        connection->queryStrings(QStringLiteral("SELECT name FROM sqlite_master ORDER BY name")), QStringList {"a"});
    // sqlite3_get_autocommit returns 0 inside a transaction.
    EXPECT_FALSE(sqlite3_get_autocommit(connection->handle()) == 0) << "no transaction may be left open";
}

// Builds a file at the given version holding rows in every table, as that version's schema allows.
void fillAtVersion(SQLiteConnection& connection, int version)
{
    // The built-in steps carry versions 1 to 8 in order, so taking the first three, for example,
    // gives a file at version 3.
    Schema::migrate(connection, Schema::migrations().mid(0, version));
    // Parents go in first, because foreign keys are checked as rows are written: projects and
    // tags, then cards, then the tables that point to them.
    connection.execute(QStringLiteral("INSERT INTO projects VALUES ('P1', 'Work', '#2A78D6')"));
    // Tags have a color from step 4 on. Older files get two tags, so the colours that step hands
    // out can be compared for two rowids.
    connection.execute(version >= 4
            ? QStringLiteral("INSERT INTO tags (id, name, color) VALUES ('T1', 'urgent', '#123456')")
            : QStringLiteral("INSERT INTO tags (id, name) VALUES ('T1', 'urgent'), ('T2', 'later')"));
    // Naming the columns lets one INSERT fit the versions 1 to 7. C1 has a project and a deadline,
    // while C2 has neither and an empty bookmark. The priorities are limited to now and later
    // because step 6 widens the set.
    connection.execute(QStringLiteral(
        "INSERT INTO cards (id, bookmark, display_path, display_name, status, priority, project_id, deadline, "
        "sort_order, "
        "is_missing, created_at, status_changed_at) VALUES "
        "('C1', x'0102', '/a/One', 'One', 'in_progress', 'now', 'P1', 1700000000, 1.5, 0, 1600000000, 1600000100), "
        "('C2', x'', '/a/Two', 'Two', 'complete', 'later', NULL, NULL, 2.0, 1, 1600000200, 1600000300)"));
    if (version >= 5)
        connection.execute(QStringLiteral("UPDATE cards SET title = 'T', goal = '# Goal' WHERE id = 'C1'"));
    connection.execute(QStringLiteral("INSERT INTO card_tags VALUES ('C1', 'T1'), ('C2', 'T1')"));
    connection.execute(QStringLiteral("INSERT INTO checklist_items VALUES ('I1', 'C1', x'AA', 'notes.md', 1, 0, 1.0), "
                                      "('I2', 'C2', x'BB', 'plan.md', 0, 1, 2.0)"));
    connection.execute(QStringLiteral(
        "INSERT INTO time_sessions (id, card_id, started_at, ended_at, source, confidence, note) VALUES "
        "('S1', 'C1', 1600000000, 1600003600, 'manual', 1.0, 'n'), ('S2', 'C2', 1600010000, NULL, 'auto', 0.5, NULL)"));
}

TEST_F(SchemaTest, EveryEarlierVersionMigratesWithEveryRowKept)
{
    for (int version = 1; version <= 7; ++version) {
        SCOPED_TRACE(version);
        const QString file = dir.filePath(QStringLiteral("v%1.sqlite").arg(version));
        {
            // The block closes this connection, so the migration starts from the stored file with
            // no connection state left over.
            auto connection = openConfigured(file);
            fillAtVersion(*connection, version);
        }
        auto connection = openConfigured(file);
        const MigrationOutcome outcome = Schema::migrate(*connection);
        EXPECT_EQ(outcome.fromVersion, version);
        EXPECT_EQ(outcome.toVersion, 8);
        EXPECT_EQ(outcome.applied.size(), 8 - version);

        // With foreign keys on, DROP TABLE first deletes the table's rows and so sets off the ON
        // DELETE actions. A rebuild of cards that let this happen would empty the child tables,
        // which these counts would show.
        EXPECT_EQ(count(*connection, QStringLiteral("projects")), 1);
        EXPECT_EQ(count(*connection, QStringLiteral("cards")), 2);
        EXPECT_EQ(count(*connection, QStringLiteral("card_tags")), 2);
        EXPECT_EQ(count(*connection, QStringLiteral("checklist_items")), 2);
        EXPECT_EQ(count(*connection, QStringLiteral("time_sessions")), 2);
        // Joining with || gives NULL as soon as one part is NULL, and queryStrings leaves NULL
        // out, so without ifnull the row C2 would be missing. Its empty bookmark shows as nothing
        // between two bars.
        EXPECT_EQ(connection->queryStrings(QStringLiteral(
                      "SELECT id || '|' || hex(bookmark) || '|' || status || '|' || priority || '|' || "
                      "ifnull(project_id, '-') "
                      "|| '|' || ifnull(deadline, '-') || '|' || sort_order || '|' || is_missing || '|' || created_at "
                      "|| '|' || status_changed_at FROM cards ORDER BY id")),
            (QStringList {"C1|0102|in_progress|now|P1|1700000000|1.5|0|1600000000|1600000100",
                "C2||complete|later|-|-|2.0|1|1600000200|1600000300"}));
        EXPECT_EQ(connection->queryStrings(QStringLiteral("SELECT id || '|' || ended_at || '|' || source || '|' || "
                                                          "confidence FROM time_sessions WHERE id = 'S1'")),
            QStringList {"S1|1600003600|manual|1.0"});
        // hex gives the same empty text for an empty string and an empty blob, so the type is
        // checked separately.
        EXPECT_EQ(connection->scalarText(QStringLiteral("SELECT typeof(bookmark) FROM cards WHERE id = 'C2'")), "blob");
        if (version >= 5) {
            EXPECT_EQ(connection->scalarText(QStringLiteral("SELECT goal FROM cards WHERE id = 'C1'")), "# Goal");
        }
        if (version < 4) {
            // Tags that existed before colours get the palette colour of their rowid.
            EXPECT_EQ(connection->queryStrings(QStringLiteral("SELECT color FROM tags ORDER BY rowid")),
                (QStringList {"#EB6834", "#1BAF7A"}));
        }
        // The wider priorities and the foreign keys work after the rebuilds.
        connection->execute(QStringLiteral("UPDATE cards SET priority = 'this_week' WHERE id = 'C2'"));
        connection->execute(QStringLiteral("UPDATE cards SET priority = 'today' WHERE id = 'C1'"));
        connection->execute(QStringLiteral("DELETE FROM cards WHERE id = 'C1'"));
        // The child tables held one row per card, so once C1 is gone the row of C2 remains.
        EXPECT_EQ(count(*connection, QStringLiteral("card_tags")), 1);
        EXPECT_EQ(count(*connection, QStringLiteral("checklist_items")), 1);
        EXPECT_EQ(count(*connection, QStringLiteral("time_sessions")), 1);
        connection->execute(QStringLiteral("DELETE FROM projects"));
        EXPECT_EQ(connection->scalarInt(QStringLiteral("SELECT count(*) FROM cards WHERE project_id IS NOT NULL")), 0);
        // foreign_key_check returns a row for each broken reference, so no value here means that
        // none was found.
        EXPECT_EQ(connection->scalarInt(QStringLiteral("PRAGMA foreign_key_check")), std::nullopt);
    }
}

TEST_F(SchemaTest, TheSchemaRefusesBadRows)
{
    auto connection = test::openMigratedDatabase(path());
    connection->execute(QStringLiteral("INSERT INTO tags (id, name) VALUES ('T9', 'fresh')"));
    EXPECT_EQ(connection->scalarText(QStringLiteral("SELECT color FROM tags WHERE id = 'T9'")), "#8E8E93");
    // The UPDATE statements below need this row: a CHECK is tested on the rows being written, so
    // on an empty table they would succeed.
    connection->execute(QStringLiteral(
        "INSERT INTO cards (id, bookmark, display_path, display_name, status, priority, sort_order, created_at, "
        "status_changed_at) VALUES ('C', x'00', '/p', 'p', 'waiting', 'this_week', 1, 0, 0)"));
    // Each statement breaks one rule; in the first, the end 9 lies before the start 10. The
    // sessions can share the id S because a refused row is not stored.
    const QStringList refused = {
        QStringLiteral(
            "INSERT INTO time_sessions (id, card_id, started_at, ended_at, source) VALUES ('S', 'C', 10, 9, 'manual')"),
        QStringLiteral("INSERT INTO time_sessions (id, card_id, started_at, source, target_seconds) VALUES ('S', 'C', "
                       "10, 'manual', 0)"),
        QStringLiteral("INSERT INTO time_sessions (id, card_id, started_at, source, mood) VALUES ('S', 'C', 10, "
                       "'manual', 'happy')"),
        QStringLiteral("INSERT INTO time_sessions (id, card_id, started_at, source) VALUES ('S', 'C', 10, 'robot')"),
        QStringLiteral(
            "INSERT INTO time_sessions (id, card_id, started_at, source) VALUES ('S', 'nobody', 10, 'manual')"),
        QStringLiteral("UPDATE cards SET status = 'Waiting'"),
        QStringLiteral("UPDATE cards SET priority = 'someday'"),
        QStringLiteral("UPDATE cards SET is_missing = 2"),
        QStringLiteral("INSERT INTO card_tags VALUES ('C', 'nobody')"),
    };
    for (const QString& sql : refused) {
        expectThrows<SQLiteError>([&] { connection->execute(sql); },
            [&](const SQLiteError& e) { EXPECT_EQ(e.code, SQLITE_CONSTRAINT) << sql.toStdString(); });
    }
    // The accepted side of the same limits: an end equal to the start, 10 and 10, is allowed, and
    // a target of 1500 passes where 0 was refused.
    connection->execute(
        QStringLiteral("INSERT INTO time_sessions (id, card_id, started_at, ended_at, source, target_seconds, mood) "
                       "VALUES ('S', 'C', 10, 10, 'auto', 1500, 'deep')"));
}

} // namespace
