#pragma once

#include "time/AnalyticsModel.h"
#include "time/widgets/AnalyticsListSection.h"

#include <QPointer>

namespace plenko {

// The all-time tracked time of each project, largest first, with the project's colour dot.
class ProjectTotalsSection final : public AnalyticsListSection {
    Q_OBJECT

public:
    explicit ProjectTotalsSection(AnalyticsModel& model, QWidget* parent = nullptr);

private:
    void refresh();

    const QPointer<AnalyticsModel> model;
};

} // namespace plenko
