/*
 * Checks the analytics model against a real migrated database: a test stores projects, cards and
 * sessions, runs load() and compares the figures the model then exposes. The clock and the
 * calendar are members the tests can change between loads, which decides the eight weeks a load
 * covers. Some tests write through a second route, inspect(), to create rows or damage that the
 * ordinary insert calls are not used for. Another group counts change signals to see what a load
 * announces, and one destroys the model while a load is pending.
 */
#include "time/AnalyticsModel.h"
#include "support/DatabaseFixture.h"
#include "support/Printers.h"
#include "support/StoredRows.h"
#include "time/AnalyticsPrinters.h"

#include "storage/Schema.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace plenko {
namespace {

// Seconds in 24 hours, the unit in which the waiting times below are set.
constexpr qint64 day = 86'400;

// How often each of the model's properties announced a change.
class Notifications {
public:
    explicit Notifications(AnalyticsModel& model)
    {
        using Signal = void (AnalyticsModel::*)();
        // The names are the keys the tests look up and compare, so a new property needs a row here
        // before its signal is counted.
        const std::pair<const char*, Signal> signals[] = {{"stuckInWaiting", &AnalyticsModel::stuckInWaitingChanged},
            {"weeklyRows", &AnalyticsModel::weeklyRowsChanged}, {"weekLabels", &AnalyticsModel::weekLabelsChanged},
            {"seriesNames", &AnalyticsModel::seriesNamesChanged},
            {"seriesColors", &AnalyticsModel::seriesColorsChanged},
            {"completions", &AnalyticsModel::completionsChanged},
            {"projectTotals", &AnalyticsModel::projectTotalsChanged}, {"isLoading", &AnalyticsModel::isLoadingChanged},
            {"errorMessage", &AnalyticsModel::errorMessageChanged},
            {"hasAnyTrackedTime", &AnalyticsModel::hasAnyTrackedTimeChanged}};
        for (const auto& [name, signal] : signals) {
            const QString property = QString::fromLatin1(name);
            counts.insert(property, 0);
            // The handler writes through this object's pointer and is disconnected only with the
            // model, so the counter must stay alive and in place for as long as the model can
            // signal.
            QObject::connect(&model, signal, &model, [this, property] { ++counts[property]; });
        }
    }

    // A name that is not in the table also reads as 0, so a misspelt one looks like a property
    // that never changed.
    int operator[](const char* property) const { return counts.value(QString::fromLatin1(property)); }
    // The properties that changed, isLoading aside.
    QStringList changed() const
    {
        // isLoading is left out because it changes on a load that alters nothing else; tests read
        // its count directly.
        QStringList names;
        for (auto it = counts.begin(); it != counts.end(); ++it) {
            if (it.value() > 0 && it.key() != QStringLiteral("isLoading"))
                names.append(it.key());
        }
        // QHash has no fixed order. Sorting lets the result be compared with a list written in
        // alphabetical order.
        names.sort();
        return names;
    }
    void clear()
    {
        for (int& count : counts)
            count = 0;
    }

private:
    QHash<QString, int> counts;
};

// Cards, projects and sessions stored through the database, loaded by a model whose clock reads `now`.
// The weeks run from Monday in London unless a test picks another calendar: 16 February to 12 April 2026.
class AnalyticsModelTest : public test::DatabaseFixture {
protected:
    void SetUp() override
    {
        // The base class goes first, since services() below needs its database.
        DatabaseFixture::SetUp();
        // Noon on a Wednesday, in the week that starts on Monday 6 April, which makes that the
        // last of the eight weeks.
        now = at(QDate(2026, 4, 8), 12);
        // The clock captures the fixture and not a value, so a test that assigns now afterwards
        // moves the model's time for its next load.
        model = std::make_unique<AnalyticsModel>(services(), [this] { return now; });
    }

    // Hands the model the very database the tests write to, together with that database's own
    // notifier; the group identifier is made up.
    PlenkoServices services() const
    {
        AppGroupContainer container;
        container.identifier = QStringLiteral("test.group");
        container.url = QUrl::fromLocalFile(dir.path());
        return {container, database, *database->changeNotifier(), {0, Schema::latestVersion(), {}}};
    }

