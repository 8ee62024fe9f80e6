#pragma once

#include "time/AnalyticsModel.h"

#include <QPointer>
#include <QScrollArea>

namespace plenko {

class CompletionsSection;
class ErrorBanner;
class ProjectTotalsSection;
class StuckSection;
class WeeklyHoursSection;

// The analytics window's page: the error banner of a failed load over the four sections, stuck cards,
// hours per project, completions and the all-time totals. It loads its model each time it is shown and
// follows nothing else, so an open window keeps the figures of its last load.
class AnalyticsView final : public QScrollArea {
    Q_OBJECT

public:
    explicit AnalyticsView(AnalyticsModel& model, QWidget* parent = nullptr);

    ErrorBanner& banner() const { return *errorBanner; }
    StuckSection& stuckSection() const { return *stuck; }
    WeeklyHoursSection& weeklyHoursSection() const { return *weeklyHours; }
    CompletionsSection& completionsSection() const { return *completions; }
    ProjectTotalsSection& projectTotalsSection() const { return *totals; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showError();

    const QPointer<AnalyticsModel> model;
    ErrorBanner* errorBanner = nullptr;
    StuckSection* stuck = nullptr;
    WeeklyHoursSection* weeklyHours = nullptr;
    CompletionsSection* completions = nullptr;
    ProjectTotalsSection* totals = nullptr;
};

} // namespace plenko
