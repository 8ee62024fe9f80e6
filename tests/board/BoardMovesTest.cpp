/*
 * Checks how moving cards changes the board: status changes, one-step reordering and drops, under
 * filters, priority sorting and project lanes. The usual path is that cards are written through
 * the fixture, the model is reloaded, an operation is awaited, and the order is read back from the
 * database, so the checks see the stored sort orders and not the model's view. The model, the
 * database and the clock `now` are shared with the fixture. Where loads or posts are counted, the
 * counters are cleared after the setup and before the operation, or the setup would be counted
 * too.
 */
#include "board/BoardModel.h"
#include "board/BoardOperationTest.h"
#include "support/BoardFixture.h"
#include "support/Printers.h"

#include <QUuid>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

using namespace plenko;

namespace {

class BoardMovesTest : public test::BoardOperationTest {
protected:
    // Shows only the cards whose names hold "shown".
    void hideByName()
    {
        // Built from a default filter, so a call replaces whatever filter was set before. Tests
        // that use it name their cards with "shown" or "hidden" to put them on one side or the
        // other.
        BoardFilter filter;
        filter.searchText = QStringLiteral("shown");
        model->setFilter(filter);
    }
    // Looks in the model's loaded cards, so a card just written to the database is found only
    // after a load. The first match wins, so names must be unique within a test.
    Card current(const QString& name) const
    {
        for (const Card& card : model->cards()) {
            if (card.displayName == name)
                return card;
        }
        // A non-fatal failure, because the fatal ASSERT macros cannot be used in a function that
        // returns a value. The test goes on with a default card.
        ADD_FAILURE() << "no card " << name.toStdString();
        return {};
    }
    // The names of a status's cards in ascending sort order, checked to be strictly ordered.
    QStringList column(CardStatus status) const
    {
        // Read from the database and not from the model, so the filter and the display order have
        // no influence and hidden cards are included.
        QList<Card> all;
        for (const Card& card : test::await(database->fetchCards())) {
            if (card.status == status)
                all.append(card);
        }
        // Equal sort orders would keep the order they were fetched in and could look right by
        // chance; the strict comparison below turns such a tie into a failure.
        std::stable_sort(
            all.begin(), all.end(), [](const Card& a, const Card& b) { return a.sortOrder < b.sortOrder; });
        QStringList names;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (i > 0) {
                EXPECT_LT(all[i - 1].sortOrder, all[i].sortOrder) << all[i].displayName.toStdString();
            }
            names.append(all[i].displayName);
        }
        return names;
    }
    Project addProject(const QString& name)
    {
        // A fresh identifier for each call lets a test add several projects. The row goes straight
        // to the database, so callers reload before they rely on the model knowing it.
        const Project project {
            QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), name, QStringLiteral("#2A78D6")};
        test::await(database->insertProject(project));
        return project;
    }
    // Drops cards without files and waits for the whole operation, so the caller can check the
    // result on the next line. The default lane stands for the plain, ungrouped board, where a
    // drop does not touch the project.
    void drop(QStringList ids, CardStatus status, qint64 position, ProjectFilter lane = ProjectFilter::any())
    {
        test::await(model->dropCards(DroppedItems {std::move(ids), {}}, status, position, std::move(lane)));
    }
};

TEST_F(BoardMovesTest, AStatusChangePutsTheCardFirstInItsNewColumn)
{
    // The hidden card stands above the visible one in the target column, which tells "first in the
    // whole column" from "first among the visible cards": the moved card must end up above both.
    addCard(QStringLiteral("hidden top"), CardStatus::inProgress);
    addCard(QStringLiteral("shown busy"), CardStatus::inProgress);
    const Card card = addCard(QStringLiteral("shown card"));
    hideByName();
    reload();
    loadsRun();
    clearPosts();

    // The card already has this status, so the call must neither write nor reload. Were it treated
    // as a change, the card's change time would be renewed for nothing.
    test::await(model->setStatus(CardStatus::notStarted, card));
    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(loadsRun(), 0);

    // The clock moves on before the real change, so the time checked below can only come from this
    // step.
    now = now.addSecs(3600);
    test::await(model->setStatus(CardStatus::inProgress, card));
    EXPECT_EQ(column(CardStatus::inProgress),
        (QStringList {QStringLiteral("shown card"), QStringLiteral("hidden top"), QStringLiteral("shown busy")}));
    EXPECT_EQ(current(QStringLiteral("shown card")).statusChangedAt, Timestamp(now));
    EXPECT_EQ(loadsRun(), 1);
}

