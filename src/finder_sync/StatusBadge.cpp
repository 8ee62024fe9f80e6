/*
 * Maps each card status to a symbol name and a colour as "#RRGGBB" text.
 */
#include "finder_sync/StatusBadge.h"

namespace plenko {

StatusBadge StatusBadge::of(CardStatus status)
{
    switch (status) {
    case CardStatus::notStarted:
        return {QStringLiteral("circle.dotted"), QStringLiteral("#8E8E93")};
    case CardStatus::inProgress:
        return {QStringLiteral("circle.lefthalf.filled"), QStringLiteral("#2A78D6")};
    case CardStatus::waiting:
        return {QStringLiteral("hourglass"), QStringLiteral("#EDA100")};
    case CardStatus::complete:
        return {QStringLiteral("checkmark.circle.fill"), QStringLiteral("#1BAF7A")};
    }
    // Only a value outside the four cases gets here; its empty colour text does not parse as a
    // colour.
    return {};
}

} // namespace plenko
