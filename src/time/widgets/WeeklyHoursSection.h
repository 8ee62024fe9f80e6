#pragma once

#include "time/widgets/ChartSection.h"

namespace plenko {

class EmptyChartHint;

// Hours per project over the last eight weeks: a bar per week, stacked by series in the series'
// colours, every week on the axis even without hours; the hint instead while no time has been tracked.
class WeeklyHoursSection final : public ChartSection {
    Q_OBJECT

public:
    explicit WeeklyHoursSection(AnalyticsModel& model, QWidget* parent = nullptr);

    EmptyChartHint& hint() const { return *emptyHint; }

protected:
    QColor barColour(const QString& label) const override;

private:
    void rebuild();

    EmptyChartHint* emptyHint = nullptr;
};

} // namespace plenko
