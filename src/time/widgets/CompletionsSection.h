#pragma once

#include "time/widgets/ChartSection.h"

namespace plenko {

// Cards completed per week over the last eight weeks: one bar a week in the accent colour, on an axis
// of whole numbers.
class CompletionsSection final : public ChartSection {
    Q_OBJECT

public:
    explicit CompletionsSection(AnalyticsModel& model, QWidget* parent = nullptr);

protected:
    QColor barColour(const QString& label) const override;

private:
    void rebuild();
};

} // namespace plenko
