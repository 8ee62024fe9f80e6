/*
 * Runs the project and tag operations of a BoardModel against a real SQLite database and checks
 * what they leave behind: the error message, the filter, the stored rows and the number of loads.
 * Rows are seeded through the database and reload() brings them into the model; spies are made
 * after that, so the seeding is not counted. A load emits isLoadingChanged twice, on and off, so a
 * count of 0 means no reload and 4 means two. Refusals are provoked with triggers that abort a
 * statement.
 */
#include "board/BoardModel.h"
#include "support/BoardFixture.h"
#include "support/LogCapture.h"
#include "support/Printers.h"

#include <QRegularExpression>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace plenko;

namespace {

class BoardTaxonomyTest : public test::BoardFixture {
protected:
    // The statement is spliced in after BEFORE, so it names an operation and a table, such as
    // "DELETE ON projects". RAISE(ABORT) fails that statement with a constraint error and undoes
    // its changes. The trigger's name is fixed, so one database takes one call: a second would
    // find the name in use.
    void refuse(const QString& statement)
    {
        inspect()->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE ") + statement
            + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    }
    // Reads past the model, so that its list can be compared with what the database holds.
    QList<Project> storedProjects() const { return test::await(database->fetchProjects()); }
};

TEST_F(BoardTaxonomyTest, ANewProjectGetsAFreshIdentifierAndKeepsItsNameAndColourAsGiven)
{
    const QString longName(5000, u'p');
    // Names that trimming, a check for emptiness or a limit on length would alter or refuse; all
    // three have to be stored.
    for (const QString& name : {QStringLiteral("  Side project  "), QString(), longName}) {
        SCOPED_TRACE(name.left(20).toStdString());
        // A message from an earlier failure has to be gone after a success, so one is planted
        // before each creation.
        model->setErrorMessage(QStringLiteral("Left by a failure"));
        clearPosts();
        QSignalSpy loading(model.get(), &BoardModel::isLoadingChanged);

        test::await(model->createProject(name, QStringLiteral("not a colour")));

        EXPECT_EQ(postCount(), 1);
        EXPECT_EQ(loading.count(), 2);
        EXPECT_EQ(model->errorMessage(), std::nullopt);
        EXPECT_EQ(model->projects(), storedProjects());
        // A null QString equals an empty one, so the second name is found whichever of the two the
        // database gives back.
        const auto created = std::find_if(model->projects().cbegin(), model->projects().cend(),
            [&](const Project& project) { return project.name == name; });
        ASSERT_NE(created, model->projects().cend());
        EXPECT_EQ(created->color, QStringLiteral("not a colour"));
        // Anchored at both ends: 36 characters in groups of 8-4-4-4-12, so lowercase digits or
        // enclosing braces fail.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                        .match(created->id)
                        .hasMatch())
            << created->id.toStdString();
    }
    EXPECT_EQ(model->projects().size(), 3);
}

// Project names are unique exactly, letter case included.
TEST_F(BoardTaxonomyTest, AProjectNameAnotherProjectHasIsRefusedWithoutAReload)
{
    const Project work = addProject(QStringLiteral("Work"));
    const Project home = addProject(QStringLiteral("Home"));
    reload();
    QSignalSpy loading(model.get(), &BoardModel::isLoadingChanged);

    // The user reads what happened; the log keeps the database's own text.
    const test::LogCapture log("plenko.board");
    EXPECT_FALSE(test::await(model->createProject(QStringLiteral("Work"), QStringLiteral("#000000"))));
    EXPECT_EQ(model->errorMessage(), QStringLiteral("A project named “Work” already exists."));
    EXPECT_TRUE(log.contains({QStringLiteral("A project named “Work” already exists."),
        QStringLiteral("SQLite error 19 (UNIQUE constraint failed: projects.name) while stepping INSERT INTO projects "
                       "(id, name, color) VALUES (?, ?, ?)")}))
        << log.messages().join(u'\n').toStdString();
    Project renamed = home;
    renamed.name = QStringLiteral("Work");
    // Renaming takes another statement than creating, yet a taken name has to give the same
    // message.
    test::await(model->updateProject(renamed));
    EXPECT_EQ(model->errorMessage(), QStringLiteral("A project named “Work” already exists."));
    EXPECT_TRUE(log.contains(
        {QStringLiteral("UNIQUE constraint failed: projects.name"), QStringLiteral("while stepping UPDATE projects")}));
    // The spy has watched both refusals, the creation and the renaming: neither may load the board
    // again.
    EXPECT_EQ(loading.count(), 0);
    EXPECT_EQ(storedProjects(), (QList<Project> {home, work}));

    EXPECT_TRUE(test::await(model->createProject(QStringLiteral("work"), QStringLiteral("#000000"))));
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_EQ(model->projects().size(), 3);
}

