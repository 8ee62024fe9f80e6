#include "board/ShownComparison.h"

#include "storage/InChunks.h"

#include <algorithm>
#include <atomic>

namespace plenko {

namespace {

// A read that gave back the shown list itself compares equal at once.
bool isSame(const QList<Card>& cards, const QList<Card>& shownCards)
{
    return cards.constData() == shownCards.constData() && cards.size() == shownCards.size();
}

} // namespace

ShownComparison ShownComparison::of(const QList<Card>& cards, const QHash<QString, CardResolution>& resolutions,
    const QList<Card>& shownCards, const QHash<QString, CardResolution>& shownResolutions)
{
    // As the containers' own equality: the same count, then the cards place by place, and each resolution
    // against the shown one under its key.
    using Entry = QHash<QString, CardResolution>::const_iterator;
    const bool sameCards = isSame(cards, shownCards);
    std::atomic<bool> cardsDiffer = cards.size() != shownCards.size();
    std::atomic<bool> resolutionsDiffer = resolutions.size() != shownResolutions.size();
    QList<Entry> entries;
    if (!resolutionsDiffer) {
        entries.reserve(resolutions.size());
        for (auto entry = resolutions.cbegin(); entry != resolutions.cend(); ++entry)
            entries.append(entry);
    }
    const qsizetype count = std::max(cardsDiffer || sameCards ? 0 : cards.size(), entries.size());
    inChunks(count, cardsPerChunk, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            const bool cardsLeft = !sameCards && !cardsDiffer.load(std::memory_order_relaxed);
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

ShownComparison::Walk::Walk(const QList<Card>& cards, const QList<Card>& shownCards)
    : cards(cards)
    , shownCards(shownCards)
    , sameCards(isSame(cards, shownCards))
    , cardsDiffer(cards.size() != shownCards.size())
{
}

void ShownComparison::Walk::visit(qsizetype index, bool resolutionAsShown)
{
    if (!sameCards && !cardsDiffer.load(std::memory_order_relaxed) && cards.at(index) != shownCards.at(index))
        cardsDiffer.store(true, std::memory_order_relaxed);
    if (!resolutionAsShown && !resolutionsDiffer.load(std::memory_order_relaxed))
        resolutionsDiffer.store(true, std::memory_order_relaxed);
}

ShownComparison ShownComparison::Walk::result(
    const QHash<QString, CardResolution>& resolutions, const QHash<QString, CardResolution>& shown) const
{
    ShownComparison answer {!cardsDiffer.load(), false};
    // One entry per card, each equal to the shown one under its key, and no other shown one: the maps are
    // equal. Cards sharing an identifier leave fewer entries than cards, and only the map itself can tell.
    if (resolutions.size() != cards.size())
        answer.resolutionsEqual = of({}, resolutions, {}, shown).resolutionsEqual;
    else
        answer.resolutionsEqual = !resolutionsDiffer.load() && resolutions.size() == shown.size();
    return answer;
}

} // namespace plenko
