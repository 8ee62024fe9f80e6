#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

namespace plenko {

// Where the rows of a keyed list model stand among the model's rows: fixed rows before the first keyed
// row and after the last, and how many model rows each keyed row takes. The first of those is the keyed
// row itself; the others are places in the gap below it (a drop target) and keep their place when rows
// are reordered.
struct KeyedRowLayout {
    int leading = 0;
    int perRow = 1;
    int trailing = 0;
};

namespace keyed_list {

// The longest run of keys, in the order of current, whose order target keeps; the others have to move.
template <typename Key>
QSet<Key> keptInOrder(const QList<Key>& current, const QList<Key>& target)
{
    QHash<Key, qsizetype> targetIndex;
    targetIndex.reserve(target.size());
    for (qsizetype i = 0; i < target.size(); ++i)
        targetIndex.insert(target.at(i), i);
    // Longest increasing subsequence of the target indexes, in n log n.
    QList<qsizetype> tails; // tails[k]: index into current of the smallest tail of a run k + 1 long
    QList<qsizetype> previous(current.size(), -1);
    for (qsizetype i = 0; i < current.size(); ++i) {
        const qsizetype value = targetIndex.value(current.at(i));
        const auto at = std::lower_bound(tails.begin(), tails.end(), value,
            [&](qsizetype tail, qsizetype wanted) { return targetIndex.value(current.at(tail)) < wanted; });
        if (at != tails.begin())
            previous[i] = *(at - 1);
        if (at == tails.end())
            tails.append(i);
        else
            *at = i;
    }
    QSet<Key> kept;
    for (qsizetype i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = previous.at(i))
        kept.insert(current.at(i));
    return kept;
}

} // namespace keyed_list

// A list model of rows that keep their identity by a key (a card's id, an entry's path). A new list is
// applied as removals, moves, insertions and changed rows, never as a reset, so that a view keeps its
// selection, its scroll position, its hover and an open editor across an update. Main thread only.
template <typename Row, typename Key = QString>
class KeyedListModel : public QAbstractListModel {
public:
    using KeyOf = Key (*)(const Row&);

    explicit KeyedListModel(KeyOf key, QObject* parent = nullptr, KeyedRowLayout rowLayout = {})
        : QAbstractListModel(parent)
        , keyOf(key)
        , layout(rowLayout)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(layout.leading + layout.perRow * shown.size() + layout.trailing);
    }

    const QList<Row>& rows() const { return shown; }
    const Row& row(qsizetype at) const { return shown.at(at); }
    // The place among rows() of the row with that key.
    std::optional<int> rowOf(const Key& key) const
    {
        const auto found = positions.constFind(key);
        if (found == positions.cend())
            return std::nullopt;
        return *found;
    }

protected:
    // The model row of the row at that place among rows().
    int modelRow(qsizetype at) const { return static_cast<int>(layout.leading + layout.perRow * at); }

    // Makes the rows those of wanted, in its order.
    void apply(const QList<Row>& wanted)
    {
        if (!sameKeys(wanted))
            placeRows(wanted);
        // The rows now stand in the wanted order; what is left are changed values.
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            if (shown.at(i) == wanted.at(i))
                continue;
            qsizetype end = i;
            while (end + 1 < wanted.size() && !(shown.at(end + 1) == wanted.at(end + 1)))
                ++end;
            for (qsizetype k = i; k <= end; ++k)
                shown[k] = wanted.at(k);
            Q_EMIT this->dataChanged(index(modelRow(i)), index(modelRow(end)));
            i = end;
        }
        // Row for row the list is the wanted one: it shares that list's rows rather than keep copies.
        shown = wanted;
    }

    // Sets a field of every row to what valueOf gives for it (a fact the next list would bring as well,
    // such as the selection); the rows whose value changed are told as changed, for those roles.
    template <typename Value, typename ValueOf>
    void setEach(Value Row::*field, ValueOf valueOf, const QList<int>& roles = {})
    {
        for (qsizetype i = 0; i < shown.size(); ++i) {
            Value value = valueOf(std::as_const(shown.at(i)));
            if (shown.at(i).*field == value)
                continue;
            shown[i].*field = std::move(value);
            Q_EMIT this->dataChanged(index(modelRow(i)), index(modelRow(i)), roles);
        }
    }

    // Tells the views that every row may look different for these roles (a fact the rows do not hold).
    void refreshAll(const QList<int>& roles)
    {
        if (!shown.isEmpty())
            Q_EMIT this->dataChanged(index(modelRow(0)), index(modelRow(shown.size() - 1)), roles);
    }

    void refreshRow(const Key& key, const QList<int>& roles = {})
    {
        if (const std::optional<int> at = rowOf(key))
            Q_EMIT this->dataChanged(index(modelRow(*at)), index(modelRow(*at)), roles);
    }

    // Called as the list turns empty or stops being so: before the first row comes in, after the last
    // has gone, outside any insertion or removal, so that the rows around one keep what they show while
    // it happens.
    virtual void emptinessTurning(bool toEmpty) { Q_UNUSED(toEmpty); }

