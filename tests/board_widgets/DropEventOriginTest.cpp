/*
 * Checks that a drag not started by this process counts as coming from elsewhere, on entering and
 * on dropping, and that loading its items then gives an empty result, although the mime data was
 * made from a card.
 */
#include "board/widgets/DropEventOrigin.h"

#include "storage/Card.h"
#include "support/BoardPrinters.h"

#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace plenko {

namespace {

std::unique_ptr<QMimeData> draggedCard()
{
    Card card;
    card.id = QStringLiteral("0F6B1C2A-3D4E-4F50-8A1B-2C3D4E5F6A7B");
    card.displayPath = QStringLiteral("/home/ana/Work/launch");
    card.displayName = QStringLiteral("launch");
    return cardItemProvider(card);
}

} // namespace

TEST(CardDragging, EventWithoutADragOfThisProcessComesFromElsewhere)
{
    // The events only borrow the mime data, so this owner has to outlive both.
    const auto data = draggedCard();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(dragOrigin(enter), DragOrigin::elsewhere);
    EXPECT_EQ(dragOrigin(drop), DragOrigin::elsewhere);
    EXPECT_EQ(loadDroppedItems(*drop.mimeData(), dragOrigin(drop)), DroppedItems {});
}

} // namespace plenko
