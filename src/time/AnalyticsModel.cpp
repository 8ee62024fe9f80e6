/*
 * Turns cards, projects and sessions into the figures of the analytics window and publishes them.
 * load() takes the time once, awaits three reads one after another and passes the lists to
 * compute(); setFigures() then stores the result and signals the parts that differ. Inside
 * compute() the project totals must come before the weekly series, because series names and
 * colours are picked from the sorted totals. A failed read leaves the figures alone and touches
 * only the error and loading state.
 */
#include "time/AnalyticsModel.h"

#include "core/Error.h"
#include "core/ObservedField.h"
#include "core/SaturatingArithmetic.h"
#include "time/TimeAggregation.h"
#include "time/TimeLog.h"

#include <QHash>
#include <QPointer>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace plenko {

namespace {

constexpr qint64 secondsPerDay = 86'400;
// A double, so that dividing by it keeps fractions of an hour.
constexpr double secondsPerHour = 3'600;

QString noProjectName()
{
    return QStringLiteral("No Project");
}
QString otherSeriesName()
{
    return QStringLiteral("Other");
}
QString greyColor()
{
    return QStringLiteral("#8E8E93");
}

using ProjectMap = QHash<QString, Project>;

// Gives null both for an absent id and for an id with no project. The pointer leads into the map,
// so it holds only while the map lives and is not modified.
const Project* findProject(const ProjectMap& projects, const std::optional<QString>& id)
{
    if (!id)
        return nullptr;
    const auto found = projects.constFind(*id);
    return found == projects.constEnd() ? nullptr : &*found;
}

QList<StuckCard> makeStuckCards(const QList<Card>& cards, const ProjectMap& projects, Timestamp now)
{
    QList<StuckCard> stuck;
    for (const Card& card : cards) {
        if (card.status != CardStatus::waiting)
            continue;
        // Elapsed whole days, not calendar days; a change in the future gives negative days.
        const qint64 days
            = saturatingSubtract(now.secsSinceEpoch(), card.statusChangedAt.secsSinceEpoch()) / secondsPerDay;
        // The division drops the unfinished day: 691,199 seconds give 7 days and leave the card
        // out, 691,200 give 8 and let it in.
        if (days < AnalyticsModel::stuckDays)
            continue;
        const Project* project = findProject(projects, card.projectID);
        stuck.append({card, days, project ? std::optional(project->name) : std::nullopt});
    }
    // Longest wait first; cards with equal days keep the order they were read in.
    std::stable_sort(
        stuck.begin(), stuck.end(), [](const StuckCard& a, const StuckCard& b) { return a.days > b.days; });
    return stuck;
}

QList<ProjectTotalRow> makeProjectTotals(const ProjectSeconds& totals, const ProjectMap& projects)
{
    QList<ProjectTotalRow> rows;
    rows.reserve(qsizetype(totals.size()));
    for (const auto& [projectID, seconds] : totals) {
        if (const Project* project = findProject(projects, projectID))
            rows.append({project->name, project->color, seconds});
        else
            rows.append({noProjectName(), greyColor(), seconds});
    }
    // The order is more than display: makeWeeklySeries() takes its named series from the front of
    // this list.
    std::stable_sort(rows.begin(), rows.end(),
        [](const ProjectTotalRow& a, const ProjectTotalRow& b) { return a.seconds > b.seconds; });
    return rows;
}

void makeWeeklySeries(AnalyticsFigures& figures, const QList<TimeSession>& sessions, const CardProjects& cardProjects,
    const ProjectMap& projects, Timestamp now, const WeekCalendar& calendar)
{
    const QList<Timestamp> starts = TimeAggregation::weekStarts(now, AnalyticsModel::weekCount, calendar);
    for (Timestamp start : starts)
        figures.weekLabels.append(calendar.weekLabel(start));

    // The series are the largest all-time totals. A name is listed once even when two rows share it (a
    // project called "No Project" or "Other"), so that no week's hours are stacked twice.
    const QList<ProjectTotalRow>& rows = figures.projectTotals;
    QStringList top;
    for (qsizetype i = 0; i < std::min(rows.size(), AnalyticsModel::namedSeriesLimit); ++i) {
        if (!top.contains(rows[i].seriesName))
            top.append(rows[i].seriesName);
    }
    // The limit counts rows, not names: with nine rows the first eight are named and the ninth
    // goes to "Other", even if two of the eight share a name.
    const bool hasOther = rows.size() > AnalyticsModel::namedSeriesLimit;
    figures.seriesNames = top;
    if (hasOther && !top.contains(otherSeriesName()))
        figures.seriesNames.append(otherSeriesName());

    // Inserting replaces an earlier entry, so among rows that share a name the last one in the
    // sorted list gives the colour.
    for (const ProjectTotalRow& row : rows) {
        if (top.contains(row.seriesName))
            figures.seriesColors.insert(row.seriesName, row.colorHex);
    }
    // Comes after the loop so that the collective series is grey even when a named project is
    // called "Other".
    if (hasOther)
        figures.seriesColors.insert(otherSeriesName(), greyColor());

    // Keyed by the week itself rather than its label, which only names it.
    QHash<std::pair<qint64, QString>, double> hours;
    const QList<WeeklyTotal> totals
        = TimeAggregation::weeklyTotals(sessions, cardProjects, now, AnalyticsModel::weekCount, calendar);
    for (const WeeklyTotal& total : totals) {
        const Project* project = findProject(projects, total.projectID);
        const QString name = project ? project->name : noProjectName();
        // Both aggregations count only ended sessions of positive length, so each project seen
        // here also has a row in the totals. A name outside top therefore means that the rows
        // exceed the limit and "Other" is among the series.
        const QString series = top.contains(name) ? name : otherSeriesName();
        // Adds rather than assigns, since several projects can fall into one series in the same
        // week: 5,400 and 1,800 seconds in "Other" make 2 hours.
        hours[{total.weekStart.secsSinceEpoch(), series}] += total.seconds / secondsPerHour;
    }

    figures.weeklyRows.reserve(starts.size() * figures.seriesNames.size());
    // Each week gets a row for each series, with 0 where nothing was tracked, so eight weeks and
    // three series give 24 rows. Label i matches start i only because compute() passes in figures
    // whose labels are still empty.
    for (qsizetype i = 0; i < starts.size(); ++i) {
        for (const QString& series : std::as_const(figures.seriesNames)) {
            figures.weeklyRows.append(
                {figures.weekLabels[i], series, hours.value({starts[i].secsSinceEpoch(), series}, 0.0)});
        }
    }
}

QList<CompletionRow> makeCompletions(const QList<Card>& cards, Timestamp now, const WeekCalendar& calendar)
{
    const std::map<Timestamp, qint64> counts
        = TimeAggregation::weeklyCompletions(cards, now, AnalyticsModel::weekCount, calendar);
    QList<CompletionRow> rows;
    // Walks the weeks rather than the counts, because a week without completions has no entry in
    // the map and must still show as 0.
    for (Timestamp start : TimeAggregation::weekStarts(now, AnalyticsModel::weekCount, calendar)) {
        const auto found = counts.find(start);
        rows.append({calendar.weekLabel(start), found == counts.end() ? 0 : found->second});
    }
    return rows;
}

} // namespace