    QDateTime at(QDate date, int hour, int minute = 0) const
    {
        // Read as wall-clock time in the calendar's current zone. A test that swaps the calendar
        // must do so before it calls this, or its times belong to the old zone.
        return QDateTime(date, QTime(hour, minute), calendar.timeZone);
    }

    void addProject(const QString& id, const QString& name, const QString& color = QStringLiteral("#2A78D6"))
    {
        test::await(database->insertProject({id, name, color}));
    }

    // Kept apart from storing, so that a test can set further fields, such as isMissing or title,
    // before it passes the card to add().
    static Card makeCard(const QString& id, std::optional<QString> projectID = std::nullopt,
        CardStatus status = CardStatus::inProgress, Timestamp statusChangedAt = Timestamp(), double sortOrder = 0)
    {
        Card card;
        card.id = id;
        card.bookmark = "bookmark";
        card.displayPath = QStringLiteral("/work/") + id;
        card.displayName = id;
        card.status = status;
        card.projectID = std::move(projectID);
        card.sortOrder = sortOrder;
        card.statusChangedAt = statusChangedAt;
        return card;
    }
    Card add(Card card)
    {
        // The card is returned as it was given, for comparison with the one the model reads back.
        test::await(database->insertCard(card));
        return card;
    }
    Card addCard(const QString& id, std::optional<QString> projectID = std::nullopt,
        CardStatus status = CardStatus::inProgress, Timestamp statusChangedAt = Timestamp(), double sortOrder = 0)
    {
        return add(makeCard(id, std::move(projectID), status, statusChangedAt, sortOrder));
    }

    void addSession(const QString& cardID, QDateTime start, std::optional<QDateTime> end)
    {
        // Identifiers run S1, S2 and so on within a test, so sessions never collide. Without an
        // end the session is stored as still running.
        TimeSession session;
        session.id = QStringLiteral("S%1").arg(++sessions);
        session.cardID = cardID;
        session.startedAt = start;
        if (end)
            session.endedAt = *end;
        test::await(database->insertSession(session));
    }

    // Uses the calendar as it stands at the call and waits for the load to finish, so the model's
    // figures can be read on the next line.
    void load() { test::await(model->load(calendar)); }

    // The hours of one series, week by week.
    QList<double> hoursOf(const QString& series) const
    {
        // A name without rows gives an empty list, not zeros. Comparing with eight numbers
        // therefore also checks that the series has one row for each week, in order.
        QList<double> hours;
        for (const WeeklyChartRow& row : model->weeklyRows()) {
            if (row.seriesName == series)
                hours.append(row.hours);
        }
        return hours;
    }

