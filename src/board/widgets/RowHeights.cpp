/*
 * Keeps one height and one measured flag per row, in two lists that every change must keep equally
 * long. Changes to the heights only mark the running sums stale; top rebuilds them on demand, and
 * rowAt searches them.
 */
#include "board/widgets/RowHeights.h"

#include <algorithm>

namespace plenko {

// Heights 20, 30, 10 give tops 0, 20, 50, 60; the extra last entry is the total.
int RowHeights::top(int row) const
{
    if (!summed) {
        tops.resize(heights.size() + 1);
        int y = 0;
        for (qsizetype i = 0; i < heights.size(); ++i) {
            tops[i] = y;
            y += heights.at(i);
        }
        tops.back() = y;
        summed = true;
    }
    return tops.isEmpty() ? 0 : tops.at(row);
}

int RowHeights::rowAt(int y) const
{
    if (y < 0 || y >= total())
        return -1;
    // The last row that begins at or above y.
    const auto after = std::upper_bound(tops.cbegin(), tops.cend() - 1, y);
    // total() has already refreshed tops. With tops 0, 20, 50, 60, y = 20 finds the entry 50 at
    // index 2, hence row 1.
    return static_cast<int>(after - tops.cbegin()) - 1;
}

void RowHeights::set(int row, int height, bool isMeasured)
{
    // Set before the early return: a measurement that confirms the estimate still counts, and the
    // sums stay valid.
    measured[row] = isMeasured;
    if (heights.at(row) == height)
        return;
    heights[row] = height;
    summed = false;
}

void RowHeights::insert(int first, int count)
{
    heights.insert(first, count, 0);
    measured.insert(first, count, false);
    summed = false;
}

void RowHeights::remove(int first, int count)
{
    heights.remove(first, count);
    measured.remove(first, count);
    summed = false;
}

void RowHeights::move(int first, int last, int before)
{
    if (before >= first && before <= last + 1)
        return;
    // before counts positions as they were before the move: moving rows 0 to 1 before 4 turns A B
    // C D into C D A B.
    const auto rotate = [&](auto& list) {
        if (before < first)
            std::rotate(list.begin() + before, list.begin() + first, list.begin() + last + 1);
        else
            std::rotate(list.begin() + first, list.begin() + last + 1, list.begin() + before);
    };
    rotate(heights);
    rotate(measured);
    summed = false;
}

void RowHeights::reset(int count)
{
    heights.fill(0, count);
    measured.fill(false, count);
    summed = false;
}

void RowHeights::forgetMeasures()
{
    measured.fill(false);
}

} // namespace plenko