TEST_F(BoardMovesTest, ReorderingWorksOnTheVisibleColumnAndLeavesHiddenCardsInPlace)
{
    // One move on a freshly built column. The direction is judged by the visible cards, while the
    // expected list names the hidden ones too.
    struct Case {
        const char* name;
        const char* card;
        BoardModel::CardMove direction;
        QStringList expected; // the whole column afterwards; empty when nothing happens
    };
    // Visible: a, b, c; hidden cards stand above a, between b and c, and below c.
    const QStringList start {QStringLiteral("hidden 1"), QStringLiteral("shown a"), QStringLiteral("shown b"),
        QStringLiteral("hidden 2"), QStringLiteral("shown c"), QStringLiteral("hidden 3")};
    const QString a = start[1], b = start[2], c = start[4];
    const QString h1 = start[0], h2 = start[3], h3 = start[5];
    // Moving down means going before the visible card after the next one. For a, the next is b and
    // the one after is c, so a lands directly before c and hidden 2 stays behind b. For b, the
    // next is c and nothing visible follows, so b goes below hidden 3. Top and up insert directly
    // before a visible card: c goes before a, or before b, and hidden 1 stays first in both cases.
    const QList<Case> cases {
        {"top below the hidden card above", "shown c", BoardModel::CardMove::top, {h1, c, a, b, h2, h3}},
        {"up before the visible card above", "shown c", BoardModel::CardMove::up, {h1, a, c, b, h2, h3}},
        {"down past the next visible card", "shown a", BoardModel::CardMove::down, {h1, b, h2, a, c, h3}},
        {"down from second-to-last goes to the very end", "shown b", BoardModel::CardMove::down, {h1, a, h2, c, h3, b}},
        {"bottom below every hidden card", "shown a", BoardModel::CardMove::bottom, {h1, b, h2, c, h3, a}},
        {"top of the first visible card", "shown a", BoardModel::CardMove::top, {}},
        {"up of the first visible card", "shown a", BoardModel::CardMove::up, {}},
        {"down of the last visible card", "shown c", BoardModel::CardMove::down, {}},
        {"bottom of the last visible card", "shown c", BoardModel::CardMove::bottom, {}},
    };
    // Inside the loop, c is the case and hides the card name c above; the expected lists were
    // already built from that name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The column is emptied and built again for each case, as a move rewrites sort orders and
        // the next case needs the start order.
        test::await(database->run(
            [](SQLiteConnection& connection) { connection.execute(QStringLiteral("DELETE FROM cards")); }));
        for (const QString& name : start)
            addCard(name);
        hideByName();
        reload();
        loadsRun();
        clearPosts();

        // Looked up anew each time, because the cards of the previous round were deleted and these
        // are new rows.
        test::await(model->move(current(QString::fromUtf8(c.card)), c.direction));

        // An empty list marks a move that has nowhere to go. The column must then equal the start
        // order, with no post and no load; a real move gives exactly one of each.
        const QStringList expected = c.expected.isEmpty() ? start : c.expected;
        EXPECT_EQ(column(CardStatus::notStarted), expected);
        EXPECT_EQ(loadsRun(), c.expected.isEmpty() ? 0 : 1);
        EXPECT_EQ(postCount(), c.expected.isEmpty() ? 0 : 1);
    }
}

