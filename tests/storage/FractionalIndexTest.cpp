/*
 * Checks the arithmetic that gives an item a sort order at an index in a list: halfway between its
 * two neighbours, one below the first or one above the last. An index outside the list counts as
 * the nearest end. Where the neighbours are not finite and ascending, or no double fits, a Failure
 * carries the kind, both values and a message. The remaining tests cover how that message writes
 * numbers and the fresh numbering of a whole list.
 */
#include "storage/FractionalIndex.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace plenko;
using Kind = FractionalIndex::Failure::Kind;

namespace {

// The very next double after 1.0, so no value lies between the two.
const double nextAfterOne = std::nextafter(1.0, 2.0);
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

TEST(FractionalIndex, PlacesBetweenBeforeOrAfterTheNeighbours)
{
    struct Case {
        QList<double> orders;
        qint64 index;
        double expected;
    };
    // With orders 1 and 2, index 1 gives 1.5, index 40 counts as the end and gives 2 + 1 = 3, and
    // index -1 counts as the front and gives 1 - 1 = 0. An empty list gives 0 for any index here.
    // Adding 1 to 5e-324 rounds to exactly 1.
    const std::vector<Case> cases = {
        {{}, 0, 0.0},
        {{}, 5, 0.0},
        {{}, -3, 0.0},
        {{1.0, 2.0}, 0, 0.0},
        {{1.0, 2.0}, 1, 1.5},
        {{1.0, 2.0}, 2, 3.0},
        {{1.0, 2.0}, 40, 3.0},
        {{1.0, 2.0}, -1, 0.0},
        {{3.0, 4.0}, 0, 2.0},
        {{-1e300, 1e300}, 1, 0.0}, // the difference halved, not the sum: no overflow
        {{0.0, 5e-324}, 2, 1.0},
        // Only the neighbours are examined: the front and the end of finite orders never fail.
        {{3.0, 1.0, 2.0}, 0, 2.0},
        {{3.0, 1.0, 2.0}, 3, 3.0},
        {{3.0, 1.0, 2.0}, 9, 3.0},
        {{nan, 1.0}, 2, 2.0},
    };
    for (const Case& c : cases) {
        // Exact comparison is meant: the expected values are what double arithmetic yields, with
        // no tolerance.
        EXPECT_EQ(FractionalIndex::sortOrder(c.index, c.orders), c.expected)
            << "index " << c.index << " of " << c.orders.size();
    }
}

TEST(FractionalIndex, FailsWhereNoValueFitsOrTheNeighboursAreOutOfOrder)
{
    struct Case {
        QList<double> orders;
        qint64 index;
        Kind kind;
        // At the front or the end there is just one neighbour, and both fields hold it.
        double before;
        double after;
        QString description;
    };
    // Equal neighbours count as out of order, not as exhausted. Exhausted means ascending
    // neighbours whose midpoint would round back onto one of them, as with 0 and 5e-324, the
    // smallest positive double. It also covers an end where the step is lost: 1e300 + 1 is still
    // 1e300.
    const std::vector<Case> cases = {
        {{1.0, 1.0}, 1, Kind::neighboursOutOfOrder, 1.0, 1.0,
            QStringLiteral("sort orders are not ascending: 1.0 then 1.0")},
        {{2.0, 1.0}, 1, Kind::neighboursOutOfOrder, 2.0, 1.0,
            QStringLiteral("sort orders are not ascending: 2.0 then 1.0")},
        {{0.0, 2.5, -0.75, 7.0}, 2, Kind::neighboursOutOfOrder, 2.5, -0.75,
            QStringLiteral("sort orders are not ascending: 2.5 then -0.75")},
        {{1.0, nextAfterOne}, 1, Kind::exhausted, 1.0, nextAfterOne,
            QStringLiteral("no value fits between 1.0 and 1.0000000000000002; the column needs renumbering")},
        {{0.0, 5e-324}, 1, Kind::exhausted, 0.0, 5e-324,
            QStringLiteral("no value fits between 0.0 and 5e-324; the column needs renumbering")},
        {{-1e300, 1e300, 3.0}, 2, Kind::neighboursOutOfOrder, 1e300, 3.0,
            QStringLiteral("sort orders are not ascending: 1e+300 then 3.0")},
        // A neighbour that is not finite is out of order, at the front and the end too, so that no infinite
        // order is ever computed; an end too large to step past leaves no room.
        {{1.0, inf}, 1, Kind::neighboursOutOfOrder, 1.0, inf,
            QStringLiteral("sort orders are not ascending: 1.0 then inf")},
        {{1.0, inf}, 2, Kind::neighboursOutOfOrder, inf, inf,
            QStringLiteral("sort orders are not ascending: inf then inf")},
        {{-inf, 1.0}, 0, Kind::neighboursOutOfOrder, -inf, -inf,
            QStringLiteral("sort orders are not ascending: -inf then -inf")},
        {{1e300}, 1, Kind::exhausted, 1e300, 1e300,
            QStringLiteral("no value fits between 1e+300 and 1e+300; the column needs renumbering")},
    };
    for (const Case& c : cases) {
        try {
            FractionalIndex::sortOrder(c.index, c.orders);
            // Unlike FAIL, this does not leave the test, so the remaining rows still run.
            ADD_FAILURE() << "no failure for " << c.description.toStdString();
        } catch (const FractionalIndex::Failure& failure) {
            EXPECT_EQ(failure.kind, c.kind);
            EXPECT_EQ(failure.before, c.before);
            EXPECT_EQ(failure.after, c.after);
            EXPECT_EQ(failure.description(), c.description);
        }
    }

    // A neighbour that is not a number is out of order, whichever side it is on.
    for (const QList<double>& orders : {QList<double> {nan, 1.0}, QList<double> {1.0, nan}}) {
        try {
            FractionalIndex::sortOrder(1, orders);
            ADD_FAILURE() << "no failure with a NaN neighbour";
        } catch (const FractionalIndex::Failure& failure) {
            // Only the kind is checked, because NaN is unequal even to itself and comparing the
            // stored values would fail. For the same reason a plain test for before >= after would
            // be false for these pairs and let them through.
            EXPECT_EQ(failure.kind, Kind::neighboursOutOfOrder);
        }
    }
}

TEST(FractionalIndex, WritesNumbersInTheirShortestRoundTripForm)
{
    struct Case {
        double value;
        QString text;
    };
    // Whole numbers keep a ".0", and negative zero keeps its sign. The rows on either side of each
    // limit fix where the exponent form begins: 0.0001 and 1e15 are written out, 0.00001 and 1e16
    // are not. The exponent has at least two digits, as in 1e-05.
    const std::vector<Case> cases = {
        {1.0, QStringLiteral("1.0")},
        {1.5, QStringLiteral("1.5")},
        {0.0, QStringLiteral("0.0")},
        {-0.0, QStringLiteral("-0.0")},
        {-3.0, QStringLiteral("-3.0")},
        {0.1, QStringLiteral("0.1")},
        {1.0 / 3.0, QStringLiteral("0.3333333333333333")},
        {123456.0, QStringLiteral("123456.0")},
        {100000.0, QStringLiteral("100000.0")},
        {1e15, QStringLiteral("1000000000000000.0")},
        {0.0001, QStringLiteral("0.0001")},
        {0.00001, QStringLiteral("1e-05")},
        {1e16, QStringLiteral("1e+16")},
        {nextAfterOne, QStringLiteral("1.0000000000000002")},
        {1e300, QStringLiteral("1e+300")},
        {5e-324, QStringLiteral("5e-324")},
        {std::numeric_limits<double>::infinity(), QStringLiteral("inf")},
        {nan, QStringLiteral("nan")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FractionalIndex::Failure::format(c.value), c.text);
    // Whatever the form, it reads back as the same value.
    for (double value : {0.1, 2.0 / 3.0, 1e-7, 12345.678, nextAfterOne, 5e-324})
        EXPECT_EQ(FractionalIndex::Failure::format(value).toDouble(), value);
}

TEST(FractionalIndex, RenumbersFromZeroInStepsOfOne)
{
    // A count of zero or less gives an empty list.
    EXPECT_EQ(FractionalIndex::renumbered(0), QList<double> {});
    EXPECT_EQ(FractionalIndex::renumbered(-4), QList<double> {});
    EXPECT_EQ(FractionalIndex::renumbered(1), QList<double> {0.0});
    // Steps of one leave room for later insertions: index 1 in this list would get 0.5.
    EXPECT_EQ(FractionalIndex::renumbered(3), (QList<double> {0.0, 1.0, 2.0}));
}

} // namespace
