#pragma once

#include "board/BoardFilter.h"
#include "board/widgets/CardCellPainter.h"
#include "board/widgets/DropEventOrigin.h"
#include "storage/Card.h"

#include <QListView>

#include <memory>
#include <optional>

namespace plenko {

class CardColumnModel;
class DropTargetFade;

// The card list of one column: the rows of its CardColumnModel, each card painted by the card painter,
// with the drop targets and the hint between and after them. Only the targets and the hint take drops,
// and only what the board takes (this process's cards, local files). It changes no model: clicks, the
// timer control, the context menu, drags and drops come out as signals. With scrolls off it is as tall
// as its rows and lets an outer scroll area scroll it.
class CardListView final : public QListView {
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
    bool scrolls() const { return scrolling; }

    // The row a drag is over now, when it may drop there.
    std::optional<int> targetedRow() const { return targeted; }
    // How much of its accent a target row shows as it fades in and out.
    DropTargetFade& targetFade() const { return *fade; }
    std::optional<int> hoveredRow() const { return hovered; }
    std::optional<int> pressedRow() const { return pressed; }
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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void doItemsLayout() override;

Q_SIGNALS:
    void cardClicked(const plenko::Card& card);
    void cardDoubleClicked(const plenko::Card& card);
    void timerToggleClicked(const plenko::Card& card);
    void cardMenuRequested(const plenko::Card& card, QPoint globalPosition);
    // Read inside the drop event, since its data goes with it.
    void dropped(const plenko::DroppedItems& items, qint64 position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<int> cardRowAt(QPoint point) const;
    void setTargeted(std::optional<int> row);
    void setHovered(std::optional<int> row, QPoint position);
    void updateRow(std::optional<int> row);
    // The height of every row together, as last laid out; estimated before the first layout.
    int contentHeight() const;
    // With scrolls off, takes the height of the rows.
    void followContent();
    // With scrolls on: whether the rows are taller than the viewport, measuring only until they are.
    bool rowsOverflow() const;
    void settleScrollBar();
    // Whether a drag may be taken at all, and how.
    static std::optional<Qt::DropAction> acceptedAction(
        const QMimeData& data, DragOrigin origin, Qt::DropActions possible);

    CardColumnModel& rows;
    const std::shared_ptr<const CardCellPainter> painter;
    const bool scrolling;
    std::optional<int> targeted;
    DropTargetFade* fade = nullptr;
    std::optional<int> hovered;
    std::optional<int> pressed;
    bool pressedOnTimer = false;
    // Inside a layout, the resizes it causes ask for none.
    bool layingOut = false;
    bool laidOut = false;
    QPoint pressPosition;
    QPoint pointer;
};

} // namespace plenko
