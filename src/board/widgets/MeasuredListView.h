#pragma once

#include "board/widgets/RowHeights.h"

#include <QAbstractItemView>

#include <optional>

namespace plenko {

// A list of rows as tall as their content at the list's width, one below the other across the whole
// width. A list that scrolls measures only the rows in view and a screen below them, and takes a guess
// for the others until they come into view, so that its work follows what is shown, not how many rows
// there are; one that does not scroll is as tall as its rows, every one of them measured. A change of a
// row's data measures that row again only when its roles can change its height. Selection, editing and
// keyboard moves are not used.
class MeasuredListView : public QAbstractItemView {
    Q_OBJECT

public:
    explicit MeasuredListView(bool scrolls, QWidget* parent = nullptr);
    ~MeasuredListView() override;

    bool scrolls() const { return scrolling; }
    // Whether the row's height is measured, or still a guess.
    bool isMeasured(int row) const;

    void setModel(QAbstractItemModel* model) override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void doItemsLayout() override;
    void reset() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The row's height at that width.
    virtual int measureRow(int row, int width) const = 0;
    // A guess at it that reads no text; none where measuring is all there is.
    virtual std::optional<int> estimateRow(int row, int width) const;
    // Before the first layout, when the width is only provisional: the rows' height together, near enough
    // to tell what is in reach. The guesses, or the rows measured, by default.
    virtual int provisionalHeight(int width) const;
    // How far the last row of a list that scrolls gives way, when the rows fit but for its height, rather
    // than have the list scroll for it; not at all by default.
    virtual int lastRowLeastHeight(int width) const;
    // Whether a change of these roles can change a row's height; an empty list is a change of anything.
    virtual bool changesHeight(const QList<int>& roles) const;
    // The rows have been laid out or scrolled: what lies under a pointer that kept still may have changed.
    virtual void rowsMovedUnderPointer();

    // The height of every row together, as last laid out; provisional before the first layout.
    int contentHeight() const;

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;

    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles = {}) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rowsRemoved(const QModelIndex& parent, int first, int last);
    void rowsMoved(const QModelIndex& parent, int first, int last, const QModelIndex& destination, int before);
    void layOutWhenDue() const;
    // Where the row lies now, without a layout that may be due.
    QRect rowRect(int row) const;
    void relaid();
    void sizeEveryRow();
    int guessOrMeasure(int row, int width) const;
    // Gives a row the height it has at the laid-out width: measured in a list that does not scroll or when
    // it was measured before, else guessed.
    void sizeRow(int row, bool keepMeasured);
    // Measures the rows from the first in view down to a screen below the last; true when a height changed.
    bool measureInReach();
    // The scroll bar is shown before the rows are measured at their width, not after, when showing it
    // would narrow the rows and have them measured again.
    void settleScrollBar();
    bool overflowsWithoutBar() const;
    // The last row takes the room the others leave, between its least height and its own.
    void fitLastRow();
    int widthWithoutBar() const;
    // With scrolls off, takes the height of the rows.
    void followContent();

    const bool scrolling;
    RowHeights heights;
    // The viewport's width the heights hold for; none before the first layout.
    std::optional<int> sizedWidth;
    // Inside a layout, the resizes it causes ask for none.
    bool layingOut = false;
    bool scrollingBack = false;
};

} // namespace plenko
