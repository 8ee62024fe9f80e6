#pragma once

#include <QList>

namespace plenko {

// The heights of a list's rows and where each one begins, kept through insertions, removals and moves.
// A height is either measured or estimated: a long list measures only the rows that come into view and
// guesses the rest. Where the rows begin is summed again only after a change, when it is next asked.
class RowHeights {
public:
    int count() const { return static_cast<int>(heights.size()); }
    int height(int row) const { return heights.at(row); }
    bool isMeasured(int row) const { return measured.at(row); }
    // The top of the row; top(count()) is the height of every row together.
    int top(int row) const;
    int total() const { return top(count()); }
    // The row that holds y, with y between 0 and total(); -1 outside.
    int rowAt(int y) const;

    void set(int row, int height, bool isMeasured);
    // New rows come in estimated and 0 high, until set.
    void insert(int first, int count);
    void remove(int first, int count);
    // The rows from first to last go before the row `before`, as a model's rowsMoved tells it.
    void move(int first, int last, int before);
    void reset(int count);
    // Every height turns into an estimate, as when the width changed; the values stay until set.
    void forgetMeasures();

private:
    QList<int> heights;
    QList<bool> measured;
    mutable QList<int> tops;
    mutable bool summed = true;
};

} // namespace plenko
