/*
 * Holds ShownComparison to the answers of the containers' own operator==. A test builds the same
 * board twice, applies one Change to the copy that plays the loaded board, and compares it with
 * the untouched one. The comparison is reached in two ways: of() takes the whole containers at
 * once, while a Walk is told about one card at a time and then asked for its result. Both run on a
 * board of two cards and on one longer than three chunks.
 */
#include "board/ShownComparison.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace plenko;

namespace {

// The resolutions are keyed by card identifier; some of the changes below break that pairing on
// purpose.
struct Board {
    QList<Card> cards;
    QHash<QString, CardResolution> resolutions;
};

// Everything is derived from the index, so two calls with the same count give equal boards and a
// difference can come only from the Change.
Board boardOf(qsizetype count)
{
    Board board;
    for (qsizetype i = 0; i < count; ++i) {
        Card card;
        card.id = QStringLiteral("CARD-%1").arg(i);
        card.displayName = QStringLiteral("Folder %1").arg(i);
        card.displayPath = QStringLiteral("/work/") + card.displayName;
        card.sortOrder = double(i);
        board.cards.append(card);
        board.resolutions.insert(card.id,
            CardResolution {card.id, QUrl::fromLocalFile(card.displayPath), CardResolution::Availability::available,
                card.displayName, card.displayPath, std::nullopt, std::nullopt, card.bookmark});
    }
    return board;
}

// A change made to a loaded board before it is compared with the one shown.
struct Change {
    // Names the case in a failure's text.
    const char* what;
    std::function<void(Board&)> change;
};

// Whatever the size, and whichever chunk holds the difference, the answer is the containers' own equality.
TEST(ShownComparisonTest, AnswersAsTheContainersOwnEquality)
{
    const std::vector<Change> cases = {
        {"nothing", [](Board&) {}},
        {"the last card's sort order", [](Board& b) { b.cards.last().sortOrder += 0.5; }},
        {"the first card's title", [](Board& b) { b.cards.first().title = QStringLiteral("Title"); }},
        {"two cards swapped", [](Board& b) { b.cards.swapItemsAt(0, b.cards.size() - 1); }},
        {"a card fewer",
            [](Board& b) {
                b.resolutions.remove(b.cards.last().id);
                b.cards.removeLast();
            }},
        {"the last resolution's availability",
            [](Board& b) { b.resolutions[b.cards.last().id].availability = CardResolution::Availability::missing; }},
        {"a resolution under another key",
            [](Board& b) {
                // take() removes the entry and insert() puts it back under another key: the hash
                // keeps its size and the cards are untouched, so only the resolutions differ.
                const CardResolution moved = b.resolutions.take(b.cards.last().id);
                b.resolutions.insert(QStringLiteral("OTHER"), moved);
            }},
    };
    // Two cards are the fewest that can be swapped. The larger count leaves five cards beyond
    // three full chunks, so a change to the last card falls in an incomplete one.
    for (const qsizetype count : {qsizetype(2), 3 * ShownComparison::cardsPerChunk + 5}) {
        const Board shown = boardOf(count);
        for (const Change& c : cases) {
            Board loaded = boardOf(count);
            c.change(loaded);
            const ShownComparison answer
                = ShownComparison::of(loaded.cards, loaded.resolutions, shown.cards, shown.resolutions);
            EXPECT_EQ(answer.cardsEqual, loaded.cards == shown.cards) << c.what << ", " << count << " cards";
            EXPECT_EQ(answer.resolutionsEqual, loaded.resolutions == shown.resolutions)
                << c.what << ", " << count << " cards";
        }
    }
    EXPECT_EQ(ShownComparison::of({}, {}, {}, {}), (ShownComparison {true, true}));
}

// Worked out card by card, as the pool resolves them in any order, the answer is the containers' own equality
// too; also for a read that gave back the shown list itself, and for cards that share an identifier.
TEST(ShownComparisonTest, CardByCardAnswersAsTheContainersOwnEquality)
{
    const std::vector<Change> cases = {
        {"nothing", [](Board&) {}},
        {"the last card's title", [](Board& b) { b.cards.last().title = QStringLiteral("Title"); }},
        {"the first resolution's name", [](Board& b) { b.resolutions[b.cards.first().id].displayName.append(u'x'); }},
        {"a card fewer",
            [](Board& b) {
                b.resolutions.remove(b.cards.last().id);
                b.cards.removeLast();
            }},
        {"a resolution under another key",
            [](Board& b) { b.resolutions.insert(QStringLiteral("OTHER"), b.resolutions.take(b.cards.last().id)); }},
        {"two cards sharing an identifier",
            [](Board& b) {
                // With two cards, both now ask for the first one's resolution and both find it
                // equal, yet the loaded hash has one entry and the shown one has two. The visits
                // alone cannot tell.
                b.resolutions.remove(b.cards.last().id);
                b.cards.last().id = b.cards.first().id;
            }},
    };
    for (const qsizetype count : {qsizetype(2), 3 * ShownComparison::cardsPerChunk + 5}) {
        const Board shown = boardOf(count);
        for (const Change& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(count) + " cards");
            Board loaded = boardOf(count);
            c.change(loaded);
            ShownComparison::Walk walk(loaded.cards, shown.cards);
            // Backwards, since the answer must not depend on the order of the visits.
            for (qsizetype i = loaded.cards.size() - 1; i >= 0; --i) {
                const QString& id = loaded.cards[i].id;
                // contains() comes first because value() returns a default resolution for a
                // missing key, and two missing entries would otherwise pass as equal.
                walk.visit(
                    i, shown.resolutions.contains(id) && shown.resolutions.value(id) == loaded.resolutions.value(id));
            }
            // The visits follow the loaded cards, so the result takes the whole hashes as well.
            // With one card fewer, the cards that are left all match and the answer still has to
            // be unequal.
            const ShownComparison answer = walk.result(loaded.resolutions, shown.resolutions);
            EXPECT_EQ(answer.cardsEqual, loaded.cards == shown.cards);
            EXPECT_EQ(answer.resolutionsEqual, loaded.resolutions == shown.resolutions);
        }
        // No card is visited here: when both sides are the same list, the cards count as equal
        // without it.
        ShownComparison::Walk same(shown.cards, shown.cards);
        EXPECT_TRUE(same.result(shown.resolutions, shown.resolutions).cardsEqual);
    }
}

} // namespace
