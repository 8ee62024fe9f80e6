#pragma once

#include "storage/Card.h"

#include <QMap>
#include <QString>

#include <optional>

namespace plenko {

// A card waiting on others for days.
struct StuckCard {
    Card card;
    qint64 days = 0; // whole 86,400-second units since its last status change
    std::optional<QString> projectName; // absent without a project, or when the project is not found

    bool operator==(const StuckCard&) const = default;
    QString id() const { return card.id; }
};

// One segment of a week's stacked bar.
struct WeeklyChartRow {
    QString weekLabel;
    QString seriesName; // a project's name, "No Project" or "Other"
    double hours = 0;

    bool operator==(const WeeklyChartRow&) const = default;
    QString id() const { return weekLabel + u'|' + seriesName; }
};

struct CompletionRow {
    QString weekLabel;
    qint64 count = 0;

    bool operator==(const CompletionRow&) const = default;
    QString id() const { return weekLabel; }
};

struct ProjectTotalRow {
    QString seriesName; // the project's name, or "No Project"
    QString colorHex;
    double seconds = 0;

    bool operator==(const ProjectTotalRow&) const = default;
    QString id() const { return seriesName; }
};

// Series name to colour text.
using SeriesColors = QMap<QString, QString>;

} // namespace plenko
