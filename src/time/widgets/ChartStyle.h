#pragma once

class QChart;
class QChartView;
class QPalette;
class QWidget;

namespace plenko {

// Gives a chart the palette's colours: no background of its own, axis labels, titles and lines in the
// text and separator colours, the legend's labels in the text colour. Called again on a palette change.
void applyChartPalette(QChart& chart, const QPalette& palette);

// Removes and deletes every series and axis, for a chart built again from its model.
void clearChart(QChart& chart);

// A chart in a view with no frame or background of its own, a fixed number of points high.
QChartView* makeChartView(QChart* chart, int height, QWidget* parent);

} // namespace plenko
