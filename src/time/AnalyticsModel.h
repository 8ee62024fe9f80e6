#pragma once

#include "platform/Clock.h"
#include "storage/Card.h"
#include "storage/PlenkoServices.h"
#include "storage/Project.h"
#include "storage/TimeSession.h"
#include "time/AnalyticsRows.h"
#include "time/WeekCalendar.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plenko {

// Everything one load computes, from scratch.
struct AnalyticsFigures {
    QList<StuckCard> stuckInWaiting;
    QList<WeeklyChartRow> weeklyRows;
    QStringList weekLabels;
    QStringList seriesNames;
    SeriesColors seriesColors;
    QList<CompletionRow> completions;
    QList<ProjectTotalRow> projectTotals;
    bool hasAnyTrackedTime = false;

    bool operator==(const AnalyticsFigures&) const = default;
};

// The figures of the analytics window: cards stuck waiting on others, hours per project over the last
// eight calendar weeks, completions per week and all-time totals per project. Lives on the main thread;
// its values are those of the last successful load, and it never writes to the database.
class AnalyticsModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<plenko::StuckCard> stuckInWaiting READ stuckInWaiting NOTIFY stuckInWaitingChanged)
    Q_PROPERTY(QList<plenko::WeeklyChartRow> weeklyRows READ weeklyRows NOTIFY weeklyRowsChanged)
    Q_PROPERTY(QStringList weekLabels READ weekLabels NOTIFY weekLabelsChanged)
    Q_PROPERTY(QStringList seriesNames READ seriesNames NOTIFY seriesNamesChanged)
    Q_PROPERTY(plenko::SeriesColors seriesColors READ seriesColors NOTIFY seriesColorsChanged)
    Q_PROPERTY(QList<plenko::CompletionRow> completions READ completions NOTIFY completionsChanged)
    Q_PROPERTY(QList<plenko::ProjectTotalRow> projectTotals READ projectTotals NOTIFY projectTotalsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasAnyTrackedTime READ hasAnyTrackedTime NOTIFY hasAnyTrackedTimeChanged)

public:
    static constexpr qint64 weekCount = 8;
    static constexpr qsizetype namedSeriesLimit = 8;
    static constexpr qint64 stuckDays = 8;

    explicit AnalyticsModel(PlenkoServices services, Clock clock = systemNow, QObject* parent = nullptr);

    const QList<StuckCard>& stuckInWaiting() const { return figures.stuckInWaiting; }
    const QList<WeeklyChartRow>& weeklyRows() const { return figures.weeklyRows; }
    const QStringList& weekLabels() const { return figures.weekLabels; }
    const QStringList& seriesNames() const { return figures.seriesNames; }
    const SeriesColors& seriesColors() const { return figures.seriesColors; }
    const QList<CompletionRow>& completions() const { return figures.completions; }
    const QList<ProjectTotalRow>& projectTotals() const { return figures.projectTotals; }
    bool isLoading() const { return loading; }
    const std::optional<QString>& errorMessage() const { return error; }
    bool hasAnyTrackedTime() const { return figures.hasAnyTrackedTime; }

    // Reads every card, project and session and recomputes every figure for the clock's current time.
    // Never throws: a failed read sets errorMessage and keeps the figures of the last successful load.
    QCoro::Task<> load(WeekCalendar calendar = WeekCalendar::current());

    // The error banner's Dismiss; does not reload.
    void dismissError() { setErrorMessage(std::nullopt); }

    static AnalyticsFigures compute(const QList<Card>& cards, const QList<Project>& projects,
        const QList<TimeSession>& sessions, Timestamp now, const WeekCalendar& calendar);

Q_SIGNALS:
    void stuckInWaitingChanged();
    void weeklyRowsChanged();
    void weekLabelsChanged();
    void seriesNamesChanged();
    void seriesColorsChanged();
    void completionsChanged();
    void projectTotalsChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    void hasAnyTrackedTimeChanged();

private:
    void setFigures(const AnalyticsFigures& next);
    void setLoading(bool value);
    void setErrorMessage(const std::optional<QString>& message);

    PlenkoServices services;
    Clock clock;
    AnalyticsFigures figures;
    bool loading = false;
    std::optional<QString> error;
};

} // namespace plenko