// A trigger's refusal is a constraint failure too, but no taken name: the database's text stays.
TEST_F(BoardTaxonomyTest, AProjectRefusedForAnotherReasonShowsTheDatabasesText)
{
    refuse(QStringLiteral("INSERT ON projects"));
    EXPECT_FALSE(test::await(model->createProject(QStringLiteral("Work"), QStringLiteral("#000000"))));
    EXPECT_EQ(model->errorMessage(),
        QStringLiteral("SQLite error 19 (refused by the test) while stepping INSERT INTO projects (id, name, color) "
                       "VALUES (?, ?, ?)"));
}

TEST_F(BoardTaxonomyTest, AProjectIsRenamedAndRecolouredAsGiven)
{
    const Project project = addProject(QStringLiteral("Old"));
    reload();
    // The identifier stays, since it says which row to change; the spaces around the name have to
    // survive.
    const Project changed {project.id, QStringLiteral(" New "), QStringLiteral("#112233")};

    test::await(model->updateProject(changed));

    EXPECT_EQ(model->projects(), QList<Project> {changed});
    EXPECT_EQ(model->errorMessage(), std::nullopt);
}

TEST_F(BoardTaxonomyTest, DeletingTheFilteredProjectResetsTheFilterOnceTheReloadHasRun)
{
    const Project shown = addProject(QStringLiteral("Shown"));
    const Project other = addProject(QStringLiteral("Other"));
    const Card card = addCard(QStringLiteral("Card"));
    test::await(database->setProject(shown.id, card.id));
    reload();
    model->editFilter([&](BoardFilter& filter) { filter.project = ProjectFilter::project(shown.id); });
    // Overwritten whenever a load ends, so after the second deletion it holds the filter as it
    // stood when that deletion's reload finished.
    std::optional<ProjectFilter> filterDuringLoad;
    QObject::connect(model.get(), &BoardModel::isLoadingChanged, [&] {
        if (!model->isLoading())
            filterDuringLoad = model->filter().project;
    });
    QSignalSpy filterChanges(model.get(), &BoardModel::filterChanged);

    // The filter names the other project, so this deletion neither changes it nor notifies.
    test::await(model->deleteProject(other.id));
    EXPECT_TRUE(model->filter().project == ProjectFilter::project(shown.id));
    EXPECT_EQ(filterChanges.count(), 0);

    test::await(model->deleteProject(shown.id));
    // When the load ended the filter still named the deleted project; the reset, with its single
    // notification, came afterwards.
    EXPECT_TRUE(filterDuringLoad == ProjectFilter::project(shown.id));
    EXPECT_TRUE(model->filter().project == ProjectFilter::any());
    EXPECT_EQ(filterChanges.count(), 1);
    EXPECT_TRUE(model->projects().isEmpty());
    EXPECT_EQ(model->cards().value(0).projectID, std::nullopt);
}

