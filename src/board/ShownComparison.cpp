/*
 * Compares loaded cards and resolutions with the shown ones, giving two independent answers. One
 * index runs over both collections in chunks, and two atomic flags shared by the chunks record a
 * difference, so that work still to come can be skipped.
 */
#include "board/ShownComparison.h"

#include "storage/InChunks.h"

#include <algorithm>
#include <atomic>

namespace plenko {

ShownComparison ShownComparison::of(const QList<Card>& cards, const QHash<QString, CardResolution>& resolutions,
    const QList<Card>& shownCards, const QHash<QString, CardResolution>& shownResolutions)
{
    // As the containers' own equality: the same count, then the cards place by place, and each resolution
    // against the shown one under its key.
    using Entry = QHash<QString, CardResolution>::const_iterator;
    std::atomic<bool> cardsDiffer = cards.size() != shownCards.size();
    std::atomic<bool> resolutionsDiffer = resolutions.size() != shownResolutions.size();
    // A hash has no access by position, so its iterators are listed to let the chunks share them
    // out.
    QList<Entry> entries;
    if (!resolutionsDiffer) {
        entries.reserve(resolutions.size());
        for (auto entry = resolutions.cbegin(); entry != resolutions.cend(); ++entry)
            entries.append(entry);
    }
    // The longer collection sets the range: 3000 cards and 10 resolutions give 3000, and the
    // checks of i below keep the shorter one in bounds.
    const qsizetype count = std::max(cardsDiffer ? 0 : cards.size(), entries.size());
    inChunks(count, cardsPerChunk, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            // Relaxed order is enough: a flag goes from false to true and guards no other data, so
            // a late read costs just extra comparisons.
            const bool cardsLeft = !cardsDiffer.load(std::memory_order_relaxed);
            const bool resolutionsLeft = !resolutionsDiffer.load(std::memory_order_relaxed);
            if (!cardsLeft && !resolutionsLeft)
                return;
            if (cardsLeft && i < cards.size() && cards.at(i) != shownCards.at(i))
                cardsDiffer.store(true, std::memory_order_relaxed);
            if (resolutionsLeft && i < entries.size()) {
                const Entry& entry = entries.at(i);
                const auto shown = shownResolutions.constFind(entry.key());
                if (shown == shownResolutions.constEnd() || *shown != entry.value())
                    resolutionsDiffer.store(true, std::memory_order_relaxed);
            }
        }
    });
    return ShownComparison {!cardsDiffer.load(), !resolutionsDiffer.load()};
}

} // namespace plenko