TEST_F(BoardMovesTest, NoReorderingWhileSortingByPriority)
{
    addCard(QStringLiteral("first"));
    addCard(QStringLiteral("second"));
    reload();
    // Both moves below would change the order if they were carried out: second would go above
    // first, or first below second. The counters are cleared after the switch, so they show the
    // moves alone.
    model->setSortByPriority(true);
    loadsRun();
    clearPosts();

    test::await(model->move(current(QStringLiteral("second")), BoardModel::CardMove::top));
    test::await(model->move(current(QStringLiteral("first")), BoardModel::CardMove::bottom));

    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(loadsRun(), 0);
    EXPECT_EQ(column(CardStatus::notStarted), (QStringList {QStringLiteral("first"), QStringLiteral("second")}));
}

TEST_F(BoardMovesTest, InAGroupedBoardAMoveStaysWithinTheCardsLane)
{
    const Project work = addProject(QStringLiteral("Work"));
    // The sort order is w1, u1, w2, with u1 in no project. Within the lane the card above w2 is
    // w1, so moving up must pass u1 as well and gives w2, w1, u1. Counting u1 as a neighbour would
    // give w1, w2, u1.
    const Card w1 = addCard(QStringLiteral("w1"));
    addCard(QStringLiteral("u1"));
    const Card w2 = addCard(QStringLiteral("w2"));
    test::await(database->setProject(work.id, w1.id));
    test::await(database->setProject(work.id, w2.id));
    model->setGroupByProject(true);
    reload();

    EXPECT_EQ(model->lane(current(QStringLiteral("w2"))), ProjectFilter::project(work.id));
    EXPECT_EQ(model->lane(current(QStringLiteral("u1"))), ProjectFilter::unassigned());
    test::await(model->move(current(QStringLiteral("w2")), BoardModel::CardMove::up));

    EXPECT_EQ(column(CardStatus::notStarted),
        (QStringList {QStringLiteral("w2"), QStringLiteral("w1"), QStringLiteral("u1")}));
    // The lane depends on the grouping, not just on the card: without it, even a card with a
    // project belongs to the lane that takes any card.
    model->setGroupByProject(false);
    EXPECT_EQ(model->lane(current(QStringLiteral("w2"))), ProjectFilter::any());
}

// Every position of a filtered column, for a card from another column and for each visible card of
// the column itself.
TEST_F(BoardMovesTest, DropsAtEveryVisiblePositionLandBeforeTheVisibleCardThere)
{
    const QStringList start {QStringLiteral("hidden 1"), QStringLiteral("shown a"), QStringLiteral("hidden 2"),
        QStringLiteral("shown b"), QStringLiteral("shown c"), QStringLiteral("hidden 3")};
    const QStringList visible {start[1], start[3], start[4]};
    const QString outsider = QStringLiteral("shown outsider");
    const QStringList dragged {outsider, start[1], start[3], start[4]};

    // Four cards at the four positions 0 to 3 make sixteen drops. Position 3 is one past the last
    // visible card and means the end of the column.
    for (const QString& moving : dragged) {
        for (qint64 position = 0; position <= visible.size(); ++position) {
            SCOPED_TRACE(moving.toStdString() + " at " + std::to_string(position));
            test::await(database->run(
                [](SQLiteConnection& connection) { connection.execute(QStringLiteral("DELETE FROM cards")); }));
            for (const QString& name : start)
                addCard(name);
            addCard(outsider, CardStatus::complete);
            hideByName();
            reload();
            // Noted before the clock moves on, so a change time written again by mistake would
            // differ from it by a minute.
            const Timestamp changedBefore = current(moving).statusChangedAt;
            now = now.addSecs(60);

            drop({current(moving).id}, CardStatus::notStarted, position);

            // Expected: taken out, then put immediately before the visible card at the position (which
            // leaves it in place when that card is itself), or last in the whole column.
            QStringList expected = start;
            // Taken before the removal. Putting the card back at its old index restores the start
            // order, because only that one entry was removed. For another target the index is
            // looked up after the removal: a dropped at position 1 leaves hidden 1, hidden 2, b,
            // c, hidden 3, where b has index 2, so a goes between hidden 2 and b.
            const qsizetype oldPlace = expected.indexOf(moving);
            expected.removeAll(moving);
            if (position == visible.size())
                expected.append(moving);
            else if (visible[position] == moving)
                expected.insert(oldPlace, moving);
            else
                expected.insert(expected.indexOf(visible[position]), moving);
            EXPECT_EQ(column(CardStatus::notStarted), expected);
            const Card after = current(moving);
            EXPECT_EQ(after.status, CardStatus::notStarted);
            // Only the card from the other column changes its status, so only its change time is
            // renewed; a drop within the column keeps the old one.
            EXPECT_EQ(after.statusChangedAt, moving == outsider ? Timestamp(now) : changedBefore);
        }
    }
}

