/*
 * Drives the writes and reads of projects, tags and checklist items through asynchronous database
 * calls, awaiting each one before the next. A write is judged by the number of change posts it
 * causes and by what plain SQL then finds in the tables. Failed writes must leave both the posts
 * and the bytes of the file alone, and their errors must say which constraint was broken. The last
 * test swaps tables for looser ones to store rows the normal schema would refuse, and checks which
 * of them raise an error and which take a fallback.
 */
#include "storage/Database.h"
#include "storage/ProjectPalette.h"
#include "storage/RepositoryError.h"
#include "storage/SQLiteError.h"
#include "support/DatabaseFixture.h"
#include "support/SQLiteFixtures.h"
#include "support/StoredRows.h"

#include <gtest/gtest.h>

#include <functional>

using namespace plenko;
using plenko::test::await;
using plenko::test::expectThrows;

namespace {

// Starts each test with project P1 named "Work", card C1 in that project and card C2 in none.
// Expected counts below include these rows.
class TaxonomyRepositoryTest : public test::DatabaseFixture {
protected:
    void SetUp() override
    {
        // Overriding SetUp replaces the base version, so it has to be called by hand, and before
        // the database is used.
        DatabaseFixture::SetUp();
        auto connection = inspect();
        // The seed rows go in as plain SQL and cause no posts, so the first test can expect
        // exactly 3 after its own three writes.
        connection->execute(QStringLiteral("INSERT INTO projects VALUES ('P1', 'Work', '#2A78D6')"));
        test::storeCard(*connection, QStringLiteral("C1"), QStringLiteral("P1"));
        test::storeCard(*connection, QStringLiteral("C2"));
    }

    QString stored(const QString& sql) const { return inspect()->scalarText(sql).value_or(QStringLiteral("<none>")); }

