/*
 * Draws the model's completions as a single bar set with one category label per row. Each change
 * signal empties the chart and builds it anew, and restyle comes last because it colours the bars
 * and axes just made.
 */
#include "time/widgets/CompletionsSection.h"

#include "time/widgets/ChartStyle.h"
#include "widgets/PlatformColors.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QValueAxis>

#include <algorithm>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// About four steps of whole cards above 0.
constexpr qint64 steps = 4;

} // namespace

CompletionsSection::CompletionsSection(AnalyticsModel& analytics, QWidget* parent)
    : ChartSection(analytics, tr("Cards completed"),
        tr("Last eight weeks, by the week each card last moved into Complete."), 160, parent)
{
    chartView().setObjectName(u"completionsChart"_s);
    connect(&analytics, &AnalyticsModel::completionsChanged, this, &CompletionsSection::rebuild);
    // Draws what the model already holds; the signal covers only later changes.
    rebuild();
}

void CompletionsSection::rebuild()
{
    if (!model)
        return;
    clearChart(chart());

    auto* series = new QBarSeries;
    series->setBarWidth(0.6);
    auto* cards = new QBarSet(tr("Cards"));
    auto* weeks = new QBarCategoryAxis;
    qint64 most = 0;
    for (const CompletionRow& row : model->completions()) {
        cards->append(static_cast<qreal>(row.count));
        weeks->append(row.weekLabel);
        most = std::max(most, row.count);
    }
    series->append(cards);
    chart().addSeries(series);
    weeks->setGridLineVisible(false);
    chart().addAxis(weeks, Qt::AlignBottom);
    // Works only once both the series and the axis belong to the chart.
    series->attachAxis(weeks);

    // Rounds up, so that four whole steps cover the tallest bar: 10 cards give (10 + 3) / 4 = 3
    // and an axis of 0, 3, 6, 9, 12. With no cards the step is 1, which keeps the range from being
    // empty.
    const qint64 step = std::max<qint64>(1, (most + steps - 1) / steps);
    auto* counts = new QValueAxis;
    counts->setRange(0, static_cast<qreal>(step * steps));
    // One more than the steps, as 0 has a tick too.
    counts->setTickCount(static_cast<int>(steps) + 1);
    counts->setLabelFormat(u"%d"_s);
    chart().addAxis(counts, Qt::AlignLeft);
    series->attachAxis(counts);

    chart().legend()->setVisible(false);
    restyle();
}

QColor CompletionsSection::barColour(const QString&) const
{
    return platformColor(PlatformColor::accent, *this);
}

} // namespace plenko
