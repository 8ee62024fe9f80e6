/*
 * Lists the tracked time of each project by turning the model's totals into rows of colour, name
 * and formatted duration. The list is filled at construction and again on each
 * projectTotalsChanged.
 */
#include "time/widgets/ProjectTotalsSection.h"

#include "time/DurationText.h"
#include "time/widgets/AnalyticsRowList.h"

namespace plenko {

using namespace Qt::StringLiterals;

ProjectTotalsSection::ProjectTotalsSection(AnalyticsModel& analytics, QWidget* parent)
    : AnalyticsListSection(tr("Total tracked time"), tr("All time."), tr("Nothing tracked yet."), parent)
    , model(&analytics)
{
    list().setObjectName(u"projectTotals"_s);
    connect(&analytics, &AnalyticsModel::projectTotalsChanged, this, &ProjectTotalsSection::refresh);
    refresh();
}

void ProjectTotalsSection::refresh()
{
    if (!model)
        return;
    // The rows keep the model's order; nothing is sorted here.
    QList<AnalyticsRow> rows;
    for (const ProjectTotalRow& total : model->projectTotals())
        rows.append({total.colorHex, total.seriesName, std::nullopt, formatDuration(total.seconds)});
    showRows(rows);
}

} // namespace plenko
