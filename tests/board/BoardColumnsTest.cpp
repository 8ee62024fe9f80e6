/*
 * Checks what the board model derives from a list of cards: the order and membership of a status
 * column, the row of project lanes and the due-soon list. Cards are built in memory and handed
 * over with setCards; a test then sets sorting, grouping or a filter and compares the ids that
 * come back. These settings stay on the model between the steps of a test, so a step must replace
 * whatever it doesn't want to inherit.
 */
#include "board/BoardModel.h"
#include "support/BoardFixture.h"
#include "support/Printers.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace plenko;

namespace {

class BoardColumnsTest : public test::BoardFixture {
protected:
    // The id doubles as display name and as the end of the path, so a search text can pick out one
    // card by its id. A card made here has no deadline, which keeps it off the due-soon list.
    static Card card(const QString& id, double sortOrder, CardStatus status = CardStatus::notStarted,
        Priority priority = Priority::later, std::optional<QString> projectID = std::nullopt)
    {
        Card made;
        made.id = id;
        made.displayName = id;
        made.displayPath = QStringLiteral("/work/") + id;
        made.status = status;
        made.priority = priority;
        made.sortOrder = sortOrder;
        made.projectID = std::move(projectID);
        return made;
    }
    // Each due card gets sort order 0, so its place in a result can only come from its deadline or
    // from its place in the list given to setCards.
    static Card due(const QString& id, const QDateTime& deadline, CardStatus status = CardStatus::inProgress)
    {
        Card made = card(id, 0, status);
        made.deadline = deadline;
        return made;
    }
    // The order is kept, so comparing two id lists checks the sorting as well as the membership.
    static QStringList ids(const QList<Card>& cards)
    {
        QStringList result;
        for (const Card& c : cards)
            result.append(c.id);
        return result;
    }
    static QStringList ids(const QList<Swimlane>& lanes)
    {
        QStringList result;
        for (const Swimlane& lane : lanes)
            result.append(lane.id());
        return result;
    }