    // The bookmark and the display name are derived from the id, as in "bookmark-I1" and "I1.txt".
    // Comparing whole items therefore also shows when fields of two rows are mixed up.
    ChecklistItem item(const QString& id, const QString& cardID, double sortOrder, bool done = false) const
    {
        return ChecklistItem {
            id, cardID, QByteArray("bookmark-") + id.toUtf8(), id + QStringLiteral(".txt"), done, false, sortOrder};
    }
};

TEST_F(TaxonomyRepositoryTest, WritesPostExactlyAsTheirRuleSays)
{
    await(database->insertChecklistItem(item("I1", "C1", 0)));
    await(database->insertProject(Project {"P2", "Home", "#EB6834"}));
    const Tag tag = await(database->findOrCreateTag("Urgent"));
    EXPECT_EQ(postCount(), 3);

    // Holds one write, the number of posts it must cause, and a query whose result afterwards
    // shows the effect on the tables.
    struct Case {
        const char* name;
        std::function<QCoro::Task<>(Database&)> write;
        int posts;
        QString query;
        QString expected;
    };
    const QString tagID = tag.id;
    // The cases run in order and build on each other: the tag is attached before it is detached,
    // and the rows are deleted last. Setting the missing flag is the one quiet write. A write that
    // matches no row, such as deleting project "nope", still posts once although the data stays
    // the same.
    const QList<Case> cases = {
        {"missing flag is quiet", [](Database& db) { return db.setChecklistItemMissing(true, "I1"); }, 0,
            "SELECT is_missing FROM checklist_items", "1"},
        {"done flag", [](Database& db) { return db.setChecklistItemDone(true, "I1"); }, 1,
            "SELECT is_done FROM checklist_items", "1"},
        {"done flag of no item", [](Database& db) { return db.setChecklistItemDone(false, "nope"); }, 1,
            "SELECT is_done FROM checklist_items", "1"},
        {"project update",
            [](Database& db) {
                return db.updateProject(Project {"P2", "House", "#1BAF7A"});
            },
            1, "SELECT name || color FROM projects WHERE id = 'P2'", "House#1BAF7A"},
        {"tag colour", [tagID](Database& db) { return db.setTagColor("#E34948", tagID); }, 1, "SELECT color FROM tags",
            "#E34948"},
        {"attach", [tagID](Database& db) { return db.attachTag(tagID, "C1"); }, 1, "SELECT count(*) FROM card_tags",
            "1"},
        {"attach again keeps one link", [tagID](Database& db) { return db.attachTag(tagID, "C1"); }, 1,
            "SELECT count(*) FROM card_tags", "1"},
        {"detach of a pair not linked", [tagID](Database& db) { return db.detachTag(tagID, "C2"); }, 1,
            "SELECT count(*) FROM card_tags", "1"},
        {"detach", [tagID](Database& db) { return db.detachTag(tagID, "C1"); }, 1, "SELECT count(*) FROM card_tags",
            "0"},
        {"delete of no project", [](Database& db) { return db.deleteProject("nope"); }, 1,
            "SELECT count(*) FROM projects", "2"},
        {"delete item", [](Database& db) { return db.deleteChecklistItem("I1"); }, 1,
            "SELECT count(*) FROM checklist_items", "0"},
        {"delete tag", [tagID](Database& db) { return db.deleteTag(tagID); }, 1, "SELECT count(*) FROM tags", "0"},
        {"delete project", [](Database& db) { return db.deleteProject("P2"); }, 1, "SELECT count(*) FROM projects",
            "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the count just before the write, so that the posts of earlier cases are not added
        // in.
        clearPosts();
        await(c.write(*database));
        EXPECT_EQ(postCount(), c.posts);
        EXPECT_EQ(stored(c.query), c.expected);
    }

    // Starts from zero again; one check after all six reads is enough because the expected total
    // is 0.
    clearPosts();
    await(database->checklistProgress());
    await(database->nextChecklistSortOrder("C1"));
    await(database->checklistItems("C1"));
    await(database->fetchProjects());
    await(database->fetchTags());
    await(database->fetchTagIDsByCard());
    EXPECT_EQ(postCount(), 0) << "reads never post";
}

TEST_F(TaxonomyRepositoryTest, AFailedWritePostsNothingAndLeavesTheFileAsItWas)
{
    // Item I1 and the tag must exist beforehand, so that the cases below can collide with the one
    // and link the other.
    await(database->insertChecklistItem(item("I1", "C1", 0)));
    const Tag tag = await(database->findOrCreateTag("Urgent"));
    struct Case {
        const char* name;
        std::function<QCoro::Task<>(Database&)> write;
        QString context;
    };
    const QString tagID = tag.id;
    // The summary of a statement longer than 120 characters is cut short.
    const QString checklistInsert = "stepping INSERT INTO checklist_items (id, card_id, bookmark, display_name, "
                                    "is_done, is_missing, sort_order) VALUES (?, ?, ?, ?...";
    // Covers taken names and identifiers as well as references to rows that do not exist. The tag
    // links use INSERT OR IGNORE, which skips duplicates but does not excuse a broken foreign key,
    // so those two still fail. Item I1 is refused under C2 as well, because item identifiers are
    // unique across cards.
    const QList<Case> cases = {
        {"project name taken byte for byte",
            [](Database& db) {
                return db.insertProject(Project {"P2", "Work", "#000000"});
            },
            "stepping INSERT INTO projects (id, name, color) VALUES (?, ?, ?)"},
        {"project identifier taken",
            [](Database& db) {
                return db.insertProject(Project {"P1", "Other", "#000000"});
            },
            "stepping INSERT INTO projects (id, name, color) VALUES (?, ?, ?)"},
        {"checklist item of no card", [this](Database& db) { return db.insertChecklistItem(item("I2", "nope", 1)); },
            checklistInsert},
        {"checklist item identifier taken",
            [this](Database& db) { return db.insertChecklistItem(item("I1", "C2", 1)); }, checklistInsert},
        {"tag on no card", [tagID](Database& db) { return db.attachTag(tagID, "nope"); },
            "stepping INSERT OR IGNORE INTO card_tags (card_id, tag_id) VALUES (?, ?)"},
        {"no tag on a card", [](Database& db) { return db.attachTag("nope", "C1"); },
            "stepping INSERT OR IGNORE INTO card_tags (card_id, tag_id) VALUES (?, ?)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken after the setup writes and right before the failing one, so the comparison covers
        // the whole file and not just the table concerned.
        const QByteArray before = fileImage();
        clearPosts();
        expectThrows<SQLiteError>([&] { await(c.write(*database)); },
            [&](const SQLiteError& error) {
                // Keeps the low byte, which is the primary result code. SQLite's extended code for
                // a unique violation is 2067, or 8 * 256 + 19, and masking it leaves 19, so the
                // check holds with or without extended codes.
                EXPECT_EQ(error.code & 0xff, 19) << "a constraint";
                EXPECT_EQ(error.context, c.context);
            });
        EXPECT_EQ(postCount(), 0);
        EXPECT_EQ(fileImage(), before);
    }
}

// The board tells the user of a taken name, and only of that, in words of its own.
TEST_F(TaxonomyRepositoryTest, ATakenProjectNameIsToldApartFromTheOtherConstraints)
{
    // A second project is needed for the rename case, which gives P2 the name that P1 already has.
    await(database->insertProject(Project {"P2", "Home", "#000000"}));
    // Both flags are false for a failure that is neither of the two, such as an item whose card
    // does not exist.
    struct Case {
        const char* name;
        std::function<QCoro::Task<>(Database&)> write;
        bool nameTaken;
        bool identifierTaken;
    };
    const QList<Case> cases = {
        {"name taken",
            [](Database& db) {
                return db.insertProject(Project {"P3", "Work", "#000000"});
            },
            true, false},
        {"renamed to a taken name",
            [](Database& db) {
                return db.updateProject(Project {"P2", "Work", "#000000"});
            },
            true, false},
        {"identifier taken",
            [](Database& db) {
                return db.insertProject(Project {"P1", "Other", "#000000"});
            },
            false, true},
        {"no such card", [this](Database& db) { return db.insertChecklistItem(item("I9", "nope", 1)); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectThrows<SQLiteError>([&] { await(c.write(*database)); },
            [&](const SQLiteError& error) {
                // The column is named together with its table. The same error is asked about three
                // columns, so an answer that is true for any unique violation would fail here.
                EXPECT_EQ(error.violatesUnique("projects.name"), c.nameTaken);
                EXPECT_EQ(error.violatesUnique("projects.id"), c.identifierTaken);
                // Also a column called name, but in another table: a taken project name must not
                // pass for a taken tag name.
                EXPECT_FALSE(error.violatesUnique("tags.name"));
            });
    }
}

TEST_F(TaxonomyRepositoryTest, ProjectsAndTagsAreOrderedByNameFoldingOnlyAsciiLetters)
{
    // Binary order would put "Banana" first; a Unicode-aware order would put "ébène" before "Zebra".
    const QStringList names = {"Zebra", "ébène", "apple", "Banana"};
    // The same names go in as projects and as tags, in an order that is not the expected one, so
    // both reads have to sort.
    for (const QString& name : names) {
        await(database->insertProject(Project {"P-" + name, name, "#000000"}));
        await(database->findOrCreateTag(name));
    }
    QStringList projectNames;
    for (const Project& project : await(database->fetchProjects())) {
        // Leaves out "Work" from the setup, which would otherwise stand between "Banana" and
        // "Zebra".
        if (project.id != "P1")
            projectNames.append(project.name);
    }
    QStringList tagNames;
    for (const Tag& tag : await(database->fetchTags()))
        tagNames.append(tag.name);
    // Case is ignored for A to Z. The letter é is not folded, and its UTF-8 bytes are higher than
    // any ASCII letter, so it comes after "Zebra".
    const QStringList expected = {"apple", "Banana", "Zebra", "ébène"};
    EXPECT_EQ(projectNames, expected);
    EXPECT_EQ(tagNames, expected);

    // Only identical bytes collide on the unique name; a name differing in case is another project.
    await(database->insertProject(Project {"P-upper", "WORK", "#000000"}));
    await(database->insertProject(Project {"P-accent", "ÉBÈNE", "#000000"}));
    // One project from the setup, four from the loop and two added just above make 7.
    EXPECT_EQ(await(database->fetchProjects()).size(), 7);
}

TEST_F(TaxonomyRepositoryTest, FindOrCreateTagMatchesTheTrimmedNameFoldingOnlyAsciiLetters)
{
    const Tag urgent = await(database->findOrCreateTag("Urgent"));
    const Tag summer = await(database->findOrCreateTag("été"));
    EXPECT_EQ(urgent.name, "Urgent");
    // The length is that of a UUID written with hyphens and without braces.
    EXPECT_EQ(urgent.id.size(), 36);
    // The identifier has no lower-case letters. This matters because identifiers are compared as
    // text, where a difference in case would make two of them.
    EXPECT_EQ(urgent.id, urgent.id.toUpper());

    struct Case {
        QString given;
        std::optional<Tag> existing; // else a new tag with the trimmed name
        QString newName;
    };
    // The given name is trimmed before it is matched, and a new tag is stored under the trimmed
    // form. "URGENT" finds "Urgent", while "ÉTÉ" does not find "été" and becomes a tag of its own.
    const QList<Case> cases = {
        {" \turgent\n", urgent, {}},
        {"URGENT", urgent, {}},
        {"été", summer, {}},
        {"ÉTÉ", std::nullopt, "ÉTÉ"}, // É is not folded
        {"  Later on \n", std::nullopt, "Later on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        clearPosts();
        // The fallback of -1 cannot be a real count, so a query without a result does not look
        // like an empty table.
        const qint64 countBefore = inspect()->scalarInt("SELECT count(*) FROM tags").value_or(-1);
        const Tag found = await(database->findOrCreateTag(c.given));
        const qint64 countAfter = inspect()->scalarInt("SELECT count(*) FROM tags").value_or(-1);
        if (c.existing) {
            // The whole stored tag comes back, with the spelling it was created with and not the
            // one given now.
            EXPECT_EQ(found, *c.existing);
            EXPECT_EQ(countAfter, countBefore);
            // Finding an existing tag changes nothing, so it must not post, unlike the creating
            // branch below.
            EXPECT_EQ(postCount(), 0);
        } else {
            EXPECT_EQ(found.name, c.newName);
            EXPECT_NE(found.id, urgent.id);
            EXPECT_EQ(countAfter, countBefore + 1);
            EXPECT_EQ(postCount(), 1);
            // Reads the name back from the table, since the returned tag alone would not prove
            // what was stored.
            EXPECT_EQ(stored("SELECT name FROM tags WHERE id = '" + found.id + "'"), c.newName);
        }
    }

    const QByteArray before = fileImage();
    clearPosts();
    // Nothing is left of this name after trimming, so it is refused before anything is written.
    // The two spaces in the expected description are where the empty identifier stands.
    expectThrows<RepositoryError>([&] { await(database->findOrCreateTag(" \n\t ")); },
        [](const RepositoryError& error) {
            EXPECT_EQ(error.kind, RepositoryError::Kind::malformedRow);
            EXPECT_EQ(error.table, "tags");
            EXPECT_EQ(error.id, "");
            EXPECT_EQ(error.description(), "Row  in tags could not be read: a tag needs a name");
        });
    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(fileImage(), before);
}

TEST_F(TaxonomyRepositoryTest, ANewTagTakesThePaletteColourOfTheNumberOfTags)
{
    const auto& slots = ProjectPalette::slots();
    QList<Tag> tags;
    // Ten tags go past the eight slots of the palette, so the wrap is covered: tag 8 takes slot 0
    // and tag 9 takes slot 1.
    for (int i = 0; i < 10; ++i) {
        tags.append(await(database->findOrCreateTag(QStringLiteral("tag %1").arg(i))));
        EXPECT_EQ(tags.last().color, slots[i % 8].light) << "tag " << i;
    }
    EXPECT_EQ(tags[8].color, "#2A78D6") << "with 8 tags stored, slot 0 again";
    EXPECT_EQ(tags[9].color, slots[1].light);

    // The colour follows the count, not the colours in use: with 9 tags left the next takes slot 1 again.
    await(database->deleteTag(tags[0].id));
    // Deleting one of ten leaves 9, and 9 % 8 is 1. Tags 1 and 9 still have that colour, so two
    // tags may share one even while slots are free.
    EXPECT_EQ(await(database->findOrCreateTag("after delete")).color, slots[1].light);
}

TEST_F(TaxonomyRepositoryTest, DeletingAProjectOrATagReleasesWhatReferredToIt)
{
    const Tag tag = await(database->findOrCreateTag("Urgent"));
    await(database->attachTag(tag.id, "C1"));
    await(database->attachTag(tag.id, "C2"));
    await(database->insertChecklistItem(item("I1", "C1", 0)));
    await(database->insertChecklistItem(item("I2", "C1", 1)));

    // C1 is in this project and must lose the reference without being deleted. C2 had no project
    // from the start, which is why the next query expects 2.
    await(database->deleteProject("P1"));
    EXPECT_EQ(stored("SELECT count(*) FROM cards WHERE project_id IS NULL"), "2");
    EXPECT_EQ(stored("SELECT count(*) FROM cards"), "2") << "cards stay";

    // Confirms that both links exist before the tag is deleted; otherwise the empty result
    // afterwards would prove nothing.
    EXPECT_EQ(await(database->fetchTagIDsByCard()).size(), 2);
    await(database->deleteTag(tag.id));
    EXPECT_TRUE(await(database->fetchTagIDsByCard()).isEmpty());

    await(database->deleteChecklistItem("I1"));
    // The remaining item keeps its sort order of 1: deleting does not renumber, so gaps in the
    // order are normal.
    EXPECT_EQ(await(database->checklistItems("C1")), QList<ChecklistItem> {item("I2", "C1", 1)});
}

TEST_F(TaxonomyRepositoryTest, ChecklistReadsBackInOrderWithItsProgressAndNextSortOrder)
{
    EXPECT_EQ(await(database->nextChecklistSortOrder("C1")), 0.0);
    // Goes in first although it has the highest sort order, so reading in insertion order would
    // fail.
    ChecklistItem empty = item("E", "C1", 3.5, true);
    // An empty bookmark is valid and must read back as empty bytes. A NULL one is an error, as the
    // test of malformed rows shows.
    empty.bookmark = QByteArray();
    empty.isMissing = true;
    await(database->insertChecklistItem(empty));
    await(database->insertChecklistItem(item("A", "C1", 0.0, true)));
    await(database->insertChecklistItem(item("B", "C1", 1.25)));
    await(database->insertChecklistItem(item("X", "C2", 7.0)));

    EXPECT_EQ(await(database->checklistItems("C1")),
        (QList<ChecklistItem> {item("A", "C1", 0.0, true), item("B", "C1", 1.25), empty}));
    // The next order is the highest one plus 1, so 3.5 gives 4.5. Taking the number of items would
    // give 3 and place the new item before the last.
    EXPECT_EQ(await(database->nextChecklistSortOrder("C1")), 4.5);
    EXPECT_EQ(await(database->nextChecklistSortOrder("C2")), 8.0);

    // Adding at the end takes that order itself and posts once.
    clearPosts();
    // The -1.0 in the given item is ignored. The order is worked out as 7.0 + 1 and returned, so
    // the caller learns where the item went.
    EXPECT_EQ(await(database->insertChecklistItemAtEnd(item("Y", "C2", -1.0))), 8.0);
    EXPECT_EQ(
        await(database->checklistItems("C2")), (QList<ChecklistItem> {item("X", "C2", 7.0), item("Y", "C2", 8.0)}));
    EXPECT_EQ(postCount(), 1);

    const QHash<QString, ChecklistProgress> progress = await(database->checklistProgress());
    EXPECT_EQ(progress.size(), 2);
    // The first number counts the done items and the second all of them: A and E are done out of
    // three. E counts although it is flagged missing.
    EXPECT_EQ(progress.value("C1"), (ChecklistProgress {2, 3}));
    EXPECT_EQ(progress.value("C2"), (ChecklistProgress {0, 2}));

    const Tag a = await(database->findOrCreateTag("a"));
    const Tag b = await(database->findOrCreateTag("b"));
    await(database->attachTag(a.id, "C1"));
    await(database->attachTag(b.id, "C1"));
    await(database->attachTag(b.id, "C2"));
    // Tag b is on both cards and tag a on one, so the links must be grouped by card and not by
    // tag.
    const QHash<QString, QSet<QString>> links = await(database->fetchTagIDsByCard());
    EXPECT_EQ(links.value("C1"), (QSet<QString> {a.id, b.id}));
    EXPECT_EQ(links.value("C2"), (QSet<QString> {b.id}));
}

TEST_F(TaxonomyRepositoryTest, MalformedRowsGiveTheRepositoryErrorOrTheirFallback)
{
    auto connection = inspect();
    // Puts in a table without constraints, because the normal one would not accept the NULL values
    // stored below.
    test::relaxTable(*connection, "checklist_items",
        "id TEXT, card_id TEXT, bookmark BLOB, display_name TEXT, is_done INTEGER, is_missing INTEGER, sort_order "
        "REAL");
    // Each row tests one thing: a flag that holds 2, a bookmark that is NULL, and a row with
    // neither identifier nor card.
    connection->execute("INSERT INTO checklist_items VALUES ('I1', 'C1', x'01', 'fine', 1, 2, 0);"
                        "INSERT INTO checklist_items VALUES ('I2', 'C1', NULL, 'broken', 0, 0, 1);"
                        "INSERT INTO checklist_items VALUES (NULL, NULL, x'01', 'orphan', 1, 0, 2);");
    // One unreadable row fails the whole list; it is not skipped, although I1 could be read.
    expectThrows<RepositoryError>([&] { await(database->checklistItems("C1")); },
        [](const RepositoryError& error) {
            EXPECT_EQ(error.description(), "Row I2 in checklist_items could not be read: bookmark is NULL");
        });
    // Rows without a card are left out of the counts.
    EXPECT_EQ(await(database->checklistProgress()), (QHash<QString, ChecklistProgress> {{"C1", {1, 2}}}));
    // With the broken row gone, the same read succeeds and the flags of I1 can be checked.
    connection->execute("DELETE FROM checklist_items WHERE id = 'I2'");
    const QList<ChecklistItem> items = await(database->checklistItems("C1"));
    // Stops the test if the size is wrong, since the lines below index the first item.
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items[0].isDone);
    EXPECT_FALSE(items[0].isMissing) << "a flag reads true only for exactly 1";

    test::relaxTable(*connection, "card_tags", "card_id TEXT, tag_id TEXT");
    test::relaxTable(*connection, "tags", "id TEXT, name TEXT, color TEXT");
    connection->execute("INSERT INTO tags VALUES ('T1', 'grey', NULL);"
                        "INSERT INTO tags VALUES (NULL, NULL, '#123456');"
                        "INSERT INTO card_tags VALUES ('C1', 'T1');"
                        "INSERT INTO card_tags VALUES ('C1', NULL);"
                        "INSERT INTO card_tags VALUES (NULL, 'T1');");
    // For tags, NULL is not an error: the identifier and name become empty and the colour becomes
    // #8E8E93. The nameless tag sorts first.
    EXPECT_EQ(await(database->fetchTags()), (QList<Tag> {{"", "", "#123456"}, {"T1", "grey", "#8E8E93"}}));
    // The match returns the existing tag with the fallback colour filled in, the same value that
    // fetchTags gives.
    EXPECT_EQ(await(database->findOrCreateTag("GREY")), (Tag {"T1", "grey", "#8E8E93"}));
    // A link that lacks either its card or its tag is dropped, so one of the three rows remains.
    EXPECT_EQ(await(database->fetchTagIDsByCard()), (QHash<QString, QSet<QString>> {{"C1", {"T1"}}}));
}

} // namespace
