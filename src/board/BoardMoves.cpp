/*
 * Moves cards within and between status columns, from menu steps and drops. A position on screen
 * counts the cards of one lane, so move and dropCards pass theirs through absoluteIndex to get a
 * place in the whole column. Writes go through writeThenReload, and a caller that suspends there
 * may find the model gone on resuming.
 */
#include "board/BoardModel.h"

#include <algorithm>

namespace plenko {

QCoro::Task<> BoardModel::setStatus(CardStatus status, Card card)
{
    // Without this, choosing the status a card already has would send it to the top of its column.
    if (card.status == status)
        co_return;
    co_await moveCard(card.id, status, 0);
}

QCoro::Task<> BoardModel::move(Card card, CardMove direction)
{
    if (fields.sortByPriority)
        co_return;
    const ProjectFilter cardLane = lane(card);
    const QList<Card> column = cardsInColumn(card.status, cardLane);
    const auto found
        = std::find_if(column.cbegin(), column.cend(), [&](const Card& shown) { return shown.id == card.id; });
    // The card is a copy that may be older than the board; one no longer shown in that column and
    // lane is left alone.
    if (found == column.cend())
        co_return;
    const qint64 p = found - column.cbegin();
    const qint64 n = column.size();

    qint64 target = 0;
    switch (direction) {
    case CardMove::top:
    case CardMove::up:
        if (p == 0)
            co_return;
        target = direction == CardMove::top ? 0 : p - 1;
        break;
    case CardMove::down:
    case CardMove::bottom:
        if (p >= n - 1)
            co_return;
        // The index counts the card in its old place, so the place below the next card is p + 2.
        target = direction == CardMove::down ? p + 2 : n;
        break;
    }
    // With n = 3, down from p = 0 gives 2, in front of the third card; down from p = 1 gives 3,
    // past the visible cards, which absoluteIndex answers with the end of the whole column.
    co_await moveCard(card.id, card.status, absoluteIndex(target, card.status, cardLane));
}

ProjectFilter BoardModel::lane(const Card& card) const
{
    if (!fields.groupByProject)
        return ProjectFilter::any();
    if (!card.projectID)
        return ProjectFilter::unassigned();
    return ProjectFilter::project(*card.projectID);
}

// Finds the card shown at visibleIndex and returns its place among all cards of the status. If the
// column holds A, X, B and the lane shows A and B, then 1 means B and gives 2, while 2 gives 3,
// the end.
qint64 BoardModel::absoluteIndex(qint64 visibleIndex, CardStatus status, const ProjectFilter& lane) const
{
    const QList<Card> visible = cardsInColumn(status, lane);
    QList<Card> all;
    for (const Card& card : fields.cards) {
        if (card.status == status)
            all.append(card);
    }
    // Stable, so cards with the same sortOrder keep their order in fields.cards.
    std::stable_sort(all.begin(), all.end(), [](const Card& a, const Card& b) { return a.sortOrder < b.sortOrder; });
    if (visibleIndex >= visible.size())
        return all.size();
    visibleIndex = std::max<qint64>(visibleIndex, 0);
    const QString& id = visible[visibleIndex].id;
    const auto found = std::find_if(all.cbegin(), all.cend(), [&](const Card& card) { return card.id == id; });
    return found - all.cbegin();
}

QCoro::Task<> BoardModel::moveCard(QString id, CardStatus status, qint64 index)
{
    QCoro::Task<> write = plenkoServices.database->moveCard(std::move(id), status, index);
    co_await writeThenReload(std::move(write));
}

QCoro::Task<> BoardModel::dropCards(DroppedItems items, CardStatus status, qint64 position, ProjectFilter lane)
{
    if (items.cardIDs.isEmpty() && items.fileURLs.isEmpty())
        co_return;
    // The model can be destroyed during a co_await; self is checked before members are used again.
    QPointer<BoardModel> self(this);
    const std::shared_ptr<Database> database = plenkoServices.database;
    // From the board before the first move: every card goes to the same place, each before the one
    // dropped after it.
    const qint64 index = absoluteIndex(position, status, lane);
    for (const QString& id : items.cardIDs) {
        QCoro::Task<> moving = database->moveCard(id, status, index);
        const bool moved = co_await writeThenReload(std::move(moving));
        if (!self)
            co_return;
        // Without a lane the drop says nothing about a project, so the card keeps its own.
        if (lane.kind == ProjectFilter::Kind::any)
            continue;
        // A card that did not move into the lane keeps its project, and the move's failure stays shown.
        if (!moved)
            co_return;
        const std::optional<QString> projectID
            = lane.kind == ProjectFilter::Kind::project ? std::optional<QString>(lane.projectID) : std::nullopt;
        co_await setProject(projectID, id);
        if (!self)
            co_return;
    }
    if (!items.fileURLs.isEmpty())
        co_await handleDroppedURLs(items.fileURLs);
}

} // namespace plenko