AnalyticsModel::AnalyticsModel(PlenkoServices services, Clock clock, QObject* parent)
    : QObject(parent)
    , services(std::move(services))
    , clock(std::move(clock))
{
}

// Works from its arguments alone and touches no member, so it needs no model and no database.
AnalyticsFigures AnalyticsModel::compute(const QList<Card>& cards, const QList<Project>& projects,
    const QList<TimeSession>& sessions, Timestamp now, const WeekCalendar& calendar)
{
    ProjectMap projectMap;
    for (const Project& project : projects)
        projectMap.insert(project.id, project);
    // A card whose project row is gone has no project: its time joins "No Project" rather than forming
    // a second row of that name.
    CardProjects cardProjects;
    for (const Card& card : cards)
        cardProjects.insert(card.id, findProject(projectMap, card.projectID) ? card.projectID : std::nullopt);

    AnalyticsFigures figures;
    figures.stuckInWaiting = makeStuckCards(cards, projectMap, now);
    figures.projectTotals = makeProjectTotals(TimeAggregation::totalsByProject(sessions, cardProjects), projectMap);
    makeWeeklySeries(figures, sessions, cardProjects, projectMap, now, calendar);
    figures.completions = makeCompletions(cards, now, calendar);
    // An ended session of zero length also counts here, although it adds nothing to the totals.
    figures.hasAnyTrackedTime
        = std::any_of(sessions.begin(), sessions.end(), [](const TimeSession& s) { return s.endedAt.has_value(); });
    return figures;
}

