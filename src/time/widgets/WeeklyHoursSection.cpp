/*
 * Draws tracked hours as one stacked bar per week. A change to the model's rows, labels, names,
 * colours or tracked state leads to rebuild(), which clears the chart and makes the series, axes
 * and legend anew rather than adjusting them.
 */
#include "time/widgets/WeeklyHoursSection.h"

#include "time/widgets/ChartStyle.h"
#include "time/widgets/EmptyChartHint.h"
#include "widgets/Appearance.h"
#include "widgets/HexColor.h"
#include "widgets/PlatformColors.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHash>
#include <QLegend>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>

namespace plenko {

using namespace Qt::StringLiterals;

WeeklyHoursSection::WeeklyHoursSection(AnalyticsModel& analytics, QWidget* parent)
    : ChartSection(analytics, tr("Hours per project"),
        tr("Last eight weeks. Sessions spanning a week boundary are split between the weeks."), 220, parent)
{
    chartView().setObjectName(u"weeklyHoursChart"_s);
    emptyHint
        = new EmptyChartHint(tr("No time has been tracked yet. Start a timer on a card and this fills in."), this);
    insertAboveChart(emptyHint);
    for (auto changed : {&AnalyticsModel::hasAnyTrackedTimeChanged, &AnalyticsModel::weeklyRowsChanged,
             &AnalyticsModel::weekLabelsChanged, &AnalyticsModel::seriesNamesChanged,
             &AnalyticsModel::seriesColorsChanged})
        connect(&analytics, changed, this, &WeeklyHoursSection::rebuild);
    rebuild();
}

void WeeklyHoursSection::rebuild()
{
    if (!model)
        return;
    const bool tracked = model->hasAnyTrackedTime();
    emptyHint->setVisible(!tracked);
    chartView().setVisible(tracked);

    clearChart(chart());

    // Rows with the same id are added up: 1.5 and 0.5 hours under one id become 2. The lookups
    // below build a row with zero hours just to get its id, so the id must not depend on the
    // hours.
    QHash<QString, double> hours;
    for (const WeeklyChartRow& row : model->weeklyRows())
        hours[row.id()] += row.hours;
    auto* series = new QStackedBarSeries;
    series->setBarWidth(0.6);
    for (const QString& name : model->seriesNames()) {
        auto* set = new QBarSet(name);
        // A week without a row appends 0, which keeps each value's position in step with the
        // week's category on the axis.
        for (const QString& label : model->weekLabels())
            set->append(hours.value(WeeklyChartRow {label, name, 0}.id()));
        series->append(set);
    }
    // The chart takes ownership of the series and axes, and each must be added to it before
    // attachAxis() can join them.
    chart().addSeries(series);

    // Every week stands on the axis, oldest first, with or without hours.
    auto* weeks = new QBarCategoryAxis;
    weeks->append(model->weekLabels());
    weeks->setGridLineVisible(false);
    chart().addAxis(weeks, Qt::AlignBottom);
    series->attachAxis(weeks);

    // The axis must hold the tallest whole stack, not the largest piece: weeks of 3 + 4.5 and 6
    // hours give 7.5.
    double top = 0;
    for (const QString& label : model->weekLabels()) {
        double week = 0;
        for (const QString& name : model->seriesNames())
            week += hours.value(WeeklyChartRow {label, name, 0}.id());
        top = std::max(top, week);
    }
    auto* values = new QValueAxis;
    values->setTitleText(tr("Hours"));
    // With no hours in these weeks the range is 0 to 1, never empty. Nice numbers are worked out
    // from the current range, so they come after it.
    values->setRange(0, top > 0 ? top : 1);
    values->applyNiceNumbers();
    values->setLabelFormat(u"%g"_s);
    chart().addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);

    chart().legend()->setVisible(model->seriesNames().size() >= 2);
    restyle();
}

// A series without a colour and a model that has gone both fall back to the same fixed colour
// text.
QColor WeeklyHoursSection::barColour(const QString& label) const
{
    const QString hex = model ? model->seriesColors().value(label, u"#8E8E93"_s) : u"#8E8E93"_s;
    return swatchFill(hex, appearanceOf(*this) == Appearance::dark, platformColor(PlatformColor::secondaryText, *this));
}

} // namespace plenko
