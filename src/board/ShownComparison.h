#pragma once

#include "storage/Card.h"
#include "storage/CardResolution.h"

#include <QHash>
#include <QList>
#include <QString>

#include <atomic>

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

    // The same answer worked out card by card where something else walks the cards already, as the pool
    // resolves them: visit may be called for several cards at once, once for each.
    class Walk {
    public:
        Walk(const QList<Card>& cards, const QList<Card>& shownCards);
        // The card at index, and whether its resolution equals the shown one under its identifier.
        void visit(qsizetype index, bool resolutionAsShown);
        // Once every card was visited; resolutions are the cards' own.
        ShownComparison result(
            const QHash<QString, CardResolution>& resolutions, const QHash<QString, CardResolution>& shown) const;

    private:
        const QList<Card>& cards;
        const QList<Card>& shownCards;
        const bool sameCards;
        std::atomic<bool> cardsDiffer;
        std::atomic<bool> resolutionsDiffer {false};
    };
};

} // namespace plenko