    // Comparing the names byte by byte would put "Beta" before "alpha". The lane test expects
    // alpha first and so would notice such a sort.
    const Project alpha {QStringLiteral("P-A"), QStringLiteral("alpha"), QStringLiteral("#111111")};
    const Project beta {QStringLiteral("P-B"), QStringLiteral("Beta"), QStringLiteral("#222222")};
};

TEST_F(BoardColumnsTest, AColumnIsInSortOrderOrPriorityFirst)
{
    struct Case {
        const char* name;
        bool byPriority;
        QList<Card> cards;
        QStringList expected;
    };
    // In the second case "now" comes first in spite of sort order 9.0, and "later" last in spite
    // of 0.1; sort order only separates the two today cards, 1.0 before 3.0. The tie cases give b
    // before a, so breaking ties by id, or with an unstable sort that swaps equals, would fail.
    const QList<Case> cases {
        {"sort order, whatever the priority", false,
            {card(QStringLiteral("two"), 2.0, CardStatus::notStarted, Priority::now),
                card(QStringLiteral("half"), 0.5, CardStatus::notStarted, Priority::later),
                card(QStringLiteral("one"), 1.0, CardStatus::notStarted, Priority::next)},
            {QStringLiteral("half"), QStringLiteral("one"), QStringLiteral("two")}},
        {"priority before sort order", true,
            {card(QStringLiteral("later"), 0.1, CardStatus::notStarted, Priority::later),
                card(QStringLiteral("today3"), 3.0, CardStatus::notStarted, Priority::today),
                card(QStringLiteral("now"), 9.0, CardStatus::notStarted, Priority::now),
                card(QStringLiteral("today1"), 1.0, CardStatus::notStarted, Priority::today),
                card(QStringLiteral("week"), 0.2, CardStatus::notStarted, Priority::thisWeek)},
            {QStringLiteral("now"), QStringLiteral("today1"), QStringLiteral("today3"), QStringLiteral("week"),
                QStringLiteral("later")}},
        {"equal keys keep the order of cards", false,
            {card(QStringLiteral("b"), 1.0), card(QStringLiteral("a"), 1.0), card(QStringLiteral("c"), 0.0)},
            {QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}},
        {"equal priorities and sort orders keep the order of cards", true,
            {card(QStringLiteral("b"), 1.0, CardStatus::notStarted, Priority::next),
                card(QStringLiteral("a"), 1.0, CardStatus::notStarted, Priority::next)},
            {QStringLiteral("b"), QStringLiteral("a")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->setCards(c.cards);
        // Set in each round, since the model would otherwise keep the mode of the case before.
        model->setSortByPriority(c.byPriority);
        EXPECT_EQ(ids(model->cardsInColumn(CardStatus::notStarted)), c.expected);
    }
}

TEST_F(BoardColumnsTest, AColumnKeepsItsStatusTheFilterAndTheLane)
{
    model->setCards({
        card(QStringLiteral("plain"), 1),
        card(QStringLiteral("inAlpha"), 2, CardStatus::notStarted, Priority::later, alpha.id),
        card(QStringLiteral("tagged"), 3),
        card(QStringLiteral("other status"), 4, CardStatus::waiting),
    });
    // Tags are no part of a card; the model gets them as a separate map keyed by card id.
    model->setTagIDsByCard({{QStringLiteral("tagged"), {QStringLiteral("T")}}});

    EXPECT_EQ(ids(model->cardsInColumn(CardStatus::notStarted)),
        (QStringList {QStringLiteral("plain"), QStringLiteral("inAlpha"), QStringLiteral("tagged")}));
    // The unassigned lane takes cards without a project id, here "plain" and "tagged". This test
    // passes the model no projects, so lane membership rests on the id in the card.
    EXPECT_EQ(ids(model->cardsInColumn(CardStatus::notStarted, ProjectFilter::unassigned())),
        (QStringList {QStringLiteral("plain"), QStringLiteral("tagged")}));
    EXPECT_EQ(ids(model->cardsInColumn(CardStatus::notStarted, ProjectFilter::project(alpha.id))),
        QStringList {QStringLiteral("inAlpha")});
    EXPECT_TRUE(model->cardsInColumn(CardStatus::notStarted, ProjectFilter::project(beta.id)).isEmpty());

    BoardFilter filter;
    filter.tagIDs = {QStringLiteral("T")};
    model->setFilter(filter);
    EXPECT_EQ(ids(model->cardsInColumn(CardStatus::notStarted)), QStringList {QStringLiteral("tagged")});
    // Starting from a fresh filter drops the tag condition. With it still in place the waiting
    // column would be empty for lack of the tag, and the check on the status would prove nothing.
    filter = BoardFilter();
    filter.visibleStatuses.remove(CardStatus::waiting);
    model->setFilter(filter);
    EXPECT_TRUE(model->cardsInColumn(CardStatus::waiting).isEmpty());
}

TEST_F(BoardColumnsTest, LanesFollowTheProjectsWithVisibleCardsAndEndWithTheUnassignedLane)
{
    model->setProjects({alpha, beta});
    // Cards in reverse project order, the unassigned one first; one names a project that is gone.
    model->setCards({
        card(QStringLiteral("none"), 1),
        card(QStringLiteral("inBeta"), 2, CardStatus::waiting, Priority::later, beta.id),
        card(QStringLiteral("inAlpha"), 3, CardStatus::complete, Priority::later, alpha.id),
        card(QStringLiteral("inGone"), 4, CardStatus::notStarted, Priority::later, QStringLiteral("P-gone")),
    });
    // Lanes take the order given to setProjects, not that of the cards, which name beta first.
    // "P-gone" is not among the projects and gets no lane, nor does its card count as unassigned.
    EXPECT_EQ(ids(model->swimlanes()), (QStringList {alpha.id, beta.id, QStringLiteral("__unassigned__")}));
    EXPECT_EQ(model->swimlanes().value(0), Swimlane {alpha});

    BoardFilter filter;
    // A project filter hides the card without a project too, so the unassigned lane goes along
    // with alpha's.
    filter.project = ProjectFilter::project(beta.id);
    model->setFilter(filter);
    EXPECT_EQ(ids(model->swimlanes()), QStringList {beta.id});

    // A hidden status makes no lane appear.
    filter = BoardFilter();
    // The only card of alpha is complete; hiding that status leaves its lane without a visible
    // card.
    filter.visibleStatuses.remove(CardStatus::complete);
    model->setFilter(filter);
    EXPECT_EQ(ids(model->swimlanes()), (QStringList {beta.id, QStringLiteral("__unassigned__")}));

    // Only the card of a project that is gone is visible: it belongs to no lane.
    filter.searchText = QStringLiteral("inGone");
    // The filter still hides complete cards, but "inGone" is not started and passes it. The empty
    // result therefore comes from the unknown project, unlike the next step, where no card passes
    // at all.
    model->setFilter(filter);
    EXPECT_TRUE(model->swimlanes().isEmpty());
    filter.searchText = QStringLiteral("matches nothing");
    model->setFilter(filter);
    EXPECT_TRUE(model->swimlanes().isEmpty());
}

// Day boundaries are those of the user's zone: here New York, with the change to summer time on the
// 9th of March 2025 inside the week.
TEST_F(BoardColumnsTest, TheDueSoonWindowCountsCalendarDaysOfTheUsersZone)
{
    // The zone has to be in place before makeBoard, so that the board under test is made with it.
    timeZone = QTimeZone("America/New_York");
    // A system without time zone data yields an invalid zone; the test stops here instead of
    // judging days in another zone.
    ASSERT_TRUE(timeZone.isValid());
    makeBoard();
    const auto local
        = [&](int day, int hour, int minute) { return QDateTime(QDate(2025, 3, day), QTime(hour, minute), timeZone); };
    // The window covers today and the seven days after it as whole days, so it ends with the 12th.
    // From this instant to 23:59 on the 12th is 7 days, 22 hours and 29 minutes, one hour being
    // lost to the clock change. Counting 168 hours, or days in UTC, would leave that card out.
    const QDateTime now = local(5, 0, 30); // 05:30 UTC

    struct Case {
        const char* name;
        Card card;
        bool listed;
    };
    // Overdue cards stay listed however old they are: the window has an end but no start.
    // Completion and a missing deadline each exclude a card by themselves.
    const QList<Case> cases {
        {"earlier today, already past", due(QStringLiteral("past today"), local(5, 0, 10)), true},
        {"a month ago", due(QStringLiteral("month ago"), local(5, 0, 0).addMonths(-1)), true},
        {"23:59 seven days on (03:59 UTC the day after)", due(QStringLiteral("day 7"), local(12, 23, 59)), true},
        {"00:01 eight days on", due(QStringLiteral("day 8"), local(13, 0, 1)), false},
        {"complete, yesterday", due(QStringLiteral("complete"), local(4, 12, 0), CardStatus::complete), false},
        {"no deadline", card(QStringLiteral("undated"), 0, CardStatus::inProgress), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a single card on the board, the size of the result is 1 or 0 and answers for that
        // card alone.
        model->setCards({c.card});
        EXPECT_EQ(model->dueSoonCards(now).size(), c.listed ? 1 : 0);
    }
}

TEST_F(BoardColumnsTest, DueSoonIgnoresTheFiltersStatusesButNotItsOtherConditions)
{
    // The deadlines lie one to three days on, well inside the window in whatever zone the days are
    // counted.
    const QDateTime now = QDateTime(QDate(2025, 6, 10), QTime(12, 0), QTimeZone::utc());
    const QDateTime third = now.addDays(3);
    Card hidden = due(QStringLiteral("hidden status"), now.addDays(2), CardStatus::waiting);
    Card inAlpha = due(QStringLiteral("alpha"), now.addDays(1));
    inAlpha.projectID = alpha.id;
    const Card sameInstantFirst = due(QStringLiteral("same 1"), third);
    const Card sameInstantSecond = due(QStringLiteral("same 2"), third);
    // Given out of deadline order on purpose. The four share priority and sort order, so sorting
    // by priority would leave "same 1" in front; the expected list runs by deadline instead, and
    // the two equal deadlines keep the order given here.
    model->setCards({sameInstantFirst, hidden, sameInstantSecond, inAlpha});
    model->setSortByPriority(true);
    model->setGroupByProject(true);

    EXPECT_EQ(ids(model->dueSoonCards(now)),
        (QStringList {QStringLiteral("alpha"), QStringLiteral("hidden status"), QStringLiteral("same 1"),
            QStringLiteral("same 2")}));

    BoardFilter filter;
    // Only complete cards are visible now, yet the waiting and in-progress ones stay listed. The
    // project condition does count and removes "alpha".
    filter.visibleStatuses = {CardStatus::complete};
    filter.project = ProjectFilter::unassigned();
    model->setFilter(filter);
    EXPECT_EQ(ids(model->dueSoonCards(now)),
        (QStringList {QStringLiteral("hidden status"), QStringLiteral("same 1"), QStringLiteral("same 2")}));
    // Added to the filter already set, so the search text narrows the list further while the
    // status condition is still ignored.
    filter.searchText = QStringLiteral("same 2");
    model->setFilter(filter);
    EXPECT_EQ(ids(model->dueSoonCards(now)), QStringList {QStringLiteral("same 2")});
}

} // namespace
