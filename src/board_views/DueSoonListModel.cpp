/*
 * Lists the cards the board reports as due soon, one row per card, and brings the list up to date
 * with separate row signals, so that views keep the persistent indexes of rows that stay. A board
 * change outside a load reads all rows anew, and update removes, reorders, inserts and finally
 * overwrites changed values, in that order. positions maps a card id to its row and is rebuilt
 * whenever rows shift, because the next step relies on it. A selection change goes past all this
 * and updates the affected rows alone.
 */
#include "board_views/DueSoonListModel.h"

#include "board/BoardModel.h"

#include <QSet>

namespace plenko {

namespace {

// Beyond this many rows out of place, a reordering is told as one layout change rather than row by row.
constexpr qsizetype mostMoves = 16;

} // namespace

DueSoonListModel::DueSoonListModel(BoardModel& boardModel, QObject* parent)
    : QAbstractListModel(parent)
    , board(&boardModel)
{
    rows = readRows();
    rebuildIndex();

    for (auto signal : {&BoardModel::cardsChanged, &BoardModel::projectsChanged, &BoardModel::tagIDsByCardChanged,
             &BoardModel::filterChanged}) {
        connect(board, signal, this, &DueSoonListModel::boardChanged);
    }
    // Only a load that held back an update is followed by one: stale is set by a board signal that
    // arrives while the load runs.
    connect(board, &BoardModel::isLoadingChanged, this, [this] {
        if (board && !board->isLoading() && stale)
            update();
    });
    connect(board, &BoardModel::selectedCardIDChanged, this, &DueSoonListModel::selectionChanged);
}

DueSoonListModel::~DueSoonListModel() = default;

int DueSoonListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant DueSoonListModel::data(const QModelIndex& index, int role) const
{
    // An index that passes has a row within rows, so the access below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DueSoonRow& shown = rows.at(index.row());
    switch (role) {
    case cardIDRole:
        return shown.card.id;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return shown.card.displayName;
    default:
        return {};
    }
}

std::optional<int> DueSoonListModel::rowOf(const QString& cardID) const
{
    const auto found = positions.constFind(cardID);
    if (found == positions.cend())
        return std::nullopt;
    return *found;
}

QList<DueSoonRow> DueSoonListModel::readRows() const
{
    QList<DueSoonRow> read;
    if (!board)
        return read;
    const QList<Card> cards = board->dueSoonCards(board->platform().clock());
    read.reserve(cards.size());
    for (const Card& card : cards)
        read.append(DueSoonRow {card, board->project(card), board->selectedCardID() == card.id});
    return read;
}

void DueSoonListModel::rebuildIndex()
{
    positions.clear();
    positions.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        positions.insert(rows.at(i).card.id, static_cast<int>(i));
}

void DueSoonListModel::boardChanged()
{
    // A load assigns its fields one after another: its update is taken once, when it has ended.
    if (board && board->isLoading()) {
        stale = true;
        return;
    }
    update();
}

// With rows A B C D and D A E wanted, B and C are removed, D moves above A, and E goes in at row
// 2.
void DueSoonListModel::update()
{
    stale = false;
    const QList<DueSoonRow> wanted = readRows();
    removeAbsent(wanted);
    QList<QString> order;
    for (const DueSoonRow& row : wanted) {
        if (positions.contains(row.card.id))
            order.append(row.card.id);
    }
    reorder(order);
    insertNew(wanted);

    // The rows now stand in the wanted order; what is left are changed values.
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (rows.at(i) == wanted.at(i))
            continue;
        // Adjacent changed rows share one signal: changes in rows 2, 3 and 5 are told as 2 to 3
        // and 5 to 5.
        qsizetype end = i;
        while (end + 1 < wanted.size() && rows.at(end + 1) != wanted.at(end + 1))
            ++end;
        for (qsizetype k = i; k <= end; ++k)
            rows[k] = wanted.at(k);
        Q_EMIT dataChanged(index(static_cast<int>(i)), index(static_cast<int>(end)));
        i = end;
    }
}

