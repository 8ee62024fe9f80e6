#pragma once

#include "board/BoardFilter.h"
#include "board/widgets/CardCellPainter.h"
#include "board/widgets/DropEventOrigin.h"
#include "board/widgets/MeasuredListView.h"
#include "storage/Card.h"

#include <QPersistentModelIndex>
#include <QPointer>

#include <memory>
#include <optional>

namespace plenko {

class CardColumnModel;
class DropTargetFade;

// The card list of one column: the rows of its CardColumnModel, each card painted by the card painter,
// with the drop targets and the hint between and after them. Only the targets and the hint take drops,
// and only what the board takes (this process's cards, local files). It changes no model: clicks, the
// timer control, the context menu, drags and drops come out as signals. With scrolls off it is as tall
// as its rows and lets an outer scroll area scroll it. The running clock repaints its own strip alone,
// and a change of the selection only the cards it concerns: neither lays the rows out again.
class CardListView final : public MeasuredListView {
    Q_OBJECT

public:
    // The heights of the rows that are not cards.
    static constexpr int dropTargetHeight = 15;
    static constexpr int lastDropTargetHeight = 60;
    static constexpr int hintPadding = 24;
    // Below the list, inside what scrolls; it takes no drops.
    static constexpr int bottomPadding = 8;

    CardListView(CardColumnModel& model, std::shared_ptr<const CardCellPainter> painter, bool scrolls,
        QWidget* parent = nullptr);
    ~CardListView() override;

    CardColumnModel& columnModel() const { return rows; }
    const CardCellPainter& cardPainter() const { return *painter; }

    // The row a drag is over now, when it may drop there.
    std::optional<int> targetedRow() const { return rowOf(targeted); }
    // How much of its accent a target row shows as it fades in and out.
    DropTargetFade& targetFade() const { return *fade; }
    // The card under the pointer; it follows its card when rows change, until the pointer is read again.
    std::optional<int> hoveredRow() const { return rowOf(hovered); }
    std::optional<int> pressedRow() const { return rowOf(pressed); }
    QPoint pointerInHoveredRow() const { return pointer; }
    // The row whose receiving area holds the point (viewport coordinates); none over a card, the space
    // around the last target, or below the rows.
    std::optional<int> dropRowAt(QPoint point) const;
    // The part of a row that takes drops.
    QRect receivingArea(int row) const;

    // What a drag of data with these actions would do at point: which row it lights up, the position it
    // asks for, and whether it moves (this process's card) or copies (files). None where nothing may drop.
    struct DropDecision {
        int row = 0;
        qint64 position = 0;
        Qt::DropAction action = Qt::IgnoreAction;
    };
    std::optional<DropDecision> dropAt(
        QPoint point, const QMimeData& data, DragOrigin origin, Qt::DropActions possible) const;

Q_SIGNALS:
    void cardClicked(const plenko::Card& card);
    void cardDoubleClicked(const plenko::Card& card);
    void timerToggleClicked(const plenko::Card& card);
    void cardMenuRequested(const plenko::Card& card, QPoint globalPosition);
    // Read inside the drop event, since its data goes with it.
    void dropped(const plenko::DroppedItems& items, qint64 position);

protected:
    int measureRow(int row, int width) const override;
    std::optional<int> estimateRow(int row, int width) const override;
    int provisionalHeight(int width) const override;
    // The space around the last target gives way to the cards, down to the target and the padding.
    int lastRowLeastHeight(int width) const override;
    bool changesHeight(const QList<int>& roles) const override;
    void rowsMovedUnderPointer() override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles = {}) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::optional<int> cardRowAt(QPoint point) const;
    std::optional<int> rowOf(const QPersistentModelIndex& index) const;
    QPersistentModelIndex indexOf(std::optional<int> row) const;
    void setTargeted(std::optional<int> row);
    void setHovered(std::optional<int> row, QPoint position);
    void updateRow(std::optional<int> row);
    // Takes the pointer's place from the system: the pointer may rest on another card than the events
    // said, after a popup or a dialog had it or when rows moved under it.
    void readPointer();
    // Reads it after the popup or the dialog that had it is gone.
    void readPointerSoon();
    // Whether a drag may be taken at all, and how.
    static std::optional<Qt::DropAction> acceptedAction(
        const QMimeData& data, DragOrigin origin, Qt::DropActions possible);

    CardColumnModel& rows;
    const std::shared_ptr<const CardCellPainter> painter;
    // Indexes, so that each follows its card while the rows change.
    QPersistentModelIndex targeted;
    QPersistentModelIndex hovered;
    QPersistentModelIndex pressed;
    DropTargetFade* fade = nullptr;
    bool pressedOnTimer = false;
    // The pointer moved over the rows since it last left them.
    bool pointerInside = false;
    // The card's menu, while it is open.
    QPointer<QWidget> openMenu;
    QPoint pressPosition;
    QPoint pointer;
};

} // namespace plenko
