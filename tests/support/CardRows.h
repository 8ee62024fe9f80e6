#pragma once

#include "storage/Card.h"

#include <QList>

namespace plenko::test {

// When the cards of makeCard were made and last changed column.
inline const Timestamp cardCreatedAt = Timestamp::fromSecsSinceEpoch(1'700'000'000);
inline const Timestamp cardStatusChangedAt = Timestamp::fromSecsSinceEpoch(1'700'000'500);

// A card for the repository's tests: every other field derived from the identifier.
inline Card makeCard(const QString& id, CardStatus status = CardStatus::notStarted, double sortOrder = 0.0)
{
    Card card;
    card.id = id;
    card.bookmark = "bookmark of " + id.toUtf8();
    card.displayPath = QStringLiteral("/work/") + id;
    card.displayName = id;
    card.status = status;
    card.sortOrder = sortOrder;
    card.createdAt = cardCreatedAt;
    card.statusChangedAt = cardStatusChangedAt;
    return card;
}

// Cards of one column as a load assigns them to the board, without the database: "CARD-<i>" for folder
// "Folder <i>", in their order.
inline QList<Card> columnOfCards(int count)
{
    QList<Card> cards;
    for (int i = 0; i < count; ++i) {
        Card card;
        card.id = QStringLiteral("CARD-%1").arg(i, 5, 10, QLatin1Char('0'));
        card.displayPath = QStringLiteral("/home/ana/Work/Folder %1").arg(i);
        card.displayName = QStringLiteral("Folder %1").arg(i);
        card.sortOrder = i;
        cards.append(card);
    }
    return cards;
}

} // namespace plenko::test
