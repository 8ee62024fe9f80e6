#pragma once

#include "card_detail/widgets/DetailListModel.h"
#include "storage/FolderEntry.h"

#include <QSet>

namespace plenko {

// The top level of the card's folder as the detail lists it, kept by path, with whether each file is on
// the checklist and whether adding it is under way.
class FolderEntryListModel final : public DetailListModel<FolderEntry> {
    Q_OBJECT

public:
    enum Role {
        isDirectoryRole = Qt::UserRole + 1, // bool
        isOnChecklistRole, // bool
        isAddingRole, // bool
    };

    explicit FolderEntryListModel(CardDetailModel& detail, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Whether a click on the entry adds it now: a file, not on the checklist, not being added already.
    bool canAdd(const FolderEntry& entry) const;
    // Marks an add under way or ended.
    void setAdding(const FolderEntry& entry, bool adding);

private:
    static QString keyFor(const FolderEntry& entry) { return entry.url.path(); }
    QSet<QString> adding;
};

} // namespace plenko
