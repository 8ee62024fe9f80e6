/*
 * Serves folder entries to views by role, joining each row with two facts the row does not hold.
 * Checklist membership is asked of the detail model at each read, and adds under way are kept as a
 * set of keys. A change to either is therefore announced for its own role, without touching the
 * rows.
 */
#include "card_detail/widgets/FolderEntryListModel.h"

#include "card_detail/CardDetailModel.h"

namespace plenko {

FolderEntryListModel::FolderEntryListModel(CardDetailModel& detailModel, QObject* parent)
    : DetailListModel(
        detailModel, &FolderEntryListModel::keyFor, &CardDetailModel::entries, &CardDetailModel::entriesChanged, parent)
{
    // Whether an entry is on the checklist is a fact of the checklist.
    connect(&detailModel, &CardDetailModel::itemsChanged, this, [this] { refreshAll({isOnChecklistRole}); });
}

bool FolderEntryListModel::canAdd(const FolderEntry& entry) const
{
    return detail && !entry.isDirectory && !adding.contains(keyFor(entry)) && !detail->isOnChecklist(entry);
}

void FolderEntryListModel::setAdding(const FolderEntry& entry, bool isAdding)
{
    const QString key = keyFor(entry);
    // True only if the set changes: absence is tested before an insert, while remove() itself
    // deletes the key and reports whether it was there. Repeated calls emit nothing.
    if (isAdding ? !adding.contains(key) : adding.remove(key)) {
        if (isAdding)
            adding.insert(key);
        refreshRow(key, {isAddingRole});
    }
}

QVariant FolderEntryListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FolderEntry& entry = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return entry.name;
    case isDirectoryRole:
        return entry.isDirectory;
    case isOnChecklistRole:
        return !entry.isDirectory && detail && detail->isOnChecklist(entry);
    case isAddingRole:
        return adding.contains(keyFor(entry));
    default:
        return {};
    }
}

} // namespace plenko
