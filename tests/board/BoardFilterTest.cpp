/*
 * Checks which cards a BoardFilter lets through. The tests build a card in memory, change one
 * criterion on a default filter and ask matches, which takes the card and, separately, its tag
 * IDs. The search cases run from a table, with the search text as the sole criterion. The last
 * test covers equality and hashing of the filter values, which decide whether two filters count as
 * the same and how project filters behave in a QSet.
 */
#include "board/BoardFilter.h"

#include <gtest/gtest.h>

using namespace plenko;

namespace {

// Status, priority, project and title stay at Card's defaults, so a test sets just what it is
// about. The shared ID does no harm, since matches is given one card at a time.
Card card(QString name, QString path = QStringLiteral("/work/x"))
{
    Card c;
    c.id = QStringLiteral("C");
    c.displayName = std::move(name);
    c.displayPath = std::move(path);
    return c;
}

TEST(BoardFilter, TheDefaultLetsEveryCardThroughAndNoStatusesLetNoneThrough)
{
    Card busy = card(QStringLiteral("Report"));
    busy.projectID = QStringLiteral("P");
    busy.priority = Priority::now;
    busy.status = CardStatus::waiting;
    busy.title = QStringLiteral("Anything");
    EXPECT_TRUE(BoardFilter().matches(busy, {QStringLiteral("T")}));
    EXPECT_TRUE(BoardFilter().matches(card(QString(), QString()), {}));

    // An emptied status set hides the card rather than switching the criterion off, so a default
    // filter has to start with its statuses filled in.
    BoardFilter none;
    none.visibleStatuses.clear();
    EXPECT_FALSE(none.matches(busy, {}));
}

TEST(BoardFilter, ProjectTagsPrioritiesAndStatuses)
{
    Card withProject = card(QStringLiteral("a"));
    withProject.projectID = QStringLiteral("P1");
    const Card without = card(QStringLiteral("b"));

    BoardFilter filter;
    filter.project = ProjectFilter::unassigned();
    EXPECT_FALSE(filter.matches(withProject, {}));
    EXPECT_TRUE(filter.matches(without, {}));
    filter.project = ProjectFilter::project(QStringLiteral("P1"));
    EXPECT_TRUE(filter.matches(withProject, {}));
    EXPECT_FALSE(filter.matches(without, {}));
    filter.project = ProjectFilter::project(QStringLiteral("nobody"));
    EXPECT_FALSE(filter.matches(withProject, {}));

    BoardFilter tags;
    // A card needs both tags. A, B and C together pass, while A, C and D fail although they
    // outnumber the two asked for.
    tags.tagIDs = {QStringLiteral("A"), QStringLiteral("B")};
    EXPECT_FALSE(tags.matches(without, {QStringLiteral("A")}));
    EXPECT_TRUE(tags.matches(without, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_FALSE(tags.matches(without, {}));
    EXPECT_FALSE(tags.matches(without, {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}));

    BoardFilter priorities;
    // Priorities are alternatives, unlike tags: a card passes when its single priority is in the
    // set.
    priorities.priorities = {Priority::now, Priority::today};
    Card next = without;
    next.priority = Priority::next;
    Card today = without;
    today.priority = Priority::today;
    EXPECT_FALSE(priorities.matches(next, {}));
    EXPECT_TRUE(priorities.matches(today, {}));

    BoardFilter statuses;
    statuses.visibleStatuses = {CardStatus::complete};
    EXPECT_FALSE(statuses.matches(without, {}));
    Card done = without;
    done.status = CardStatus::complete;
    EXPECT_TRUE(statuses.matches(done, {}));
}

TEST(BoardFilter, SearchIsTrimmedCaseAndDiacriticInsensitiveOverTitleNameAndPath)
{
    struct Case {
        QString search;
        std::optional<QString> title;
        QString name;
        QString path;
        bool matches;
    };
    // The trimmed search is one piece of text looked for in title, name and path joined by single
    // spaces. "alpha beta" is therefore found across "Project alpha" and "beta tests", but not in
    // "alpha  beta" with two spaces. An unset title adds nothing, and "*" is an ordinary
    // character.
    const std::vector<Case> cases = {
        {QStringLiteral(" \n "), std::nullopt, QStringLiteral("x"), QStringLiteral("/x"), true},
        {QStringLiteral(" report "), std::nullopt, QStringLiteral("Quarterly Report"), QStringLiteral("/q"), true},
        {QStringLiteral("resume"), std::nullopt, QStringLiteral("Résumé"), QStringLiteral("/r"), true},
        {QStringLiteral("RÉSUMÉ"), std::nullopt, QStringLiteral("resume"), QStringLiteral("/r"), true},
        {QStringLiteral("alpha beta"), QStringLiteral("Project alpha"), QStringLiteral("beta tests"),
            QStringLiteral("/b"), true},
        {QStringLiteral("alpha beta"), std::nullopt, QStringLiteral("alpha  beta"), QStringLiteral("/b"), false},
        {QStringLiteral("clients"), std::nullopt, QStringLiteral("Acme"), QStringLiteral("/home/u/Clients/Acme"), true},
        {QStringLiteral("acme /home"), std::nullopt, QStringLiteral("Acme"), QStringLiteral("/home/u/Acme"), true},
        {QStringLiteral("title"), std::nullopt, QStringLiteral("Acme"), QStringLiteral("/a"), false},
        {QStringLiteral("secret"), QStringLiteral("Secret plan"), QStringLiteral("Acme"), QStringLiteral("/a"), true},
        {QStringLiteral("a*e"), std::nullopt, QStringLiteral("Acme"), QStringLiteral("/a"), false},
    };
    for (const Case& c : cases) {
        Card subject = card(c.name, c.path);
        subject.title = c.title;
        BoardFilter filter;
        filter.searchText = c.search;
        EXPECT_EQ(filter.matches(subject, {}), c.matches) << c.search.toStdString() << " in " << c.name.toStdString();
    }
}

TEST(BoardFilter, EqualityAndProjectHashes)
{
    BoardFilter a;
    BoardFilter b;
    a.tagIDs = {QStringLiteral("x"), QStringLiteral("y")};
    b.tagIDs = {QStringLiteral("y"), QStringLiteral("x")};
    EXPECT_EQ(a, b);
    // A blank search hides nothing, yet it still makes the filters unequal: the raw text is
    // compared, not the trimmed one.
    b.searchText = QStringLiteral(" ");
    EXPECT_NE(a, b);
    EXPECT_EQ(ProjectFilter::project(QStringLiteral("p")), ProjectFilter::project(QStringLiteral("p")));
    EXPECT_NE(ProjectFilter::project(QStringLiteral("p")), ProjectFilter::project(QStringLiteral("q")));
    EXPECT_NE(ProjectFilter::unassigned(), ProjectFilter::any());
    // Four entries go in and three stay, because the two filters for "p" are equal and hash alike.
    const QSet<ProjectFilter> lanes {ProjectFilter::any(), ProjectFilter::unassigned(),
        ProjectFilter::project(QStringLiteral("p")), ProjectFilter::project(QStringLiteral("p"))};
    EXPECT_EQ(lanes.size(), 3);
}

} // namespace
