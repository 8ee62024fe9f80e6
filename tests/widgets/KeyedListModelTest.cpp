/*
 * Checks that a list model given a whole new list works out the difference by key and tells its
 * views as little as needed. A small model over keyed items is filled with apply, observers are
 * attached, and a second apply is compared with the expected signals and row positions. Persistent
 * indexes stand in for selections and open editors, which must stay with their key. Later tests
 * repeat this with fixed rows at the ends and an extra place after each keyed row, where a model
 * row is no longer the position in the list.
 */
#include "widgets/KeyedListModel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

// "b" is the row keyed b with an empty value, "b'" the same row with another value.
struct Item {
    QString key;
    QString value;

    // Compares the value as well as the key, so a row that kept a stale value makes the lists
    // differ.
    bool operator==(const Item&) const = default;
};

// Turns the short names into items: "a'" gives key a with the value "changed", and "a" gives key a
// with an empty value.
QList<Item> items(const QStringList& names)
{
    QList<Item> made;
    for (const QString& name : names)
        made.append(Item {name.chopped(name.endsWith(u'\'') ? 1 : 0), name.endsWith(u'\'') ? u"changed"_s : QString()});
    return made;
}

class Model final : public KeyedListModel<Item> {
public:
    explicit Model(KeyedRowLayout layout = {})
        : KeyedListModel(&Model::keyFor, nullptr, layout)
    {
    }

    using KeyedListModel::apply;

    // Gives the key of a keyed row and nothing for a fixed row or a place between. It understands
    // just the two layouts used here: one row per item, and one fixed row at each end with two
    // rows per item.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const int offset = index.row() - 1;
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        if (rowCount() == static_cast<int>(rows().size()))
            return row(index.row()).key;
        // With a, b and c, row 5 has offset 4 and shows item 2, c. Row 6 has an odd offset and is
        // a place; row 7 has offset 6, item 3, which is past the end and so the last fixed row.
        return offset >= 0 && offset % 2 == 0 && offset / 2 < rows().size() ? row(offset / 2).key : QVariant();
    }

    // The row count at each turn, and where to.
    std::vector<std::pair<int, bool>> turns;

private:
    static QString keyFor(const Item& item) { return item.key; }
    // Keeps the row count at the moment of the call, which shows whether the hook ran before or
    // after the rows changed.
    void emptinessTurning(bool toEmpty) override { turns.emplace_back(rowCount(), toEmpty); }
};

// Counts signals and not rows: three rows inserted together are one. Fields left out of an
// expected value stay 0, so an unexpected signal of another kind fails the comparison.
struct Signals {
    int inserted = 0;
    int removed = 0;
    int moved = 0;
    int changed = 0;
    int layouts = 0;
    int resets = 0;

    bool operator==(const Signals&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type.
void PrintTo(const Signals& s, std::ostream* out)
{
    *out << "inserted " << s.inserted << ", removed " << s.removed << ", moved " << s.moved << ", changed " << s.changed
         << ", layouts " << s.layouts << ", resets " << s.resets;
}

struct Case {
    const char* what;
    QStringList before;
    QStringList after;
    Signals told;
};

void PrintTo(const Case& change, std::ostream* out)
{
    *out << change.what;
}

// Gives distinct keys from a onwards, in order or reversed; with more than 26 they would run past
// z.
QStringList letters(int count, bool reversed = false)
{
    QStringList made;
    for (int i = 0; i < count; ++i)
        made.append(QString(QChar(u'a' + (reversed ? count - 1 - i : i))));
    return made;
}

class KeyedListModelTest : public testing::TestWithParam<Case> { };

TEST_P(KeyedListModelTest, AppliesTheNewListAsTheFewestChangesAndEachRowStaysWithItsKey)
{
    const Case& change = GetParam();
    Model model;
    // Attached before the first apply, so it also watches the filling; an inconsistent signal or
    // index ends the run at once.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.apply(items(change.before));
    std::vector<std::pair<QString, QPersistentModelIndex>> held; // as a selection or an open editor holds them
    for (int row = 0; row < model.rowCount(); ++row)
        held.emplace_back(model.row(row).key, QPersistentModelIndex(model.index(row)));

    Signals told;
    // Connected only after the first apply, so that filling the model is not counted.
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++told.inserted; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++told.removed; });
    QObject::connect(&model, &QAbstractItemModel::rowsMoved, [&] { ++told.moved; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++told.changed; });
    QObject::connect(&model, &QAbstractItemModel::layoutChanged, [&] { ++told.layouts; });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++told.resets; });
    model.apply(items(change.after));

    EXPECT_EQ(model.rows(), items(change.after));
    EXPECT_EQ(told, change.told);
    for (const auto& [key, index] : held) {
        if (change.told.resets > 0)
            break; // a reset lets go of every row
        const std::optional<int> now = model.rowOf(key);
        // Both sides are empty for a removed key; otherwise the index must stand on the key's new
        // row. The rows can be compared directly because this layout has nothing between or around
        // the items.
        EXPECT_EQ(index.isValid() ? std::optional<int>(index.row()) : std::nullopt, now) << qPrintable(key);
    }
}

