/*
 * Stacks a heading over a chart view and colours the chart's bars and axes. A subclass fills the
 * chart in its own rebuild and then calls restyle, which asks the subclass's barColour about each
 * bar set. A palette change runs restyle alone, so the bars stay and only their colours change.
 */
#include "time/widgets/ChartSection.h"

#include "time/widgets/ChartStyle.h"
#include "time/widgets/SectionHeading.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QVBoxLayout>

namespace plenko {

ChartSection::ChartSection(
    AnalyticsModel& analytics, const QString& title, const QString& subtitle, int chartHeight, QWidget* parent)
    : QWidget(parent)
    , model(&analytics)
{
    column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new SectionHeading(title, subtitle, this));
    plot = new QChart;
    view = makeChartView(plot, chartHeight, this);
    column->addWidget(view);
}

void ChartSection::insertAboveChart(QWidget* widget)
{
    // The view's own index is the place to insert at, so widgets added in turn keep their order
    // and the chart stays last.
    column->insertWidget(column->indexOf(view), widget);
}

void ChartSection::restyle()
{
    const QList<QAbstractSeries*> all = plot->series();
    for (QAbstractSeries* series : all) {
        // The cast is unchecked: a subclass may add bar series only.
        const QList<QBarSet*> sets = static_cast<QAbstractBarSeries*>(series)->barSets();
        for (QBarSet* set : sets) {
            set->setColor(barColour(set->label()));
            set->setPen(Qt::NoPen);
        }
    }
    applyChartPalette(*plot, palette());
}

void ChartSection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

} // namespace plenko
