/*
 * Checks how items of given sizes wrap into rows, first as plain arithmetic and then through a
 * real layout on widgets. The pure functions group sizes into rows, add up the total size and give
 * each item its rectangle; the layout test expects the same rules with margins added and hidden
 * widgets left out. The expected numbers follow from the item sizes and one shared spacing.
 */
#include "widgets/FlowGeometry.h"
#include "widgets/FlowLayout.h"

#include "support/FacePrinters.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

namespace plenko {
namespace {

// Used both between neighbours in a row and between rows.
constexpr double spacing = 5;
// As a row width this never forces a break, so all items land in one row.
constexpr double unbounded = std::numeric_limits<double>::infinity();

TEST(FlowGeometry, WithoutItemsThereIsNothingToPlace)
{
    EXPECT_TRUE(flowRows({}, 100, spacing).isEmpty());
    // Without items the proposed width is still kept; only without a proposal does the width fall
    // to 0.
    EXPECT_EQ(flowSize({}, 100.0, spacing), QSizeF(100, 0));
    EXPECT_EQ(flowSize({}, std::nullopt, spacing), QSizeF(0, 0));
    EXPECT_TRUE(flowPlacement({}, QRectF(0, 0, 100, 50), spacing).isEmpty());
}

TEST(FlowGeometry, RowsBreakGreedilyAtTheWidth)
{
    // One row needs 30 + 5 + 40 + 5 + 20 = 100. At 99.5 the third chip no longer fits, and the
    // first row ends at 30 + 5 + 40 = 75. A row is as high as its highest chip.
    const QList<QSizeF> chips {{30, 16}, {40, 18}, {20, 16}};
    struct Row {
        double maxWidth;
        QList<FlowRow> rows;
    };
    const Row rows[] = {
        {unbounded, {{{0, 1, 2}, 100, 18}}},
        {100, {{{0, 1, 2}, 100, 18}}}, // a sum equal to the width still fits
        {99.5, {{{0, 1}, 75, 18}, {{2}, 20, 16}}},
        {35, {{{0}, 30, 16}, {{1}, 40, 18}, {{2}, 20, 16}}}, // the first item of a row is always taken
        {0, {{{0}, 30, 16}, {{1}, 40, 18}, {{2}, 20, 16}}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(flowRows(chips, row.maxWidth, spacing), row.rows) << row.maxWidth;
}

TEST(FlowGeometry, SizeIsTheProposedWidthAndTheRowsWithSpacingBetween)
{
    const QList<QSizeF> chips {{30, 16}, {40, 18}, {20, 16}};
    EXPECT_EQ(flowSize(chips, std::nullopt, spacing), QSizeF(100, 18));
    EXPECT_EQ(flowSize(chips, 500.0, spacing), QSizeF(500, 18)); // wider than any row
    // At 80 the rows are 75 and 20 wide; the size reports the proposed 80 and not the widest row.
    EXPECT_EQ(flowSize(chips, 80.0, spacing), QSizeF(80, 18 + 5 + 16));
    EXPECT_EQ(flowSize(chips, 0.0, spacing), QSizeF(0, 16 + 5 + 18 + 5 + 16));
}

TEST(FlowGeometry, AnOversizedChipStandsAloneAtItsFullWidth)
{
    const QList<QSizeF> chips {{150, 16}, {30, 16}, {30, 16}};
    const QList<QRectF> placed = flowPlacement(chips, QRectF(0, 0, 100, 60), spacing);
    // The wide chip is neither shrunk nor clipped. The next row starts at 16 + 5 = 21, and its
    // second chip at 30 + 5 = 35.
    EXPECT_EQ(placed, (QList<QRectF> {{0, 0, 150, 16}, {0, 21, 30, 16}, {35, 21, 30, 16}}));
    EXPECT_EQ(flowSize(chips, 100.0, spacing), QSizeF(100, 37));
}

TEST(FlowGeometry, ItemsOfARowAreTopAlignedFromTheBoundsOrigin)
{
    const QList<QSizeF> chips {{30, 10}, {30, 20}, {30, 14}};
    const QList<QRectF> placed = flowPlacement(chips, QRectF(12, 40, 80, 60), spacing);
    // A third chip would need 100 of the 80 available. The second row starts below the highest
    // chip of the first, at 40 + 20 + 5 = 65, and goes back to the left edge at 12.
    EXPECT_EQ(placed, (QList<QRectF> {{12, 40, 30, 10}, {47, 40, 30, 20}, {12, 65, 30, 14}}));
    EXPECT_EQ(flowSize(chips, 80.0, spacing), QSizeF(80, 20 + 5 + 14));
}

TEST(FlowGeometry, RowsOfHeightZeroAddNoSpacingToTheHeightButStillMoveTheNextRowDown)
{
    const QList<QSizeF> chips {{50, 0}, {50, 0}, {50, 10}};
    // Two chips need 105, so each has its own row. The height counts only the row of 10, while the
    // placement steps down by 5 after each empty row, to 0, 5 and 10.
    EXPECT_EQ(flowSize(chips, 60.0, spacing), QSizeF(60, 10));
    EXPECT_EQ(flowPlacement(chips, QRectF(0, 0, 60, 10), spacing),
        (QList<QRectF> {{0, 0, 50, 0}, {0, 5, 50, 0}, {0, 10, 50, 10}}));
}

// A widget of a fixed ideal size, as a chip is.
class Chip : public QWidget {
public:
    Chip(QSize hint, QWidget* parent)
        : QWidget(parent)
        , hint(hint)
    {
    }
    QSize sizeHint() const override { return hint; }

private:
    QSize hint;
};

TEST(FlowLayout, PlacesWidgetsInWrappingRowsInsideItsMargins)
{
    QWidget row;
    auto* layout = new FlowLayout(5, &row);
    // Four different margins, so that a mix-up of sides changes the results below.
    layout->setContentsMargins(2, 3, 4, 5);
    auto* first = new Chip({30, 16}, &row);
    auto* second = new Chip({40, 18}, &row);
    auto* third = new Chip({20, 16}, &row);
    for (QWidget* chip : {first, second, third})
        layout->addWidget(chip);

    EXPECT_TRUE(row.hasHeightForWidth());
    EXPECT_EQ(layout->sizeHint(), QSize(2 + 100 + 4, 3 + 18 + 5));
    // 86 less the side margins leaves 80, which breaks before the third chip: 39 for the rows and
    // 8 for the margins make 47.
    EXPECT_EQ(layout->heightForWidth(2 + 80 + 4), 3 + 18 + 5 + 16 + 5);
    EXPECT_EQ(layout->minimumSize(), QSize(6, 8)); // a narrow parent is never widened

    layout->setGeometry(QRect(0, 0, 86, 47));
    EXPECT_EQ(first->geometry(), QRect(2, 3, 30, 16));
    EXPECT_EQ(second->geometry(), QRect(37, 3, 40, 18));
    EXPECT_EQ(third->geometry(), QRect(2, 26, 20, 16));

    // A hidden widget gives up its place.
    second->hide();
    // The rectangle is the same as before, so the layout has to place its widgets again even then.
    // Now 30 + 5 + 20 = 55 fits in one row and the third chip takes the second one's place at 37.
    layout->setGeometry(QRect(0, 0, 86, 47));
    EXPECT_EQ(third->geometry(), QRect(37, 3, 20, 16));
    EXPECT_EQ(layout->heightForWidth(86), 3 + 16 + 5);
}

} // namespace
} // namespace plenko
