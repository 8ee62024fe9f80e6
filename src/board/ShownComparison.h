#pragma once

#include "storage/Card.h"
#include "storage/CardResolution.h"

#include <QHash>
#include <QList>
#include <QString>

namespace plenko {

// Whether a load's first cards and their resolutions equal what the board showed when the load began, worked
// out off the main thread so that the board's assignments need not compare them there.
struct ShownComparison {
    bool cardsEqual = false;
    bool resolutionsEqual = false;

    bool operator==(const ShownComparison&) const = default;

    // Gives what the containers' own equality would. A board of many cards is compared in chunks on the global
    // thread pool.
    static ShownComparison of(const QList<Card>& cards, const QHash<QString, CardResolution>& resolutions,
        const QList<Card>& shownCards, const QHash<QString, CardResolution>& shownResolutions);

    static constexpr qsizetype cardsPerChunk = 1024;
};

} // namespace plenko