void DueSoonListModel::removeAbsent(const QList<DueSoonRow>& wanted)
{
    QSet<QString> wantedIDs;
    wantedIDs.reserve(wanted.size());
    for (const DueSoonRow& row : wanted)
        wantedIDs.insert(row.card.id);
    // Going from the end keeps the lower indexes valid after a removal, and a run of absent rows
    // is taken out as one.
    for (qsizetype end = rows.size() - 1; end >= 0; --end) {
        if (wantedIDs.contains(rows.at(end).card.id))
            continue;
        qsizetype first = end;
        while (first > 0 && !wantedIDs.contains(rows.at(first - 1).card.id))
            --first;
        beginRemoveRows({}, static_cast<int>(first), static_cast<int>(end));
        rows.remove(first, end - first + 1);
        endRemoveRows();
        end = first;
    }
    rebuildIndex();
}

void DueSoonListModel::reorder(const QList<QString>& order)
{
    // Counts the places that differ, not the moves needed: turning A B C D into D A B C counts 4,
    // though one move settles it. order must hold exactly the ids in rows, which removeAbsent has
    // ensured.
    qsizetype outOfPlace = 0;
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (rows.at(i).card.id != order.at(i))
            ++outOfPlace;
    }
    if (outOfPlace == 0)
        return;

    if (outOfPlace > mostMoves) {
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = persistentIndexList();
        QList<DueSoonRow> sorted;
        sorted.reserve(rows.size());
        for (const QString& id : order)
            sorted.append(rows.at(positions.value(id)));
        // Each id is read from the old rows and its new row from order, so this must come before
        // rows is replaced.
        QModelIndexList after;
        for (const QModelIndex& persistent : before) {
            const QString id = rows.at(persistent.row()).card.id;
            after.append(index(static_cast<int>(order.indexOf(id))));
        }
        rows = std::move(sorted);
        rebuildIndex();
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        return;
    }

    // Row by row from the top: each place takes its card from further down.
    for (qsizetype target = 0; target < order.size(); ++target) {
        if (rows.at(target).card.id == order.at(target))
            continue;
        // The rows above target already match order, so the wanted card is further down and the
        // search ends without a bound check.
        qsizetype from = target + 1;
        while (rows.at(from).card.id != order.at(target))
            ++from;
        // The destination lies above the source, so its row number needs no correction for the
        // card taken out.
        beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, static_cast<int>(target));
        rows.move(from, target);
        endMoveRows();
    }
    rebuildIndex();
}

void DueSoonListModel::insertNew(const QList<DueSoonRow>& wanted)
{
    // Walking upward, everything before first already stands at its final row, so an index in
    // wanted serves as the row to insert at.
    for (qsizetype first = 0; first < wanted.size(); ++first) {
        if (positions.contains(wanted.at(first).card.id))
            continue;
        qsizetype end = first;
        while (end + 1 < wanted.size() && !positions.contains(wanted.at(end + 1).card.id))
            ++end;
        beginInsertRows({}, static_cast<int>(first), static_cast<int>(end));
        for (qsizetype k = first; k <= end; ++k)
            rows.insert(k, wanted.at(k));
        endInsertRows();
        for (qsizetype k = first; k <= end; ++k)
            positions.insert(wanted.at(k).card.id, static_cast<int>(k));
        first = end;
    }
    rebuildIndex();
}

void DueSoonListModel::selectionChanged()
{
    if (!board)
        return;
    const std::optional<QString>& selected = board->selectedCardID();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // An empty selection equals no id, so the row selected before is cleared here too.
        const bool isSelected = selected == rows.at(i).card.id;
        if (rows.at(i).isSelected == isSelected)
            continue;
        rows[i].isSelected = isSelected;
        Q_EMIT dataChanged(index(static_cast<int>(i)), index(static_cast<int>(i)));
    }
}

} // namespace plenko