TEST_F(BoardTaxonomyTest, AFailedDeletionStillRepairsTheFilter)
{
    const Project project = addProject(QStringLiteral("Stays"));
    const Tag tag = test::await(database->findOrCreateTag(QStringLiteral("stays")));
    reload();
    model->editFilter([&](BoardFilter& filter) {
        filter.project = ProjectFilter::project(project.id);
        // The second identifier belongs to no stored tag. It has to stay, which shows that the
        // repair takes out the deleted identifier and does not sweep out unknown ones.
        filter.tagIDs = {tag.id, QStringLiteral("another")};
    });
    refuse(QStringLiteral("DELETE ON projects"));
    // Written out because refuse() has already used its one trigger name on this database.
    inspect()->execute(QStringLiteral(
        "CREATE TRIGGER refuseTags BEFORE DELETE ON tags BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    QSignalSpy loading(model.get(), &BoardModel::isLoadingChanged);

    test::await(model->deleteProject(project.id));
    test::await(model->deleteTag(tag.id));

    ASSERT_TRUE(model->errorMessage());
    EXPECT_TRUE(model->errorMessage()->contains(QStringLiteral("refused by the test")));
    // Neither refused deletion reloads, so the filter is repaired without the help of a load.
    EXPECT_EQ(loading.count(), 0);
    EXPECT_TRUE(model->filter().project == ProjectFilter::any());
    EXPECT_EQ(model->filter().tagIDs, QSet<QString> {QStringLiteral("another")});
    EXPECT_EQ(storedProjects(), QList<Project> {project});
}

TEST_F(BoardTaxonomyTest, DeletingATagTakesItOutOfTheFilterAndAlwaysNotifies)
{
    const Card card = addCard(QStringLiteral("Card"));
    const Tag selected = test::await(database->findOrCreateTag(QStringLiteral("selected")));
    const Tag kept = test::await(database->findOrCreateTag(QStringLiteral("kept")));
    const Tag unselected = test::await(database->findOrCreateTag(QStringLiteral("unselected")));
    test::await(database->attachTag(selected.id, card.id));
    reload();
    model->editFilter([&](BoardFilter& filter) { filter.tagIDs = {selected.id, kept.id}; });
    QSignalSpy filterChanges(model.get(), &BoardModel::filterChanged);

    test::await(model->deleteTag(selected.id));
    EXPECT_EQ(model->filter().tagIDs, QSet<QString> {kept.id});
    EXPECT_TRUE(model->tagIDsByCard().isEmpty());
    EXPECT_EQ(filterChanges.count(), 1);

    // This tag was not in the filter, which stays as it is, yet the count goes from 1 to 2.
    // Deleting a project the filter does not name gives no such signal.
    test::await(model->deleteTag(unselected.id));
    EXPECT_EQ(model->filter().tagIDs, QSet<QString> {kept.id});
    EXPECT_EQ(filterChanges.count(), 2);
    EXPECT_EQ(model->tags(), QList<Tag> {kept});
}

TEST_F(BoardTaxonomyTest, ATagIsRecolouredAsGivenAndAnUnknownIdentifierIsNoError)
{
    const Tag tag = test::await(database->findOrCreateTag(QStringLiteral("tag")));
    reload();

    test::await(model->setTagColor(QStringLiteral("#ABCDEF"), tag.id));
    EXPECT_EQ(model->tags().value(0).color, QStringLiteral("#ABCDEF"));

    clearPosts();
    QSignalSpy loading(model.get(), &BoardModel::isLoadingChanged);
    // Neither identifier matches a row. Both operations still run to the end: two loads of two
    // signals make 4, and each posts once.
    test::await(model->setTagColor(QStringLiteral("#000000"), QStringLiteral("no such tag")));
    test::await(model->deleteProject(QStringLiteral("no such project")));
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_EQ(loading.count(), 4);
    EXPECT_EQ(postCount(), 2);
    EXPECT_EQ(model->tags().value(0).color, QStringLiteral("#ABCDEF"));
}

} // namespace
