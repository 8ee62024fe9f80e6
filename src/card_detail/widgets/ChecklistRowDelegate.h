#pragma once

#include <QStyledItemDelegate>

namespace plenko {

// One checklist row: the done toggle, the name shortened in the middle (struck through when done, dimmed
// when the file is missing), the orange question mark of a missing file, and the selection's tint.
class ChecklistRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    // Where the done toggle of the row in rect is drawn; clicks there toggle.
    static QRect toggleRect(const QRect& row);
    static QString missingHelpText();
};

} // namespace plenko
