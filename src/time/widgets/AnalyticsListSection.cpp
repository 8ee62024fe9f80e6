/*
 * Stacks a heading, a placeholder text and a row list in one column and shows either the text or
 * the list, never both. Subclasses hand their rows to showRows, which decides between the two each
 * time.
 */
#include "time/widgets/AnalyticsListSection.h"

#include "time/widgets/AnalyticsRowList.h"
#include "time/widgets/SectionHeading.h"
#include "widgets/ColouredLabel.h"

#include <QVBoxLayout>

namespace plenko {

AnalyticsListSection::AnalyticsListSection(
    const QString& title, const QString& subtitle, const QString& emptyText, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new SectionHeading(title, subtitle, this));
    empty = new ColouredLabel(PlatformColor::secondaryText, emptyText, this);
    empty->setContentsMargins(0, 6, 0, 6);
    layout->addWidget(empty);
    rows = new AnalyticsRowList(this);
    layout->addWidget(rows);
    // Sets the empty state from the start; it has to follow the creation of both children, which
    // showRows uses untested.
    showRows({});
}

void AnalyticsListSection::showRows(const QList<AnalyticsRow>& shown)
{
    rows->setRows(shown);
    empty->setVisible(shown.isEmpty());
    rows->setVisible(!shown.isEmpty());
}

} // namespace plenko
