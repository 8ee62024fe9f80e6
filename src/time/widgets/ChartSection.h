#pragma once

#include "time/AnalyticsModel.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QChart;
class QChartView;
class QVBoxLayout;

namespace plenko {

// A section of the analytics page with a chart under its heading, drawn again from the model and
// coloured from the palette, also when the palette changes.
class ChartSection : public QWidget {
    Q_OBJECT

public:
    QChart& chart() const { return *plot; }
    QChartView& chartView() const { return *view; }

protected:
    ChartSection(
        AnalyticsModel& model, const QString& title, const QString& subtitle, int chartHeight, QWidget* parent);

    // The heading, then what a subclass adds, then the chart.
    void insertAboveChart(QWidget* widget);
    // The colour of the bars of the set of that label, for the palette of the moment.
    virtual QColor barColour(const QString& label) const = 0;
    // The bars' and the axes' colours; at the end of each rebuild and on a palette change.
    void restyle();

    void changeEvent(QEvent* event) override;

    const QPointer<AnalyticsModel> model;

private:
    QVBoxLayout* column = nullptr;
    QChart* plot = nullptr;
    QChartView* view = nullptr;
};

} // namespace plenko
