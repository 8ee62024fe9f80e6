#pragma once

#include <QLayout>
#include <QList>

#include <optional>

namespace plenko {

// A layout of wrapping rows (see FlowGeometry.h) for widgets such as chips: each item stands at its size
// hint, and the height follows the width. Hidden widgets take no place. Its minimum width is its margins
// alone, so an item wider than the layout reaches past its right edge instead of widening the parent.
class FlowLayout : public QLayout {
    Q_OBJECT
public:
    explicit FlowLayout(int spacing = 5, QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    int spacing() const override;
    void setSpacing(int spacing) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QLayoutItem*> visibleItems() const;
    QSize contentSize(std::optional<int> width) const;

    QList<QLayoutItem*> items;
    int gap;
};

} // namespace plenko
