#pragma once

#include <QStyledItemDelegate>

namespace plenko {

// One session row: its start on the left; on the right its length, or the red "Running" mark while it
// runs; a hairline under every row.
class SessionRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QString runningText();
};

} // namespace plenko
