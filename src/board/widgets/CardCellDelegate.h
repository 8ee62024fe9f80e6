#pragma once

#include <QStyledItemDelegate>

#include <optional>

namespace plenko {

class CardListView;

// Sizes and paints the rows of a column's card list: cards through the view's card painter, the drop
// targets and the hint by their own rules, each in the colours of the appearance at the time.
class CardCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit CardCellDelegate(CardListView& view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The height of a row at a width.
    int rowHeight(int row, int width) const;
    // A guess at a card's height that reads no text; none for the other rows, which are cheap to measure.
    std::optional<int> estimatedRowHeight(int row, int width) const;

private:
    CardListView& view;
};

} // namespace plenko
