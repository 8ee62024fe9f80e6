#pragma once

#include "time/AnalyticsModel.h"
#include "time/widgets/AnalyticsListSection.h"

#include <QPointer>

namespace plenko {

// The cards waiting on others for more than a week, longest first, each with its project and its days;
// a count of 30 days or more in orange.
class StuckSection final : public AnalyticsListSection {
    Q_OBJECT

public:
    static constexpr qint64 orangeFromDays = 30;

    explicit StuckSection(AnalyticsModel& model, QWidget* parent = nullptr);

private:
    void refresh();

    const QPointer<AnalyticsModel> model;
};

} // namespace plenko
