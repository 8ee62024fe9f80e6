#pragma once

#include "storage/Card.h"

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

} // namespace plenko::test