    // These defaults are in place before SetUp() runs, which already needs the zone to work out
    // noon.
    WeekCalendar calendar = WeekCalendar::forLocale(QLocale(QStringLiteral("en_GB")), QTimeZone("Europe/London"));
    std::unique_ptr<AnalyticsModel> model;
    int sessions = 0;
};

// The Mondays that open the eight weeks, oldest first; index 7 is the current week and index 6 the
// one before.
const QStringList londonLabels
    = {QStringLiteral("16 Feb"), QStringLiteral("23 Feb"), QStringLiteral("2 Mar"), QStringLiteral("9 Mar"),
        QStringLiteral("16 Mar"), QStringLiteral("23 Mar"), QStringLiteral("30 Mar"), QStringLiteral("6 Apr")};

// Weekly rows exist per series, so without tracked time there are none at all, while the labels
// and a zero completion count for each week are still expected.
TEST_F(AnalyticsModelTest, EmptyDatabaseGivesEightEmptyWeeks)
{
    load();
    EXPECT_TRUE(model->stuckInWaiting().isEmpty());
    EXPECT_TRUE(model->projectTotals().isEmpty());
    EXPECT_TRUE(model->seriesNames().isEmpty());
    EXPECT_TRUE(model->seriesColors().isEmpty());
    EXPECT_TRUE(model->weeklyRows().isEmpty());
    EXPECT_FALSE(model->hasAnyTrackedTime());
    EXPECT_EQ(model->weekLabels(), londonLabels);
    QList<CompletionRow> zeros;
    for (const QString& label : londonLabels)
        zeros.append({label, 0});
    EXPECT_EQ(model->completions(), zeros);
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(model->errorMessage(), std::nullopt);
}

TEST_F(AnalyticsModelTest, StuckCardsWaitEightWholeDaysOrMoreLongestFirst)
{
    addProject(QStringLiteral("P"), QStringLiteral("Client"));
    addProject(QStringLiteral("Q"), QStringLiteral("Dropped"));
    const Timestamp t = now;
    // Exactly 8 * 86400 seconds is just enough. The next card, one second short of that, has
    // waited only 7 whole days and is left out.
    const Card eight
        = addCard(QStringLiteral("exactly eight"), QStringLiteral("P"), CardStatus::waiting, t.addSecs(-8 * day), 1);
    addCard(QStringLiteral("a second short"), std::nullopt, CardStatus::waiting, t.addSecs(-8 * day + 1), 2);
    // Both nines come to 9 whole days, as the extra 5 and 100 seconds are dropped from the figure.
    // The order still goes by the exact time, so the card that waited 95 seconds longer comes
    // first, although it is stored second.
    const Card nineLater
        = addCard(QStringLiteral("nine, later"), std::nullopt, CardStatus::waiting, t.addSecs(-9 * day - 5), 6);
    const Card nineEarlier
        = addCard(QStringLiteral("nine, earlier"), std::nullopt, CardStatus::waiting, t.addSecs(-9 * day - 100), 5);
    // A missing folder is no reason to leave a card out.
    Card forty = makeCard(QStringLiteral("forty"), QStringLiteral("Q"), CardStatus::waiting, t.addSecs(-40 * day), 7);
    forty.isMissing = true;
    forty.title = QStringLiteral("Forty days");
    add(forty);
    // Long enough by age, but only waiting cards count as stuck. The next card is waiting, yet its
    // change lies in the future, so its wait is negative.
    addCard(QStringLiteral("in progress"), std::nullopt, CardStatus::inProgress, t.addSecs(-50 * day), 0);
    addCard(QStringLiteral("future"), std::nullopt, CardStatus::waiting, t.addSecs(30 * day), 3);
    {
        // A project row gone without its cards being told (as in a file written without foreign keys).
        auto connection = inspect();
        // The setting belongs to this connection. With foreign keys enforced, deleting the project
        // would clear it from the card, and the card would not be left naming a missing row.
        connection->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        connection->execute(QStringLiteral("DELETE FROM projects WHERE id = 'Q'"));
    }
    load();

    // The card \"forty\" is expected as stored, still naming project Q, but with no project name,
    // as the row that held the name is gone.
    const QList<StuckCard> expected = {{forty, 40, std::nullopt}, {nineEarlier, 9, std::nullopt},
        {nineLater, 9, std::nullopt}, {eight, 8, QStringLiteral("Client")}};
    EXPECT_EQ(model->stuckInWaiting(), expected);
    EXPECT_EQ(model->stuckInWaiting().first().id(), QStringLiteral("forty"));
}

// The ends of the 64-bit range, which the schema admits, give the largest figures and no others.
TEST_F(AnalyticsModelTest, RowsAtTheEndsOfTheRangeGiveTheLargestFigures)
{
    // Differences between these two values do not fit in 64 bits, so each figure below shows
    // whether the arithmetic stops at the limit or wraps round.
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    const Card waiting = addCard(
        QStringLiteral("waiting forever"), std::nullopt, CardStatus::waiting, Timestamp::fromSecsSinceEpoch(least));
    addCard(QStringLiteral("done forever"), std::nullopt, CardStatus::complete, Timestamp::fromSecsSinceEpoch(least));
    TimeSession endless;
    endless.id = QStringLiteral("S");
    endless.cardID = waiting.id;
    endless.startedAt = Timestamp::fromSecsSinceEpoch(least);
    endless.endedAt = Timestamp::fromSecsSinceEpoch(most);
    test::await(database->insertSession(endless));
    load();

    EXPECT_EQ(model->errorMessage(), std::nullopt);
    // From the least second to now is more than the type holds, so the wait is capped at the
    // largest value: 9223372036854775807 / 86400 gives 106751991167300 whole days.
    EXPECT_EQ(model->stuckInWaiting(), (QList<StuckCard> {{waiting, most / day, std::nullopt}}));
    ASSERT_EQ(model->projectTotals().size(), 1);
    // The true length is 2^64 - 1 seconds, about twice the limit; the total is capped at the limit
    // as well, not turned negative.
    EXPECT_EQ(model->projectTotals().first().seconds, double(most));
    // Weeks beyond the calendar's range take none of it.
    EXPECT_EQ(hoursOf(QStringLiteral("No Project")), QList<double>(8, 0.0));
    // The completed card changed status at the least second, long before the first week, so no
    // week may count it.
    for (const CompletionRow& row : model->completions())
        EXPECT_EQ(row.count, 0) << row.weekLabel.toStdString();
}

TEST_F(AnalyticsModelTest, TotalsAndWeeklySeriesRankProjectsAndNoProject)
{
    addProject(QStringLiteral("PA"), QStringLiteral("Alpha"), QStringLiteral("#EB6834"));
    addProject(QStringLiteral("PB"), QStringLiteral("Beta"), QStringLiteral("#1BAF7A"));
    addCard(QStringLiteral("a"), QStringLiteral("PA"));
    addCard(QStringLiteral("b"), QStringLiteral("PB"));
    addCard(QStringLiteral("loose"));
    // Alpha: 1h long before the window, 3h from Sunday night into Monday 30 March (split 1h / 2h).
    addSession(QStringLiteral("a"), at(QDate(2025, 6, 2), 9), at(QDate(2025, 6, 2), 10));
    addSession(QStringLiteral("a"), at(QDate(2026, 3, 29), 23), at(QDate(2026, 3, 30), 2));
    // Beta: 1h30 this week; No Project: 2h on 16 February, ranking between the two.
    addSession(QStringLiteral("b"), at(QDate(2026, 4, 7), 9), at(QDate(2026, 4, 7), 10, 30));
    addSession(QStringLiteral("loose"), at(QDate(2026, 2, 16), 9), at(QDate(2026, 2, 16), 11));
    // Running sessions count nowhere.
    addSession(QStringLiteral("b"), at(QDate(2026, 4, 8), 9), std::nullopt);
    load();

    // Totals cover all time: Alpha has 1 + 3 = 4 hours, including the one from 2025. No Project is
    // ranked by its hours like a project, here in second place.
    EXPECT_EQ(model->projectTotals(),
        (QList<ProjectTotalRow> {{QStringLiteral("Alpha"), QStringLiteral("#EB6834"), 4 * 3600.0},
            {QStringLiteral("No Project"), QStringLiteral("#8E8E93"), 2 * 3600.0},
            {QStringLiteral("Beta"), QStringLiteral("#1BAF7A"), 1.5 * 3600}}));
    EXPECT_EQ(model->seriesNames(),
        (QStringList {QStringLiteral("Alpha"), QStringLiteral("No Project"), QStringLiteral("Beta")}));
    EXPECT_EQ(model->seriesColors(),
        (SeriesColors {{QStringLiteral("Alpha"), QStringLiteral("#EB6834")},
            {QStringLiteral("No Project"), QStringLiteral("#8E8E93")},
            {QStringLiteral("Beta"), QStringLiteral("#1BAF7A")}}));
    // Eight weeks times three series: a week without time still has a row, holding 0 hours.
    ASSERT_EQ(model->weeklyRows().size(), 8 * 3);
    EXPECT_EQ(model->weeklyRows().first(), (WeeklyChartRow {QStringLiteral("16 Feb"), QStringLiteral("Alpha"), 0}));
    EXPECT_EQ(model->weeklyRows().first().id(), QStringLiteral("16 Feb|Alpha"));
    // Index 5 is the week of 23 March and index 6 that of 30 March, so the session across midnight
    // is divided 1 and 2. The hour from 2025 is in no week, which is why these add up to 3 and not
    // 4.
    EXPECT_EQ(hoursOf(QStringLiteral("Alpha")), (QList<double> {0, 0, 0, 0, 0, 1, 2, 0}));
    EXPECT_EQ(hoursOf(QStringLiteral("No Project")), (QList<double> {2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(hoursOf(QStringLiteral("Beta")), (QList<double> {0, 0, 0, 0, 0, 0, 0, 1.5}));
    EXPECT_TRUE(model->hasAnyTrackedTime());
}

// Separates two conditions: having tracked time asks for an ended session, while a total or a
// series asks for more than zero seconds.
TEST_F(AnalyticsModelTest, RunningOrEmptySessionsTrackNothing)
{
    addCard(QStringLiteral("a"));
    addSession(QStringLiteral("a"), at(QDate(2026, 4, 8), 9), std::nullopt);
    load();
    EXPECT_FALSE(model->hasAnyTrackedTime());
    EXPECT_TRUE(model->projectTotals().isEmpty());

    // An ended session of no length has ended all the same.
    addSession(QStringLiteral("a"), at(QDate(2026, 4, 7), 9), at(QDate(2026, 4, 7), 9));
    load();
    // The session from 9:00 to 9:00 counts as tracked, but its 0 seconds give its group no total
    // and no series.
    EXPECT_TRUE(model->hasAnyTrackedTime());
    EXPECT_TRUE(model->projectTotals().isEmpty());
    EXPECT_TRUE(model->seriesNames().isEmpty());
    EXPECT_TRUE(model->weeklyRows().isEmpty());
}

TEST_F(AnalyticsModelTest, ProjectsBeyondTheEighthShareTheOtherSeries)
{
    // Project k has k hours, tracked this week; project 1 also has an hour in the week of 30 March.
    for (int k = 1; k <= 8; ++k) {
        const QString id = QStringLiteral("P%1").arg(k);
        addProject(id, QStringLiteral("Project %1").arg(k), QStringLiteral("#00000%1").arg(k));
        addCard(id, id);
        // Runs from midnight to k o'clock on Monday, so project 8 has the most time and project 1
        // the least.
        addSession(id, at(QDate(2026, 4, 6), 0), at(QDate(2026, 4, 6), k));
    }
    load();
    // Eight is the most that keep a series of their own; with exactly eight there is nothing to
    // fold together, so \"Other\" must not appear.
    EXPECT_EQ(model->seriesNames().size(), 8);
    EXPECT_FALSE(model->seriesNames().contains(QStringLiteral("Other")));
    EXPECT_EQ(model->weeklyRows().size(), 8 * 8);
    EXPECT_EQ(model->seriesNames().first(), QStringLiteral("Project 8"));

    // Two more, below the others: both go into one "Other" bar per week.
    addProject(QStringLiteral("S1"), QStringLiteral("Small 1"));
    addProject(QStringLiteral("S2"), QStringLiteral("Small 2"));
    addCard(QStringLiteral("s1"), QStringLiteral("S1"));
    addCard(QStringLiteral("s2"), QStringLiteral("S2"));
    // Small 1 gets 0.5 hours and Small 2 gets 0.25 + 0.5 = 0.75, both less than the 1 hour of
    // Project 1, so these two are the ones that are folded.
    addSession(QStringLiteral("s1"), at(QDate(2026, 4, 7), 9), at(QDate(2026, 4, 7), 9, 30));
    addSession(QStringLiteral("s2"), at(QDate(2026, 4, 7), 10), at(QDate(2026, 4, 7), 10, 15));
    addSession(QStringLiteral("s2"), at(QDate(2026, 3, 31), 10), at(QDate(2026, 3, 31), 10, 30));
    load();
    QStringList expectedNames;
    for (int k = 8; k >= 1; --k)
        expectedNames.append(QStringLiteral("Project %1").arg(k));
    // \"Other\" stands last, after the ranked projects.
    expectedNames.append(QStringLiteral("Other"));
    EXPECT_EQ(model->seriesNames(), expectedNames);
    EXPECT_EQ(model->seriesColors().value(QStringLiteral("Other")), QStringLiteral("#8E8E93"));
    EXPECT_EQ(model->seriesColors().value(QStringLiteral("Project 3")), QStringLiteral("#000003"));
    EXPECT_FALSE(model->seriesColors().contains(QStringLiteral("Small 1")));
    EXPECT_EQ(model->weeklyRows().size(), 8 * 9);
    // The week of 30 March holds only Small 2's half hour; the current week holds 0.5 + 0.25 =
    // 0.75 from both.
    EXPECT_EQ(hoursOf(QStringLiteral("Other")), (QList<double> {0, 0, 0, 0, 0, 0, 0.5, 0.75}));
    // Folding concerns the chart alone: the totals still list all ten projects.
    EXPECT_EQ(model->projectTotals().size(), 10);
}

TEST_F(AnalyticsModelTest, TimeBeforeTheEightWeeksShowsAsASeriesWithoutHours)
{
    addProject(QStringLiteral("P"), QStringLiteral("Old"));
    addCard(QStringLiteral("a"), QStringLiteral("P"));
    // Ends one second before the window opens, on Monday 16 February.
    addSession(QStringLiteral("a"), at(QDate(2026, 2, 15), 20), at(QDate(2026, 2, 15), 23, 59).addSecs(59));
    load();
    // A series is chosen by its total over all time, so the project appears here with eight weeks
    // of 0 hours.
    EXPECT_EQ(model->seriesNames(), QStringList {QStringLiteral("Old")});
    EXPECT_EQ(hoursOf(QStringLiteral("Old")), QList<double>(8, 0.0));
    ASSERT_EQ(model->projectTotals().size(), 1);
    EXPECT_EQ(model->projectTotals().first().seconds, 4 * 3600.0 - 1);
}

TEST_F(AnalyticsModelTest, SessionsOfDeletedCardsAndProjects)
{
    addProject(QStringLiteral("P"), QStringLiteral("Gone"));
    addCard(QStringLiteral("moved"), QStringLiteral("P"));
    addCard(QStringLiteral("removed"));
    addSession(QStringLiteral("moved"), at(QDate(2026, 4, 7), 9), at(QDate(2026, 4, 7), 10));
    addSession(QStringLiteral("removed"), at(QDate(2026, 4, 7), 11), at(QDate(2026, 4, 7), 12));
    // The project's cards lose it; the card's sessions go with it.
    test::await(database->deleteProject(QStringLiteral("P")));
    // Goes straight to the table and leans on the foreign key to remove the card's session. If
    // that session stayed, its hour would be added to No Project and the total would be 7200.
    inspect()->execute(QStringLiteral("DELETE FROM cards WHERE id = 'removed'"));
    load();
    EXPECT_EQ(model->projectTotals(),
        (QList<ProjectTotalRow> {{QStringLiteral("No Project"), QStringLiteral("#8E8E93"), 3600.0}}));
    EXPECT_EQ(hoursOf(QStringLiteral("No Project")), (QList<double> {0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(AnalyticsModelTest, AProjectThatNoLongerExistsJoinsNoProject)
{
    // An older file may hold a card that still names a deleted project, and sessions of cards that are gone.
    addCard(QStringLiteral("plain"));
    addCard(QStringLiteral("orphan"));
    addSession(QStringLiteral("plain"), at(QDate(2026, 4, 7), 9), at(QDate(2026, 4, 7), 10));
    addSession(QStringLiteral("orphan"), at(QDate(2026, 4, 7), 11), at(QDate(2026, 4, 7), 13));
    {
        auto connection = inspect();
        // Needed for both statements that follow: each names a row that does not exist, which
        // enforced foreign keys would refuse.
        connection->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        connection->execute(QStringLiteral("UPDATE cards SET project_id = 'vanished' WHERE id = 'orphan'"));
        connection->execute(QStringLiteral("INSERT INTO time_sessions (id, card_id, started_at, ended_at, source)"
                                           " VALUES ('lost', 'no such card', 0, 1800, 'manual')"));
    }
    load();
    // 1 hour of \"plain\", 2 of \"orphan\" and the 1800 seconds of the session without a card make
    // 3.5 hours.
    EXPECT_EQ(model->projectTotals(),
        (QList<ProjectTotalRow> {{QStringLiteral("No Project"), QStringLiteral("#8E8E93"), 3.5 * 3600}}));
    EXPECT_EQ(model->seriesNames(), QStringList {QStringLiteral("No Project")});
    // The session without a card starts at the epoch, far before the window, so the current week
    // shows 3 hours and not 3.5.
    EXPECT_EQ(hoursOf(QStringLiteral("No Project")), (QList<double> {0, 0, 0, 0, 0, 0, 0, 3}));
}

TEST_F(AnalyticsModelTest, AProjectNamedLikeASeriesIsStackedOnce)
{
    addProject(QStringLiteral("P"), QStringLiteral("No Project"), QStringLiteral("#E34948"));
    addCard(QStringLiteral("named"), QStringLiteral("P"));
    addCard(QStringLiteral("plain"));
    addSession(QStringLiteral("named"), at(QDate(2026, 4, 7), 9), at(QDate(2026, 4, 7), 11));
    addSession(QStringLiteral("plain"), at(QDate(2026, 4, 7), 12), at(QDate(2026, 4, 7), 13));
    load();
    // The totals keep the real project and the group without a project apart, although both carry
    // the same name.
    EXPECT_EQ(model->projectTotals().size(), 2);
    // The chart tells series apart by name, so the two become one: 2 + 1 = 3 hours, and 8 weekly
    // rows instead of 16.
    EXPECT_EQ(model->seriesNames(), QStringList {QStringLiteral("No Project")});
    EXPECT_EQ(model->weeklyRows().size(), 8);
    EXPECT_EQ(hoursOf(QStringLiteral("No Project")), (QList<double> {0, 0, 0, 0, 0, 0, 0, 3}));
}

TEST_F(AnalyticsModelTest, WeeksFromSundayLabelAndCountTheSameWeeks)
{
    calendar = WeekCalendar::forLocale(QLocale(QStringLiteral("en_US")), QTimeZone("America/New_York"));
    // Worked out again after the calendar changed, so that now is noon in New York and not in
    // London.
    now = at(QDate(2026, 4, 8), 12);
    const QStringList labels
        = {QStringLiteral("Feb 15"), QStringLiteral("Feb 22"), QStringLiteral("Mar 1"), QStringLiteral("Mar 8"),
            QStringLiteral("Mar 15"), QStringLiteral("Mar 22"), QStringLiteral("Mar 29"), QStringLiteral("Apr 5")};
    // Midnight on Sunday is the first moment of the current week and belongs to it. The next card,
    // done half an hour earlier, falls in the week before.
    addCard(QStringLiteral("done this week"), std::nullopt, CardStatus::complete, at(QDate(2026, 4, 5), 0), 1);
    addCard(QStringLiteral("done Saturday"), std::nullopt, CardStatus::complete, at(QDate(2026, 4, 4), 23, 30), 2);
    // The day before the first week opens on 15 February, so it is counted nowhere. The reopened
    // card after it changed this week, but is no longer complete.
    addCard(QStringLiteral("done long ago"), std::nullopt, CardStatus::complete, at(QDate(2026, 2, 14), 12), 3);
    addCard(QStringLiteral("reopened"), std::nullopt, CardStatus::inProgress, at(QDate(2026, 4, 6), 9), 4);
    // Saturday 20:00 to Monday 02:00: 4 hours in the week of 29 March, 26 in the current one.
    addSession(QStringLiteral("reopened"), at(QDate(2026, 4, 4), 20), at(QDate(2026, 4, 6), 2));
    load();

    EXPECT_EQ(model->weekLabels(), labels);
    QList<CompletionRow> expected;
    for (const QString& label : labels)
        expected.append({label, 0});
    // Index 6 takes the card done on Saturday and index 7 the one done on Sunday at midnight.
    expected[6].count = 1;
    expected[7].count = 1;
    EXPECT_EQ(model->completions(), expected);
    EXPECT_EQ(hoursOf(QStringLiteral("No Project")), (QList<double> {0, 0, 0, 0, 0, 0, 4, 26}));
}

TEST_F(AnalyticsModelTest, FailedLoadKeepsTheLastFiguresUntilALoadSucceeds)
{
    addCard(QStringLiteral("a"));
    addSession(QStringLiteral("a"), at(QDate(2026, 4, 7), 9), at(QDate(2026, 4, 7), 10));
    load();
    const QList<ProjectTotalRow> totals = model->projectTotals();
    ASSERT_EQ(totals.size(), 1);

    {
        auto connection = inspect();
        // Dropping the table also removes the session stored above, so the figures checked after
        // the failed load can only be those the model kept. The new table has no constraints and
        // so accepts a source the model cannot read.
        test::relaxTable(*connection, QStringLiteral("time_sessions"),
            QStringLiteral("id, card_id, started_at, ended_at, source, confidence, note, target_seconds, mood"));
        connection->execute(QStringLiteral("INSERT INTO time_sessions (id, card_id, started_at, ended_at, source)"
                                           " VALUES ('BAD', 'a', 0, 10, 'guessed')"));
    }
    // Created after the first load, so it counts the signals of the failed load and of the one
    // that follows.
    Notifications notifications(*model);
    load();
    EXPECT_EQ(
        model->errorMessage(), QStringLiteral("Row BAD in time_sessions could not be read: unknown source 'guessed'"));
    // One unreadable row fails the load as a whole; nothing read along with it replaces the
    // earlier figures.
    EXPECT_EQ(model->projectTotals(), totals);
    EXPECT_TRUE(model->hasAnyTrackedTime());
    EXPECT_EQ(model->weekLabels(), londonLabels);
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(notifications.changed(), QStringList {QStringLiteral("errorMessage")});

    // The table stays relaxed but is now empty, so this load succeeds and replaces the kept
    // figures with empty ones.
    inspect()->execute(QStringLiteral("DELETE FROM time_sessions"));
    load();
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_TRUE(model->projectTotals().isEmpty());
    // Once when the error was set and once when the successful load cleared it.
    EXPECT_EQ(notifications["errorMessage"], 2);
}

TEST_F(AnalyticsModelTest, FailedReadOfTheCardsReportsTheSQLiteError)
{
    inspect()->execute(QStringLiteral("DROP TABLE time_sessions; DROP TABLE checklist_items;"
                                      " DROP TABLE card_tags; DROP TABLE cards"));
    load();
    // Stops the test here if there is no message, because the next check dereferences it.
    ASSERT_TRUE(model->errorMessage());
    EXPECT_TRUE(model->errorMessage()->startsWith(QStringLiteral("SQLite error 1 (no such table: cards)")))
        << model->errorMessage()->toStdString();
    // No load has succeeded on this model, so there are no earlier labels to keep and the failed
    // load supplies none.
    EXPECT_TRUE(model->weekLabels().isEmpty());

    // The message can also be cleared by hand, without another load.
    model->dismissError();
    EXPECT_EQ(model->errorMessage(), std::nullopt);
}

TEST_F(AnalyticsModelTest, ObserversHearOnlyOfRealChangesAndSeeTheWholeLoadAtOnce)
{
    addCard(QStringLiteral("a"));
    addSession(QStringLiteral("a"), at(QDate(2026, 4, 7), 9), at(QDate(2026, 4, 7), 10));

    // When the first signal of a load arrives, every field already holds its new value.
    bool sawWholeLoad = false;
    // Reads several other properties from inside one signal. If the model stored and announced its
    // fields one at a time, some of these would still hold their old values.
    QObject::connect(model.get(), &AnalyticsModel::weeklyRowsChanged, model.get(), [&] {
        sawWholeLoad = !model->projectTotals().isEmpty() && model->hasAnyTrackedTime() && !model->isLoading()
            && model->completions().size() == 8;
    });
    Notifications notifications(*model);
    auto task = model->load(calendar);
    // Loading is already true when load() returns, before the task is awaited.
    EXPECT_TRUE(model->isLoading());
    test::await(std::move(task));
    EXPECT_TRUE(sawWholeLoad);
    // One change to true and one back to false.
    EXPECT_EQ(notifications["isLoading"], 2);

    notifications.clear();
    load();
    // The second load finds the same rows and weeks, so besides the loading state nothing may be
    // announced, even though everything was read again.
    EXPECT_EQ(notifications.changed(), QStringList());
    EXPECT_EQ(notifications["isLoading"], 2);

    // A week later only the weeks and what they hold have moved.
    now = QDateTime(now).addDays(7);
    load();
    // The session moves from index 7 to index 6 and the labels shift by a week, which also alters
    // the completion rows that carry them. The total, the series and their colours stay as they
    // were and must keep quiet.
    EXPECT_EQ(notifications.changed(),
        (QStringList {QStringLiteral("completions"), QStringLiteral("weekLabels"), QStringLiteral("weeklyRows")}));
}

TEST_F(AnalyticsModelTest, ALoadOutlivingItsModelStoresNothing)
{
    addCard(QStringLiteral("a"));
    addSession(QStringLiteral("a"), at(QDate(2026, 4, 7), 9), at(QDate(2026, 4, 7), 10));
    auto task = model->load(calendar);
    // The model goes away after load() has returned and before its task is awaited, so the rest of
    // the load has to finish without a model to store into.
    model.reset();
    test::await(std::move(task));
    // The database goes on serving after the abandoned load.
    EXPECT_EQ(test::await(database->fetchAllSessions()).size(), 1);
}

} // namespace
} // namespace plenko