TEST_F(BoardMovesTest, DropsOnAnEmptyLookingColumnGoLast)
{
    addCard(QStringLiteral("hidden"), CardStatus::waiting);
    const Card first = addCard(QStringLiteral("shown one"));
    const Card second = addCard(QStringLiteral("shown two"));
    hideByName();
    reload();

    // The hint of a column whose only card is hidden delivers 0: the card goes below the hidden one.
    drop({first.id}, CardStatus::waiting, 0);
    EXPECT_EQ(column(CardStatus::waiting), (QStringList {QStringLiteral("hidden"), QStringLiteral("shown one")}));
    // A column without any card.
    drop({second.id}, CardStatus::complete, 0);
    EXPECT_EQ(column(CardStatus::complete), QStringList {QStringLiteral("shown two")});
}

TEST_F(BoardMovesTest, ADropWhileSortingByPriorityStillPlacesBySortOrder)
{
    addCard(QStringLiteral("later"));
    const Card urgent = addCard(QStringLiteral("urgent"));
    const Card moving = addCard(QStringLiteral("moving"), CardStatus::inProgress);
    // Priority is set on urgent, which stands second by sort order, so that the displayed order is
    // the reverse of the stored one.
    test::await(database->setPriority(Priority::now, urgent.id));
    model->setSortByPriority(true);
    reload();
    // Displayed: urgent, later. Position 1 is before later, which is first by sort order.
    drop({moving.id}, CardStatus::notStarted, 1);

    EXPECT_EQ(column(CardStatus::notStarted),
        (QStringList {QStringLiteral("moving"), QStringLiteral("later"), QStringLiteral("urgent")}));
    EXPECT_NE(current(QStringLiteral("moving")).sortOrder, moving.sortOrder);
    // The model still shows the column by priority after the drop, though urgent is last by sort
    // order.
    EXPECT_EQ(model->cardsInColumn(CardStatus::notStarted).value(0).id, urgent.id);
}

TEST_F(BoardMovesTest, CardsDroppedTogetherAreEachInsertedAtTheSameIndex)
{
    const Card a = addCard(QStringLiteral("A"), CardStatus::inProgress);
    const Card b = addCard(QStringLiteral("B"), CardStatus::inProgress);
    addCard(QStringLiteral("X"));
    reload();

    // Each card is inserted at index 0 in turn: A gives A, X, and then B gives B, A, X. Cards
    // dropped together therefore end up in reverse order.
    drop({a.id, b.id}, CardStatus::notStarted, 0);

    EXPECT_EQ(
        column(CardStatus::notStarted), (QStringList {QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("X")}));
}