private:
    // Beyond this many rows out of place, a reordering is told as one layout change.
    static constexpr qsizetype mostMoves = 16;

    int lastModelRow(qsizetype at) const { return modelRow(at) + layout.perRow - 1; }

    bool sameKeys(const QList<Row>& wanted) const
    {
        if (wanted.size() != shown.size())
            return false;
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            if (keyOf(wanted.at(i)) != keyOf(shown.at(i)))
                return false;
        }
        return true;
    }

    // Removes, moves and inserts rows until they are those of wanted, in its order; their values may
    // still differ.
    void placeRows(const QList<Row>& wanted)
    {
        const bool wasEmpty = shown.isEmpty();
        if (wasEmpty && fill(wanted))
            return;
        QSet<Key> keys;
        keys.reserve(wanted.size());
        for (const Row& row : wanted)
            keys.insert(keyOf(row));
        if (keys.size() != wanted.size()) {
            // Keys that repeat cannot be followed row by row.
            if (wasEmpty && !wanted.isEmpty())
                emptinessTurning(false);
            beginResetModel();
            shown = wanted;
            reindex();
            endResetModel();
            if (!wasEmpty && wanted.isEmpty())
                emptinessTurning(true);
            return;
        }
        removeAbsent(keys);
        QList<Key> order;
        order.reserve(wanted.size());
        for (const Row& row : wanted) {
            if (positions.contains(keyOf(row)))
                order.append(keyOf(row));
        }
        reorder(order);
        if (wasEmpty && !wanted.isEmpty())
            emptinessTurning(false);
        insertNew(wanted);
        if (!wasEmpty && wanted.isEmpty())
            emptinessTurning(true);
    }

    // An empty list takes the wanted rows as one insertion, when their keys do not repeat.
    bool fill(const QList<Row>& wanted)
    {
        QHash<Key, int> index;
        index.reserve(wanted.size());
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            index.insert(keyOf(wanted.at(i)), static_cast<int>(i));
            if (index.size() != i + 1)
                return false;
        }
        emptinessTurning(false);
        beginInsertRows({}, modelRow(0), lastModelRow(wanted.size() - 1));
        shown = wanted;
        positions = std::move(index);
        endInsertRows();
        return true;
    }

    void reindex()
    {
        positions.clear();
        positions.reserve(shown.size());
        for (qsizetype i = 0; i < shown.size(); ++i)
            positions.insert(keyOf(shown.at(i)), static_cast<int>(i));
    }

    void removeAbsent(const QSet<Key>& keys)
    {
        bool removed = false;
        for (qsizetype end = shown.size() - 1; end >= 0; --end) {
            if (keys.contains(keyOf(shown.at(end))))
                continue;
            qsizetype first = end;
            while (first > 0 && !keys.contains(keyOf(shown.at(first - 1))))
                --first;
            beginRemoveRows({}, modelRow(first), lastModelRow(end));
            shown.remove(first, end - first + 1);
            endRemoveRows();
            removed = true;
            end = first;
        }
        if (removed)
            reindex();
    }

    void reorder(const QList<Key>& order)
    {
        QList<Key> current;
        current.reserve(shown.size());
        for (const Row& row : shown)
            current.append(keyOf(row));
        if (current == order)
            return;
        const QSet<Key> kept = keyed_list::keptInOrder(current, order);
        if (order.size() - kept.size() > mostMoves) {
            relayout(order);
            return;
        }
        // Each row out of place goes directly after the row that comes before it in the new order; taken
        // in that order, every one ends where it belongs.
        for (qsizetype t = 0; t < order.size(); ++t) {
            if (kept.contains(order.at(t)))
                continue;
            qsizetype from = -1;
            qsizetype before = 0; // the place it is to stand at, counted before it is taken out
            for (qsizetype i = 0; i < shown.size(); ++i) {
                if (keyOf(shown.at(i)) == order.at(t))
                    from = i;
                if (t > 0 && keyOf(shown.at(i)) == order.at(t - 1))
                    before = i + 1;
            }
            if (before == from || before == from + 1)
                continue;
            beginMoveRows({}, modelRow(from), lastModelRow(from), {}, modelRow(before));
            Row moving = shown.takeAt(from);
            shown.insert(before > from ? before - 1 : before, std::move(moving));
            endMoveRows();
        }
        reindex();
    }

    // The whole new order as one layout change: each keyed row's model row follows it, every other
    // model row keeps its place.
    void relayout(const QList<Key>& order)
    {
        Q_EMIT this->layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        QHash<Key, int> target;
        target.reserve(order.size());
        for (qsizetype i = 0; i < order.size(); ++i)
            target.insert(order.at(i), static_cast<int>(i));
        const QModelIndexList before = this->persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& persistent : before) {
            const int offset = persistent.row() - layout.leading;
            const bool onRow = offset >= 0 && offset < layout.perRow * shown.size() && offset % layout.perRow == 0;
            after.append(onRow ? index(modelRow(target.value(keyOf(shown.at(offset / layout.perRow))))) : persistent);
        }
        QList<Row> sorted;
        sorted.reserve(shown.size());
        for (const Key& key : order)
            sorted.append(shown.at(positions.value(key)));
        shown = std::move(sorted);
        reindex();
        this->changePersistentIndexList(before, after);
        Q_EMIT this->layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    void insertNew(const QList<Row>& wanted)
    {
        bool inserted = false;
        for (qsizetype first = 0; first < wanted.size(); ++first) {
            if (positions.contains(keyOf(wanted.at(first))))
                continue;
            qsizetype end = first;
            while (end + 1 < wanted.size() && !positions.contains(keyOf(wanted.at(end + 1))))
                ++end;
            beginInsertRows({}, modelRow(first), lastModelRow(end));
            // A run comes in at once: the rows after it move once, not once for each of its rows.
            if (shown.isEmpty() && first == 0 && end == wanted.size() - 1) {
                shown = wanted;
            } else {
                shown.insert(first, end - first + 1, Row {});
                std::copy(wanted.cbegin() + first, wanted.cbegin() + end + 1, shown.begin() + first);
            }
            endInsertRows();
            inserted = true;
            first = end;
        }
        if (inserted)
            reindex();
    }

    // A plain function, so that a list can be applied while the model is being built.
    const KeyOf keyOf;
    const KeyedRowLayout layout;
    QList<Row> shown;
    QHash<Key, int> positions;
};

} // namespace plenko
