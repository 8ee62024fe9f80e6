#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

namespace plenko {

// A list model of rows that keep their identity by a key (an item's id, an entry's path). A new list is
// applied as removals, moves, insertions and changed rows, never as a reset, so that a view keeps its
// scroll position, its hover and its current row across an update.
template <typename Row, typename Key = QString>
class KeyedListModel : public QAbstractListModel {
public:
    using KeyOf = Key (*)(const Row&);

    KeyedListModel(KeyOf key, QObject* parent)
        : QAbstractListModel(parent)
        , keyOf(key)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(shown.size());
    }

    const QList<Row>& rows() const { return shown; }
    const Row& row(int at) const { return shown.at(at); }
    std::optional<int> rowOf(const Key& key) const
    {
        const auto found = positions.constFind(key);
        if (found == positions.cend())
            return std::nullopt;
        return *found;
    }

protected:
    // Makes the rows those of wanted, in its order.
    void apply(const QList<Row>& wanted)
    {
        QSet<Key> keys;
        keys.reserve(wanted.size());
        for (const Row& row : wanted)
            keys.insert(keyOf(row));
        if (keys.size() != wanted.size()) {
            // Keys that repeat cannot be followed row by row.
            beginResetModel();
            shown = wanted;
            reindex();
            endResetModel();
            return;
        }
        removeAbsent(keys);
        QList<Key> order;
        for (const Row& row : wanted) {
            if (positions.contains(keyOf(row)))
                order.append(keyOf(row));
        }
        reorder(order);
        insertNew(wanted);
        // The rows now stand in the wanted order; what is left are changed values.
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            if (shown.at(i) == wanted.at(i))
                continue;
            qsizetype end = i;
            while (end + 1 < wanted.size() && !(shown.at(end + 1) == wanted.at(end + 1)))
                ++end;
            for (qsizetype k = i; k <= end; ++k)
                shown[k] = wanted.at(k);
            Q_EMIT this->dataChanged(index(static_cast<int>(i)), index(static_cast<int>(end)));
            i = end;
        }
    }

    // Tells the views that every row may look different for these roles (a fact the rows do not hold).
    void refreshAll(const QList<int>& roles)
    {
        if (!shown.isEmpty())
            Q_EMIT this->dataChanged(index(0), index(static_cast<int>(shown.size() - 1)), roles);
    }

    void refreshRow(const Key& key, const QList<int>& roles)
    {
        if (const std::optional<int> at = rowOf(key))
            Q_EMIT this->dataChanged(index(*at), index(*at), roles);
    }

private:
    // Beyond this many rows out of place, a reordering is told as one layout change.
    static constexpr qsizetype mostMoves = 16;

    void reindex()
    {
        positions.clear();
        positions.reserve(shown.size());
        for (qsizetype i = 0; i < shown.size(); ++i)
            positions.insert(keyOf(shown.at(i)), static_cast<int>(i));
    }

    void removeAbsent(const QSet<Key>& keys)
    {
        for (qsizetype end = shown.size() - 1; end >= 0; --end) {
            if (keys.contains(keyOf(shown.at(end))))
                continue;
            qsizetype first = end;
            while (first > 0 && !keys.contains(keyOf(shown.at(first - 1))))
                --first;
            beginRemoveRows({}, static_cast<int>(first), static_cast<int>(end));
            shown.remove(first, end - first + 1);
            endRemoveRows();
            end = first;
        }
        reindex();
    }

    void reorder(const QList<Key>& order)
    {
        qsizetype outOfPlace = 0;
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (keyOf(shown.at(i)) != order.at(i))
                ++outOfPlace;
        }
        if (outOfPlace == 0)
            return;
        if (outOfPlace > mostMoves) {
            Q_EMIT this->layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
            const QModelIndexList before = this->persistentIndexList();
            QHash<Key, int> target;
            for (qsizetype i = 0; i < order.size(); ++i)
                target.insert(order.at(i), static_cast<int>(i));
            QList<Row> sorted;
            sorted.reserve(shown.size());
            for (const Key& key : order)
                sorted.append(shown.at(positions.value(key)));
            QModelIndexList after;
            after.reserve(before.size());
            for (const QModelIndex& persistent : before)
                after.append(index(target.value(keyOf(shown.at(persistent.row())))));
            shown = std::move(sorted);
            reindex();
            this->changePersistentIndexList(before, after);
            Q_EMIT this->layoutChanged({}, QAbstractItemModel::VerticalSortHint);
            return;
        }
        // Row by row from the top: each place takes its row from further down.
        for (qsizetype place = 0; place < order.size(); ++place) {
            if (keyOf(shown.at(place)) == order.at(place))
                continue;
            qsizetype from = place + 1;
            while (keyOf(shown.at(from)) != order.at(place))
                ++from;
            beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, static_cast<int>(place));
            shown.move(from, place);
            endMoveRows();
        }
        reindex();
    }

    void insertNew(const QList<Row>& wanted)
    {
        for (qsizetype first = 0; first < wanted.size(); ++first) {
            if (positions.contains(keyOf(wanted.at(first))))
                continue;
            qsizetype end = first;
            while (end + 1 < wanted.size() && !positions.contains(keyOf(wanted.at(end + 1))))
                ++end;
            beginInsertRows({}, static_cast<int>(first), static_cast<int>(end));
            for (qsizetype k = first; k <= end; ++k)
                shown.insert(k, wanted.at(k));
            endInsertRows();
            first = end;
        }
        reindex();
    }

    // A plain function, so that a list can be applied while the model is being built.
    const KeyOf keyOf;
    QList<Row> shown;
    QHash<Key, int> positions;
};

} // namespace plenko
