#pragma once

#include "time/widgets/AnalyticsRow.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

namespace plenko {

class AnalyticsRowList;

// A section of the analytics page that lists rows under its heading, or a dimmed text when it has none.
class AnalyticsListSection : public QWidget {
    Q_OBJECT

public:
    AnalyticsRowList& list() const { return *rows; }
    QLabel& emptyText() const { return *empty; }

protected:
    AnalyticsListSection(const QString& title, const QString& subtitle, const QString& emptyText, QWidget* parent);

    void showRows(const QList<AnalyticsRow>& rows);

private:
    QLabel* empty = nullptr;
    AnalyticsRowList* rows = nullptr;
};

} // namespace plenko