TEST_F(BoardMovesTest, ADropIntoALaneSetsOrClearsTheProject)
{
    const Project work = addProject(QStringLiteral("Work"));
    const Card card = addCard(QStringLiteral("card"));
    const Card other = addCard(QStringLiteral("other"));
    test::await(database->setProject(work.id, card.id));
    model->setGroupByProject(true);
    reload();
    loadsRun();
    clearPosts();

    // Written again although the card already has the project: a move and a project change, each reloaded.
    drop({card.id}, CardStatus::inProgress, 0, ProjectFilter::project(work.id));
    EXPECT_EQ(stored(card.id)->projectID, work.id);
    EXPECT_EQ(stored(card.id)->status, CardStatus::inProgress);
    EXPECT_EQ(postCount(), 2);
    EXPECT_EQ(loadsRun(), 2);

    // The unassigned lane is not the same as no lane: it actively clears the project, here while
    // status and column stay as they are.
    drop({card.id}, CardStatus::inProgress, 0, ProjectFilter::unassigned());
    EXPECT_EQ(stored(card.id)->projectID, std::nullopt);

    drop({other.id}, CardStatus::inProgress, 0, ProjectFilter::project(work.id));
    EXPECT_EQ(stored(other.id)->projectID, work.id);

    // The plain board leaves the project alone.
    model->setGroupByProject(false);
    // Discards the loads of the two lane drops above, so that the single load expected below
    // belongs to the plain drop, which has no project step.
    loadsRun();
    drop({other.id}, CardStatus::notStarted, 0);
    EXPECT_EQ(stored(other.id)->projectID, work.id);
    EXPECT_EQ(loadsRun(), 1);
}

TEST_F(BoardMovesTest, AFailedMoveIsShownAndInALaneChangesNoProject)
{
    const Project work = addProject(QStringLiteral("Work"));
    const Card card = addCard(QStringLiteral("card"));
    reload();
    const QString gone = QStringLiteral("00000000-0000-0000-0000-000000000000");
    // The text the model is expected to show when the move finds no row with this identifier.
    const QString notFound = QStringLiteral("No row ") + gone + QStringLiteral(" in cards.");

    drop({gone}, CardStatus::inProgress, 0);
    EXPECT_EQ(model->errorMessage(), notFound);

    // In a lane the drop stops at the failed move: its project step would reload and hide the failure.
    model->setErrorMessage(std::nullopt);
    drop({gone}, CardStatus::inProgress, 0, ProjectFilter::project(work.id));
    EXPECT_EQ(model->errorMessage(), notFound);

    // The trigger makes the database refuse an update of sort_order. It is created after the card
    // was added, and through it a move fails for a card that does exist.
    inspect()->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF sort_order ON cards BEGIN "
                                      "SELECT RAISE(ABORT, 'refused by the test'); END"));
    loadsRun();
    drop({card.id}, CardStatus::waiting, 0, ProjectFilter::project(work.id));
    // Fatal, since the next line reads the text inside the optional. The failed move must leave
    // status and project unchanged and must not reload.
    ASSERT_TRUE(model->errorMessage());
    EXPECT_TRUE(model->errorMessage()->contains(QStringLiteral("refused by the test")));
    EXPECT_EQ(stored(card.id)->projectID, std::nullopt);
    EXPECT_EQ(stored(card.id)->status, CardStatus::notStarted);
    EXPECT_EQ(loadsRun(), 0);
}

TEST_F(BoardMovesTest, CardsAreMovedBeforeDroppedFilesAreHandedOn)
{
    const Card card = addCard(QStringLiteral("card"));
    reload();
    const QString folder = dir.makeFolder(QStringLiteral("dropped"));
    QStringList seen;
    // Records the loaded cards as name and status number at each change signal, which makes the
    // order of the two steps visible.
    QObject::connect(model.get(), &BoardModel::cardsChanged, [&] {
        QStringList state;
        for (const Card& c : model->cards())
            state.append(c.displayName + u':' + QString::number(static_cast<int>(c.status)));
        seen.append(state.join(u','));
    });

    test::await(model->dropCards(
        DroppedItems {{card.id}, {QUrl::fromLocalFile(folder)}}, CardStatus::complete, 0, ProjectFilter::any()));

    // Fatal, because first() may not be called on an empty list. The first recorded state must
    // show the card already at complete, which has the number 3, with no card for the folder yet;
    // the second card comes later.
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), QStringLiteral("card:3"));
    EXPECT_EQ(model->cards().size(), 2);
    EXPECT_EQ(stored(card.id)->status, CardStatus::complete);

    // Neither cards nor files: nothing.
    loadsRun();
    test::await(model->dropCards(DroppedItems {}, CardStatus::complete, 0, ProjectFilter::any()));
    EXPECT_EQ(loadsRun(), 0);
}

} // namespace
