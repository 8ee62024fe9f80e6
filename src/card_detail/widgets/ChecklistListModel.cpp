/*
 * Serves the detail's checklist items to a view, with the item's name, its done and missing marks
 * and whether it is selected. The base class is given the key, getter and change signal for the
 * items; the selection is tracked here as a copy of the model's id.
 */
#include "card_detail/widgets/ChecklistListModel.h"

#include "card_detail/CardDetailModel.h"

namespace plenko {

ChecklistListModel::ChecklistListModel(CardDetailModel& detailModel, QObject* parent)
    : DetailListModel(
        detailModel, &ChecklistListModel::keyFor, &CardDetailModel::items, &CardDetailModel::itemsChanged, parent)
    , selected(detailModel.selectedItemID())
{
    connect(&detailModel, &CardDetailModel::selectedItemIDChanged, this, &ChecklistListModel::selectionChanged);
}

void ChecklistListModel::selectionChanged()
{
    if (!detail)
        return;
    // The new id is stored before any row is refreshed, because data compares against it when the
    // view reads again. Moving from A to B refreshes just those two rows.
    const std::optional<QString> previous = std::exchange(selected, detail->selectedItemID());
    if (previous)
        refreshRow(*previous, {isSelectedRole});
    if (selected)
        refreshRow(*selected, {isSelectedRole});
}

QVariant ChecklistListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ChecklistItem& item = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return item.displayName;
    case isDoneRole:
        return item.isDone;
    case isMissingRole:
        return item.isMissing;
    case isSelectedRole:
        return selected == item.id;
    default:
        return {};
    }
}

} // namespace plenko
