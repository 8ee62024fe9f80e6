/*
 * Checks the edits the model offers for one card, such as priority, project, title and tags, and
 * how it tells a stranded card. An edit is awaited, then compared in the database, in the model's
 * cards and in its error message. A successful edit clears the error and reloads, seen as two
 * changes of the loading flag; a failed one sets the error and leaves the board unloaded. SetUp
 * stores one card and one project and loads them before each test.
 */
#include "board/BoardModel.h"
#include "support/BoardFixture.h"
#include "support/Printers.h"

#include <QUuid>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace plenko;

namespace {

using Availability = CardResolution::Availability;

class BoardEditsTest : public test::BoardFixture {
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        card = addCard(QStringLiteral("Folder"));
        project = addProject(QStringLiteral("Work"));
        reload();
        // Taken again from the model, so the tests start with the card as the board loaded it.
        card = model->cards().value(0);
    }

    // Every statement of that kind on the cards table fails until the test ends.
    void refuse(const QString& statement)
    {
        // The text is spliced into the statement: "UPDATE ON cards" gives BEFORE UPDATE ON cards.
        // The trigger's name is fixed, so a test must drop it before calling this a second time.
        inspect()->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE ") + statement
            + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    }
    // Reads the database, so it shows tags the model has not loaded yet.
    QStringList tagNames() const
    {
        QStringList names;
        for (const Tag& tag : test::await(database->fetchTags()))
            names.append(tag.name);
        return names;
    }
    // Reads the model, so it shows the state of the last reload. A card without tags has no entry
    // needed here: the lookup then gives an empty set.
    QSet<QString> tagsOnCard() const { return model->tagIDsByCard().value(card.id); }

    Card card;
    Project project;
};