// A run of neighbours counts once: removing b, c and e from a to e is two removals. Reversing five
// rows takes four moves, as one row can stay. In "all at once" c goes, x comes, b changes, and
// turning a, b, d into d, b, a takes two moves. Reversing twenty rows would take nineteen moves
// and is told as one layout change instead.
INSTANTIATE_TEST_SUITE_P(Lists, KeyedListModelTest,
    testing::Values(Case {"empty to full", {}, {u"a"_s, u"b"_s, u"c"_s}, {.inserted = 1}},
        Case {"full to empty", {u"a"_s, u"b"_s, u"c"_s}, {}, {.removed = 1}},
        Case {"same list", {u"a"_s, u"b"_s}, {u"a"_s, u"b"_s}, {}},
        Case {"two runs removed", {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}, {u"a"_s, u"d"_s}, {.removed = 2}},
        Case {"a run inserted", {u"a"_s, u"b"_s}, {u"a"_s, u"x"_s, u"y"_s, u"b"_s}, {.inserted = 1}},
        Case {"first to last is one move", {u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {u"b"_s, u"c"_s, u"d"_s, u"a"_s},
            {.moved = 1}},
        Case {"last to first is one move", {u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {u"d"_s, u"a"_s, u"b"_s, u"c"_s},
            {.moved = 1}},
        Case {"turned round", letters(5), letters(5, true), {.moved = 4}},
        Case {"first moved down into the middle", letters(5), {u"b"_s, u"c"_s, u"a"_s, u"d"_s, u"e"_s}, {.moved = 1}},
        Case {
            "one moved down past several", letters(6), {u"a"_s, u"c"_s, u"d"_s, u"e"_s, u"b"_s, u"f"_s}, {.moved = 1}},
        Case {"changed rows in runs", {u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {u"a'"_s, u"b'"_s, u"c"_s, u"d'"_s},
            {.changed = 2}},
        Case {"all at once", {u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {u"d"_s, u"x"_s, u"b'"_s, u"a"_s},
            {.inserted = 1, .removed = 1, .moved = 2, .changed = 1}},
        Case {"many out of place are one layout change", letters(20), letters(20, true), {.layouts = 1}},
        Case {"repeated keys are a reset", {u"a"_s, u"b"_s}, {u"a"_s, u"b"_s, u"a'"_s}, {.resets = 1}}),
    [](const testing::TestParamInfo<Case>& info) {
        // GoogleTest allows only letters, digits and underscores in these names and needs them
        // unique, so a new case wants its own description in plain words.
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Every row whose value changed is told as changed, each run of them whole, and no row whose value stayed;
// with places between the rows as well as without.
TEST(KeyedListModelChangeTest, EveryChangedRowIsToldAndNoOther)
{
    // The last two changes also move, insert or remove rows, so a row told at its old position
    // would be caught. The inserted x must not be told as changed.
    const struct {
        QStringList before;
        QStringList after;
    } changes[] = {
        {letters(4), {u"a'"_s, u"b'"_s, u"c'"_s, u"d"_s}},
        {letters(5), {u"a"_s, u"b'"_s, u"c'"_s, u"d"_s, u"e'"_s}},
        {letters(3), {u"c'"_s, u"a'"_s, u"b"_s}},
        {letters(4), {u"x"_s, u"a"_s, u"b'"_s, u"c'"_s}},
    };
    for (const KeyedRowLayout layout : {KeyedRowLayout {}, KeyedRowLayout {1, 2, 1}}) {
        for (const auto& change : changes) {
            SCOPED_TRACE(testing::Message()
                << change.before.join(u' ').toStdString() << " to " << change.after.join(u' ').toStdString() << ", "
                << layout.perRow << " rows each");
            Model model(layout);
            model.apply(items(change.before));
            QSet<int> told;
            QObject::connect(
                &model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from, const QModelIndex& to) {
                    // One signal may cover a run, including the places inside it, so the whole
                    // range is noted; only the keyed rows are looked up afterwards.
                    for (int row = from.row(); row <= to.row(); ++row)
                        told.insert(row);
                });
            model.apply(items(change.after));
            for (const QString& name : change.after) {
                const QString key = name.chopped(name.endsWith(u'\'') ? 1 : 0);
                // The position among the keys becomes a model row here. With one leading row and
                // two rows per item, c in the last change is at position 3 and so in row 1 + 2 * 3
                // = 7.
                const int row = layout.leading + layout.perRow * *model.rowOf(key);
                EXPECT_EQ(told.contains(row), name.endsWith(u'\'')) << qPrintable(name);
            }
        }
    }
}

// The view's current row is held as the editor and the hover are, by an index that follows its row,
// through a few moves and through a reordering told as one layout change.
TEST(KeyedListModelChangeTest, TheCurrentRowFollowsItsKey)
{
    // Five reversed rows are told as moves and twenty as a layout change, so both ways of keeping
    // an index are covered.
    for (const int count : {5, 20}) {
        Model model;
        model.apply(items(letters(count)));
        QItemSelectionModel selection(&model);
        selection.setCurrentIndex(model.index(1), QItemSelectionModel::NoUpdate);
        model.apply(items(letters(count, true)));
        // b starts in row 1 and ends second from last, in row 3 of five or 18 of twenty.
        EXPECT_EQ(selection.currentIndex().row(), count - 2) << count;
        EXPECT_EQ(selection.currentIndex().data().toString(), u"b"_s) << count;
    }
}

TEST(KeyedListModelLayoutTest, RowsWithPlacesBetweenThemMoveTogetherAndTheFixedRowsStay)
{
    // A fixed row first and last, and a place after each keyed row, as a column with drop targets has.
    Model model(KeyedRowLayout {1, 2, 1});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 2);
    model.apply(items({u"a"_s, u"b"_s, u"c"_s}));
    // 1 leading row, 3 * 2 for the items and their places, and 1 trailing row.
    EXPECT_EQ(model.rowCount(), 8);
    EXPECT_EQ(model.turns, (std::vector<std::pair<int, bool>> {{2, false}})) << "told before the rows come in";

    const QPersistentModelIndex first(model.index(0));
    const QPersistentModelIndex c(model.index(5));
    const QPersistentModelIndex last(model.index(7));
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    model.apply(items({u"c"_s, u"a"_s, u"b"_s}));
    // Moving c to the front is one move, not one each for a and b. The arguments of rowsMoved
    // start with the parent, then the first and last row moved.
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.first().at(1).toInt(), 5) << "c and the place after it";
    EXPECT_EQ(moved.first().at(2).toInt(), 6);
    EXPECT_EQ(c.row(), 1);
    EXPECT_EQ(c.data().toString(), u"c"_s);
    EXPECT_EQ(first.row(), 0);
    EXPECT_EQ(last.row(), 7);

    // Many out of place: the keyed rows follow their key, the places keep where they are.
    QStringList many = letters(20);
    model.apply(items(many));
    // e is the fifth key, so it stands in row 1 + 2 * 4 = 9, with its place in row 10.
    const QPersistentModelIndex e(model.index(9));
    const QPersistentModelIndex placeAfterE(model.index(10));
    ASSERT_EQ(e.data().toString(), u"e"_s);
    std::reverse(many.begin(), many.end());
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    model.apply(items(many));
    EXPECT_EQ(layouts.count(), 1);
    EXPECT_EQ(e.data().toString(), u"e"_s);
    // Reversed, e goes from position 4 to 19 - 4 = 15. The index of the place stays in row 10,
    // which now follows another key.
    EXPECT_EQ(e.row(), 1 + 2 * 15);
    EXPECT_EQ(placeAfterE.row(), 10);

    // Drops the entry of the first filling, so that only the turn to empty is compared.
    model.turns.clear();
    model.apply({});
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.turns, (std::vector<std::pair<int, bool>> {{2, true}})) << "told after the rows have gone";
}

} // namespace
} // namespace plenko
