#pragma once

#include <QStyledItemDelegate>

namespace plenko {

// One entry of the folder browser: the folder or document symbol, the name shortened in the middle, and
// at the end the check mark of a file on the checklist or, under the pointer, the "Add" link of a file
// that is not. Folders have no mark.
class FolderEntryDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    // What the row's end shows.
    enum class Mark { none, onChecklist, add };
    static Mark markOf(const QStyleOptionViewItem& option, const QModelIndex& index);
    static QString addText();
    static QString onChecklistHelpText();
};

} // namespace plenko
