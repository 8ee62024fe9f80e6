/*
 * Sets up, empties and colours the charts of the page. makeChartView prepares a chart once, while
 * clearChart and applyChartPalette can run again and again on the same chart. applyChartPalette
 * reaches only the axes and legend markers present at the call, so it has to run after new series
 * and axes are added.
 */
#include "time/widgets/ChartStyle.h"

#include "widgets/PlatformColors.h"
#include "widgets/TextStyle.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QPalette>

namespace plenko {

void applyChartPalette(QChart& chart, const QPalette& palette)
{
    const QColor text = palette.color(QPalette::WindowText);
    const QColor secondary = platformColor(PlatformColor::secondaryText, palette);
    const QColor separator = platformColor(PlatformColor::separator, palette);
    chart.setBackgroundVisible(false);
    chart.setPlotAreaBackgroundVisible(false);
    const QList<QAbstractAxis*> axes = chart.axes();
    for (QAbstractAxis* axis : axes) {
        axis->setLabelsFont(textStyleFont(TextStyle::caption));
        axis->setLabelsColor(secondary);
        axis->setTitleFont(textStyleFont(TextStyle::caption));
        axis->setTitleBrush(secondary);
        axis->setLinePenColor(separator);
        axis->setGridLineColor(separator);
        axis->setShadesVisible(false);
    }
    chart.legend()->setFont(textStyleFont(TextStyle::caption));
    // Per marker: the legend's own label colour would also ring each marker in it.
    const QList<QLegendMarker*> markers = chart.legend()->markers();
    for (QLegendMarker* marker : markers) {
        marker->setLabelBrush(text);
        marker->setPen(Qt::NoPen);
    }
}

void clearChart(QChart& chart)
{
    chart.removeAllSeries();
    // A list of its own, so removing axes from the chart does not disturb the loop.
    const QList<QAbstractAxis*> axes = chart.axes();
    for (QAbstractAxis* axis : axes) {
        chart.removeAxis(axis);
        // removeAxis hands ownership back to the caller, so without this the axis would leak at
        // each rebuild. The series need no such step: removeAllSeries deletes them.
        delete axis;
    }
}

QChartView* makeChartView(QChart* chart, int height, QWidget* parent)
{
    // Without animation a rebuilt chart shows its final state at once.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The view takes ownership of the chart.
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->setBackgroundBrush(Qt::NoBrush);
    view->viewport()->setAutoFillBackground(false);
    view->setAttribute(Qt::WA_TranslucentBackground);
    view->setFixedHeight(height);
    // A chart view is a graphics view and could otherwise show scroll bars of its own.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return view;
}

} // namespace plenko
