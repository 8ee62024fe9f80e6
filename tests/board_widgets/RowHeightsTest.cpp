/*
 * Checks the bookkeeping of row heights, in which each row has a height and a flag telling a
 * measured height from a guess, and positions are sums of the heights above. Both tests start from
 * fiveRows(), so their numbers trace back to the same five heights.
 */
#include "board/widgets/RowHeights.h"

#include <gtest/gtest.h>

#include <vector>

namespace plenko {
namespace {

// Rows 10, 20, 30, 40 and 50 high, measured.
RowHeights fiveRows()
{
    RowHeights rows;
    rows.insert(0, 5);
    for (int row = 0; row < 5; ++row)
        rows.set(row, 10 * (row + 1), true);
    return rows;
}

std::vector<int> heightsOf(const RowHeights& rows)
{
    std::vector<int> heights;
    for (int row = 0; row < rows.count(); ++row)
        heights.push_back(rows.height(row));
    return heights;
}

TEST(RowHeights, RowsBeginWhereTheRowsAboveThemEnd)
{
    RowHeights rows = fiveRows();
    EXPECT_EQ(rows.top(0), 0);
    // 10 + 20 + 30 = 60.
    EXPECT_EQ(rows.top(3), 60);
    EXPECT_EQ(rows.total(), 150);
    EXPECT_EQ(rows.rowAt(0), 0);
    EXPECT_EQ(rows.rowAt(9), 0);
    // A row's bottom edge belongs to the next row: row 0 covers 0 to 9, and 150, the total, is
    // already outside.
    EXPECT_EQ(rows.rowAt(10), 1);
    EXPECT_EQ(rows.rowAt(149), 4);
    EXPECT_EQ(rows.rowAt(150), -1);
    EXPECT_EQ(rows.rowAt(-1), -1);

    // A change is summed in when next asked.
    rows.set(1, 25, true);
    // 10 + 25 = 35, so 34 is the last position in row 1.
    EXPECT_EQ(rows.top(2), 35);
    EXPECT_EQ(rows.rowAt(34), 1);
    // The second argument is a count: rows 0 and 1 go.
    rows.remove(0, 2);
    EXPECT_EQ(heightsOf(rows), (std::vector<int> {30, 40, 50}));
    EXPECT_EQ(rows.top(1), 30);
    rows.insert(1, 2);
    EXPECT_EQ(heightsOf(rows), (std::vector<int> {30, 0, 0, 40, 50}));
    EXPECT_FALSE(rows.isMeasured(1)) << "a new row is a guess until set";
    EXPECT_TRUE(rows.isMeasured(3));
    rows.forgetMeasures();
    EXPECT_FALSE(rows.isMeasured(3));
    EXPECT_EQ(rows.height(3), 40) << "its height stays until set";
}

// As a model's rowsMoved tells it: the rows first to last go before the row `before` of the old order.
TEST(RowHeights, MovedRowsTakeTheirHeightsAlong)
{
    const struct {
        int first;
        int last;
        int before;
        std::vector<int> heights;
    } moves[] = {
        {0, 0, 5, {20, 30, 40, 50, 10}},
        {4, 4, 0, {50, 10, 20, 30, 40}},
        {0, 1, 3, {30, 10, 20, 40, 50}},
        {3, 4, 1, {10, 40, 50, 20, 30}},
        {2, 2, 2, {10, 20, 30, 40, 50}},
        {2, 2, 3, {10, 20, 30, 40, 50}},
    };
    for (const auto& move : moves) {
        RowHeights rows = fiveRows();
        // Turns the first moved row into a guess of the same height, so its flag can be followed.
        rows.set(move.first, rows.height(move.first), false);
        rows.move(move.first, move.last, move.before);
        EXPECT_EQ(heightsOf(rows), move.heights) << move.first << ".." << move.last << " before " << move.before;
        EXPECT_EQ(rows.total(), 150);
        // Moving down, the rows taken out shift the target up: rows 0 to 1 before 3 land at 3 - 2
        // = 1. Moving up, they land at `before` itself.
        const int landed = move.before > move.last ? move.before - (move.last - move.first + 1) : move.before;
        EXPECT_FALSE(rows.isMeasured(landed)) << "the guess goes along";
    }
}

} // namespace
} // namespace plenko
