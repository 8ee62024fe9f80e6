#pragma once

#include "card_detail/widgets/DetailListModel.h"
#include "storage/ChecklistItem.h"

#include <optional>

namespace plenko {

// The detail's checklist in its stored order, kept by item id, with the detail's selection.
class ChecklistListModel final : public DetailListModel<ChecklistItem> {
    Q_OBJECT

public:
    enum Role {
        isDoneRole = Qt::UserRole + 1, // bool
        isMissingRole, // bool
        isSelectedRole, // bool
    };

    explicit ChecklistListModel(CardDetailModel& detail, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    static QString keyFor(const ChecklistItem& item) { return item.id; }
    void selectionChanged();

    std::optional<QString> selected;
};

} // namespace plenko