QCoro::Task<> AnalyticsModel::load(WeekCalendar calendar)
{
    // The model can be destroyed while a read is awaited. The pointer then turns null, and no
    // member may be touched after that.
    QPointer<AnalyticsModel> self(this);
    const Timestamp now = clock();
    // A local copy keeps the database alive across the awaits even if the model, and its services
    // with it, is gone.
    const std::shared_ptr<Database> database = services.database;
    setLoading(true);

    QList<Card> cards;
    QList<Project> projects;
    QList<TimeSession> sessions;
    std::exception_ptr failure;
    try {
        cards = co_await database->fetchCards();
        if (!self)
            co_return;
        projects = co_await database->fetchProjects();
        if (!self)
            co_return;
        sessions = co_await database->fetchAllSessions();
    } catch (...) {
        // Kept for handling after the block, so that a failure passes the same check for a
        // destroyed model as a success.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        qCWarning(timeLog).noquote() << describeForLog(failure);
        // The message is set before loading ends, so whoever reacts to the end of loading finds it
        // in place.
        setErrorMessage(describe(failure));
        setLoading(false);
        co_return;
    }

    // No setLoading(false) is needed here: setFigures() also clears the error and the loading
    // flag.
    setFigures(compute(cards, projects, sessions, now, calendar));
}

void AnalyticsModel::setFigures(const AnalyticsFigures& next)
{
    // Every value is stored before any observer hears of one, so observers see the whole load at once.
    const AnalyticsFigures previous = std::exchange(figures, next);
    // The old error and loading flag are kept to decide on their signals below: a change is
    // announced only if there was an error to clear or a load in progress.
    const std::optional<QString> previousError = std::exchange(error, std::nullopt);
    const bool wasLoading = std::exchange(loading, false);

    if (previous.stuckInWaiting != figures.stuckInWaiting)
        Q_EMIT stuckInWaitingChanged();
    if (previous.weeklyRows != figures.weeklyRows)
        Q_EMIT weeklyRowsChanged();
    if (previous.weekLabels != figures.weekLabels)
        Q_EMIT weekLabelsChanged();
    if (previous.seriesNames != figures.seriesNames)
        Q_EMIT seriesNamesChanged();
    if (previous.seriesColors != figures.seriesColors)
        Q_EMIT seriesColorsChanged();
    if (previous.completions != figures.completions)
        Q_EMIT completionsChanged();
    if (previous.projectTotals != figures.projectTotals)
        Q_EMIT projectTotalsChanged();
    if (previous.hasAnyTrackedTime != figures.hasAnyTrackedTime)
        Q_EMIT hasAnyTrackedTimeChanged();
    if (previousError)
        Q_EMIT errorMessageChanged();
    if (wasLoading)
        Q_EMIT isLoadingChanged();
}

void AnalyticsModel::setLoading(bool value)
{
    assignObserved(this, loading, value, &AnalyticsModel::isLoadingChanged);
}

void AnalyticsModel::setErrorMessage(const std::optional<QString>& message)
{
    assignObserved(this, error, message, &AnalyticsModel::errorMessageChanged);
}

} // namespace plenko