// Each edit writes what it is given, even the value already held, and the board shows the stored result.
TEST_F(BoardEditsTest, EveryEditWritesWhatItIsGivenThenReloads)
{
    const Timestamp deadline = Timestamp(now).addSecs(3 * 86400);
    struct Case {
        const char* what;
        std::function<QCoro::Task<>()> edit;
        std::function<bool(const Card&)> shows;
    };
    // The cases run in this order on the same stored card, and some build on the one before: "the
    // priority it already has" needs today to be stored, and the cases that clear a field need it
    // filled. The card passed in stays the one from SetUp and is not refreshed, so the value
    // already held is the one in the database. Building the list starts nothing; an edit runs when
    // its function is called.
    const std::vector<Case> cases = {
        {"a priority", [&] { return model->setPriority(Priority::today, card); },
            [](const Card& c) { return c.priority == Priority::today; }},
        {"the priority it already has", [&] { return model->setPriority(Priority::today, card); },
            [](const Card& c) { return c.priority == Priority::today; }},
        {"a project", [&] { return model->setProject(project.id, card.id); },
            [&](const Card& c) { return c.projectID == project.id; }},
        {"the project it already has", [&] { return model->setProject(project.id, card.id); },
            [&](const Card& c) { return c.projectID == project.id; }},
        {"no project", [&] { return model->setProject(std::nullopt, card.id); },
            [](const Card& c) { return !c.projectID; }},
        {"a title, trimmed by the repository", [&] { return model->setTitle(QStringLiteral("  Plan \n"), card); },
            [](const Card& c) { return c.title == QStringLiteral("Plan"); }},
        {"a title of blanks and line breaks", [&] { return model->setTitle(QStringLiteral(" \n\t \n"), card); },
            [](const Card& c) { return !c.title && c.displayTitle() == QStringLiteral("Folder"); }},
        {"a goal", [&] { return model->setGoal(QStringLiteral("Ship it.\nThen rest."), card); },
            [](const Card& c) { return c.goal == QStringLiteral("Ship it.\nThen rest."); }},
        {"no goal", [&] { return model->setGoal(std::nullopt, card); }, [](const Card& c) { return !c.goal; }},
        {"a deadline", [&] { return model->setDeadline(deadline, card); },
            [&](const Card& c) { return c.deadline == deadline; }},
        {"no deadline", [&] { return model->setDeadline(std::nullopt, card); },
            [](const Card& c) { return !c.deadline; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Planted so that the check for no error proves the edit cleared it.
        model->setErrorMessage(QStringLiteral("Left by a failure"));
        clearPosts();
        QSignalSpy loading(model.get(), &BoardModel::isLoadingChanged);

        test::await(c.edit());

        EXPECT_EQ(postCount(), 1);
        // The flag goes up and down once per load, so two signals mean exactly one reload.
        EXPECT_EQ(loading.count(), 2);
        EXPECT_EQ(model->errorMessage(), std::nullopt);
        const std::optional<Card> written = stored(card.id);
        ASSERT_TRUE(written);
        EXPECT_TRUE(c.shows(*written));
        // Compares the whole card, so a field changed in the database but not on the board, or the
        // other way round, would show.
        EXPECT_EQ(model->cards(), QList<Card> {*written});
    }
}

TEST_F(BoardEditsTest, AFailedEditShowsItsErrorAndDoesNotReloadUntilALaterEditSucceeds)
{
    refuse(QStringLiteral("UPDATE ON cards"));
    QSignalSpy loading(model.get(), &BoardModel::isLoadingChanged);
    // The older message must give way to the new failure, not merely remain.
    model->setErrorMessage(QStringLiteral("An older failure"));

    test::await(model->setPriority(Priority::now, card));

    ASSERT_TRUE(model->errorMessage());
    EXPECT_TRUE(model->errorMessage()->contains(QStringLiteral("refused by the test")))
        << model->errorMessage()->toStdString();
    EXPECT_EQ(loading.count(), 0);
    // The board keeps the old priority: the new value is not shown before it has been stored.
    EXPECT_EQ(model->cards().value(0).priority, Priority::later);

    inspect()->execute(QStringLiteral("DROP TRIGGER refuse"));
    // The same edit as before, so the dropped trigger alone makes the difference.
    test::await(model->setPriority(Priority::now, card));
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_EQ(model->cards().value(0).priority, Priority::now);
}

// A card that has gone meanwhile: the updates change nothing and count as done; attaching a tag fails on
// the link's foreign key, after the tag was made.
TEST_F(BoardEditsTest, EditsOfACardThatIsGoneSucceedExceptAttachingATag)
{
    Card gone = card;
    // A well-formed id in the form the cards use, but with no row behind it.
    gone.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QSignalSpy loading(model.get(), &BoardModel::isLoadingChanged);

    // In SQLite an UPDATE or DELETE that matches no row is not an error, so these four edits end
    // like successful ones.
    test::await(model->setPriority(Priority::now, gone));
    test::await(model->setTitle(QStringLiteral("Title"), gone));
    test::await(model->setProject(project.id, gone.id));
    test::await(model->removeTag(QStringLiteral("no such tag"), gone));
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    // Four edits with one reload each, two signals per reload: 4 × 2 = 8. The failed tag below
    // leaves the count there.
    EXPECT_EQ(loading.count(), 8);

    test::await(model->addTag(QStringLiteral("orphan"), gone));
    ASSERT_TRUE(model->errorMessage());
    EXPECT_TRUE(model->errorMessage()->contains(QStringLiteral("FOREIGN KEY constraint failed")))
        << model->errorMessage()->toStdString();
    EXPECT_EQ(loading.count(), 8);
    // The tag stays in the database although its link was refused: making the tag is not undone.
    EXPECT_EQ(tagNames(), QStringList {QStringLiteral("orphan")});
}

// Names go to the repository unchanged; it trims them and matches them without regard to ASCII case.
TEST_F(BoardEditsTest, TagNamesAreMatchedTheWayTheRepositoryMatchesThem)
{
    const QString longName(5000, u'x');
    struct Case {
        QString name;
        QStringList tagsAfter; // every tag, by name
        qsizetype onCard;
    };
    // The cases build on each other, so the list of tags grows. The first spelling wins: "urgent"
    // and "  URGENT \t" find "Urgent" and add nothing. The expected order agrees with UTF-8 bytes,
    // where the letters beyond ASCII come after x and "Ü" (C3 9C) before "ü" (C3 BC).
    const std::vector<Case> cases = {
        {QStringLiteral("Urgent"), {QStringLiteral("Urgent")}, 1},
        {QStringLiteral("urgent"), {QStringLiteral("Urgent")}, 1},
        {QStringLiteral("  URGENT \t"), {QStringLiteral("Urgent")}, 1},
        {QStringLiteral("Über"), {QStringLiteral("Urgent"), QStringLiteral("Über")}, 2},
        // SQLite's NOCASE folds ASCII letters only.
        {QStringLiteral("über"), {QStringLiteral("Urgent"), QStringLiteral("Über"), QStringLiteral("über")}, 3},
        {longName, {QStringLiteral("Urgent"), longName, QStringLiteral("Über"), QStringLiteral("über")}, 4},
    };
    for (const Case& c : cases) {
        // Cut to 20 characters, as the long name would fill the failure output.
        SCOPED_TRACE(c.name.left(20).toStdString());
        QSignalSpy loading(model.get(), &BoardModel::isLoadingChanged);
        test::await(model->addTag(c.name, card));
        EXPECT_EQ(model->errorMessage(), std::nullopt);
        EXPECT_EQ(loading.count(), 2);
        EXPECT_EQ(tagNames(), c.tagsAfter);
        EXPECT_EQ(tagsOnCard().size(), c.onCard);
    }
    EXPECT_EQ(model->tagsForCard(card).size(), 4);
}

TEST_F(BoardEditsTest, AddingATagTheCardCarriesOrRemovingOneItDoesNotStillReloads)
{
    test::await(model->addTag(QStringLiteral("Home"), card));
    const QSet<QString> before = tagsOnCard();
    ASSERT_EQ(before.size(), 1);
    QSignalSpy loading(model.get(), &BoardModel::isLoadingChanged);

    test::await(model->addTag(QStringLiteral("Home"), card));
    EXPECT_EQ(tagsOnCard(), before);
    // Made directly in the database and linked to no card, so removing it from the card has no
    // link to delete. It causes no reload, which leaves two edits with two signals each: 4.
    const Tag other = test::await(database->findOrCreateTag(QStringLiteral("Other")));
    test::await(model->removeTag(other.id, card));
    EXPECT_EQ(tagsOnCard(), before);
    EXPECT_EQ(loading.count(), 4);

    // The set was asserted to hold one id, so its first element exists.
    test::await(model->removeTag(*before.begin(), card));
    EXPECT_TRUE(tagsOnCard().isEmpty());
    EXPECT_EQ(model->errorMessage(), std::nullopt);
}

TEST_F(BoardEditsTest, ATagWithoutANameIsRefusedWithoutAReload)
{
    // A null string and one of blanks only must end alike, since trimming leaves nothing of
    // either.
    for (const QString& name : {QString(), QStringLiteral(" \n\t ")}) {
        // Cleared in each round, so the message of the first name can't pass for that of the
        // second.
        model->setErrorMessage(std::nullopt);
        clearPosts();
        QSignalSpy loading(model.get(), &BoardModel::isLoadingChanged);

        test::await(model->addTag(name, card));

        // The two spaces after "Row" enclose an empty id: the name is refused before there is a
        // row to point to.
        EXPECT_EQ(model->errorMessage(), QStringLiteral("Row  in tags could not be read: a tag needs a name"));
        EXPECT_EQ(loading.count(), 0);
        EXPECT_EQ(postCount(), 0);
        EXPECT_TRUE(tagNames().isEmpty());
    }
}

TEST_F(BoardEditsTest, AStrandedCardIsMissingOrUnreachable)
{
    auto resolved = [&](Availability availability) {
        CardResolution resolution;
        resolution.cardID = card.id;
        resolution.availability = availability;
        return resolution;
    };
    // Only this copy is marked; the model's own card is not. The answer must come from the card
    // passed in.
    Card missing = card;
    missing.isMissing = true;
    struct Case {
        const char* what;
        Card card;
        std::optional<Availability> resolution;
        bool stranded;
    };
    // Two things strand a card: its own missing mark, whatever the resolution says, or an
    // unreachable resolution. A resolution of missing is not enough until the card is marked, and
    // no resolution at all counts as nothing wrong.
    const std::vector<Case> cases = {
        {"marked missing, without a resolution", missing, std::nullopt, true},
        {"marked missing, resolved available", missing, Availability::available, true},
        {"unreachable", card, Availability::unreachable, true},
        {"resolved missing but not marked yet", card, Availability::missing, false},
        {"available", card, Availability::available, false},
        {"without a resolution", card, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the whole map, so a case without a resolution doesn't see the entry of the one
        // before.
        model->setResolutions(
            c.resolution ? ResolutionsByCard {{card.id, resolved(*c.resolution)}} : ResolutionsByCard());
        EXPECT_EQ(model->isStranded(c.card), c.stranded);
    }
}

} // namespace
