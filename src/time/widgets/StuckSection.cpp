/*
 * Turns the model's stuck cards into rows of card, project and days, at construction and again on
 * each stuckInWaitingChanged. Which cards count as stuck, and in what order, is the model's
 * decision.
 */
#include "time/widgets/StuckSection.h"

#include "time/widgets/AnalyticsRowList.h"

namespace plenko {

using namespace Qt::StringLiterals;

StuckSection::StuckSection(AnalyticsModel& analytics, QWidget* parent)
    : AnalyticsListSection(tr("Waiting on Others for more than a week"), tr("Longest first."),
        tr("Nothing has been waiting more than seven days."), parent)
    , model(&analytics)
{
    list().setObjectName(u"stuckCards"_s);
    connect(&analytics, &AnalyticsModel::stuckInWaitingChanged, this, &StuckSection::refresh);
    refresh();
}

void StuckSection::refresh()
{
    if (!model)
        return;
    // The colour changes at the limit itself: 29 days stay in the secondary colour, 30 are orange.
    QList<AnalyticsRow> rows;
    for (const StuckCard& stuck : model->stuckInWaiting()) {
        // The folder's name: a card's own title is not used here.
        rows.append({std::nullopt, stuck.card.displayName, stuck.projectName, tr("%1 days").arg(stuck.days),
            stuck.days >= orangeFromDays ? PlatformColor::orange : PlatformColor::secondaryText});
    }
    showRows(rows);
}

} // namespace plenko
