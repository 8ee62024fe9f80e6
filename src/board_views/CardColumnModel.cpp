/*
 * Presents one column's cards as a flat list in which drop targets and cards alternate, and keeps
 * it in step with the board by row signals instead of resets, so that the persistent indexes of
 * cards that stay survive. A board change re-reads the whole column, and apply turns the present
 * faces into the wanted ones: remove, reorder, insert, then update values. Selection and timer
 * changes skip this and touch just the affected cards. faces holds the cards in order and
 * positions maps each id to its index there; whatever changes the order must end in rebuildIndex.
 */
#include "board_views/CardColumnModel.h"

#include "board/BoardModel.h"
#include "board_views/DropTargets.h"
#include "time/TimerModel.h"

#include <QSet>

#include <algorithm>

namespace plenko {

namespace {

// Beyond this many cards out of place, a reordering is told as one layout change rather than as moves
// one by one.
constexpr qsizetype mostMoves = 16;

// The longest run of ids, in the order of current, whose order target keeps; the others have to move.
QSet<QString> keptInOrder(const QList<QString>& current, const QList<QString>& target)
{
    // Both lists must hold the same ids, since an id absent from target would count as index 0.
    QHash<QString, qsizetype> targetIndex;
    for (qsizetype i = 0; i < target.size(); ++i)
        targetIndex.insert(target.at(i), i);
    // Longest increasing subsequence of the target indexes, in n log n.
    QList<qsizetype> tails; // tails[k]: index into current of the smallest tail of a run k + 1 long
    QList<qsizetype> previous(current.size(), -1);
    // For current A B C D and target D A B C the values are 1, 2, 3, 0. A, B and C extend tails to
    // three; D then replaces the first tail without shortening it. The walk back from the last
    // tail gives C, B, A, so D alone has to move.
    for (qsizetype i = 0; i < current.size(); ++i) {
        const qsizetype value = targetIndex.value(current.at(i));
        const auto at = std::lower_bound(tails.begin(), tails.end(), value,
            [&](qsizetype tail, qsizetype wanted) { return targetIndex.value(current.at(tail)) < wanted; });
        // The link is read before tails changes, because an append may invalidate the iterator.
        if (at != tails.begin())
            previous[i] = *(at - 1);
        if (at == tails.end())
            tails.append(i);
        else
            *at = i;
    }
    QSet<QString> kept;
    for (qsizetype i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = previous.at(i))
        kept.insert(current.at(i));
    return kept;
}

} // namespace

CardColumnModel::CardColumnModel(BoardModel& boardModel, CardStatus status, ProjectFilter lane, QObject* parent)
    : QAbstractListModel(parent)
    , board(&boardModel)
    , timer(&boardModel.timer())
    , columnStatus(status)
    , columnLane(std::move(lane))
{
    // The timer must already be set here, since reading a face asks it which card is tracked;
    // hintShown in turn follows from the faces read.
    faces = readFaces();
    hintShown = faces.isEmpty();
    rebuildIndex();

    for (auto signal : {&BoardModel::cardsChanged, &BoardModel::projectsChanged, &BoardModel::tagsChanged,
             &BoardModel::tagIDsByCardChanged, &BoardModel::checklistProgressChanged, &BoardModel::resolutionsChanged,
             &BoardModel::filterChanged, &BoardModel::sortByPriorityChanged}) {
        connect(board, signal, this, &CardColumnModel::boardChanged);
    }
    connect(board, &BoardModel::isLoadingChanged, this, [this] {
        if (board && !board->isLoading() && stale)
            update();
    });
    connect(board, &BoardModel::selectedCardIDChanged, this, &CardColumnModel::selectionChanged);
    connect(timer, &TimerModel::runningChanged, this, &CardColumnModel::runningChanged);
    connect(timer, &TimerModel::elapsedChanged, this, &CardColumnModel::elapsedChanged);
}

CardColumnModel::~CardColumnModel() = default;

int CardColumnModel::rowCount(const QModelIndex& parent) const
{
    // n cards come with n + 1 ordinary drop targets and one closing row. Two cards make 6 rows:
    // target, card, target, card, target, closing row. An empty column still has 2, a target and
    // the hint.
    return parent.isValid() ? 0 : static_cast<int>(2 * faces.size() + 2);
}

CardColumnModel::RowKind CardColumnModel::kind(int row) const
{
    // The last row has an odd number, 2n + 1, so it must be ruled out before the parity test would
    // take it for a card.
    if (row == rowCount() - 1)
        return hintShown ? RowKind::emptyHint : RowKind::lastDropTarget;
    return row % 2 == 1 ? RowKind::card : RowKind::dropTarget;
}

std::optional<qint64> CardColumnModel::dropPosition(int row) const
{
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    switch (kind(row)) {
    case RowKind::card:
        return std::nullopt;
    case RowKind::emptyHint:
        return 0;
    case RowKind::lastDropTarget:
        // The same position as the target just above: with two cards, rows 4 and 5 both give 2.
        return faces.size();
    case RowKind::dropTarget:
        break;
    }
    return row / 2;
}

std::optional<qsizetype> CardColumnModel::cardIndex(int row) const
{
    if (row < 0 || row >= rowCount() || kind(row) != RowKind::card)
        return std::nullopt;
    return (row - 1) / 2;
}

CardFaceValues CardColumnModel::face(qsizetype index) const
{
    // The elapsed time is added to the copy and kept out of faces, so a tick of the timer does not
    // make a stored face differ from a freshly read one.
    CardFaceValues values = faces.at(index);
    values.elapsed = timer ? timer->elapsed() : 0;
    return values;
}

std::optional<qsizetype> CardColumnModel::indexOf(const QString& cardID) const
{
    const auto found = positions.constFind(cardID);
    if (found == positions.cend())
        return std::nullopt;
    return *found;
}

QVariant CardColumnModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const RowKind rowKind = kind(row);
    switch (role) {
    case kindRole:
        return static_cast<int>(rowKind);
    case positionRole:
        if (const auto position = dropPosition(row))
            return *position;
        return {};
    case cardIDRole:
        if (const auto at = cardIndex(row))
            return faces.at(*at).card.id;
        return {};
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (const auto at = cardIndex(row))
            return faces.at(*at).card.displayTitle();
        if (rowKind == RowKind::emptyHint)
            return EmptyColumnHint::text(columnStatus);
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags CardColumnModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.row() >= rowCount())
        return Qt::NoItemFlags;
    return kind(index.row()) == RowKind::card ? Qt::ItemIsEnabled | Qt::ItemIsDragEnabled
                                              : Qt::ItemIsEnabled | Qt::ItemIsDropEnabled;
}

CardFaceValues CardColumnModel::readFace(const Card& card) const
{
    CardFaceValues face;
    face.card = card;
    face.project = board->project(card);
    face.tags = board->tagsForCard(card);
    // A checklist with a total of 0 leaves the progress unset, just like a card without an entry.
    const auto progress = board->checklistProgress().constFind(card.id);
    if (progress != board->checklistProgress().cend() && progress->total > 0)
        face.progress = *progress;
    const auto resolution = board->resolutions().constFind(card.id);
    if (resolution != board->resolutions().cend())
        face.resolution = *resolution;
    face.isSelected = board->selectedCardID() == card.id;
    face.isTimerRunning = timer && timer->isTracking(card.id);
    return face;
}

QList<CardFaceValues> CardColumnModel::readFaces() const
{
    QList<CardFaceValues> read;
    if (!board)
        return read;
    const QList<Card> cards = board->cardsInColumn(columnStatus, columnLane);
    read.reserve(cards.size());
    for (const Card& card : cards)
        read.append(readFace(card));
    return read;
}

void CardColumnModel::rebuildIndex()
{
    positions.clear();
    positions.reserve(faces.size());
    for (qsizetype i = 0; i < faces.size(); ++i)
        positions.insert(faces.at(i).card.id, i);
}

void CardColumnModel::boardChanged()
{
    // A load assigns its fields one after another: its update is taken once, when it has ended.
    if (board && board->isLoading()) {
        stale = true;
        return;
    }
    update();
}

void CardColumnModel::update()
{
    stale = false;
    apply(readFaces());
}

// With A B C present and C A D wanted, B is removed, A C becomes C A, and D is inserted at index
// 2. The order of the steps matters: reorder expects exactly the surviving cards, and insertNew
// expects them to stand in the wanted order already.
void CardColumnModel::apply(const QList<CardFaceValues>& wanted)
{
    const qsizetype countBefore = faces.size();
    QSet<QString> wantedIDs;
    wantedIDs.reserve(wanted.size());
    for (const CardFaceValues& face : wanted)
        wantedIDs.insert(face.card.id);

    removeAbsent(wantedIDs);
    QList<QString> order;
    for (const CardFaceValues& face : wanted) {
        if (positions.contains(face.card.id))
            order.append(face.card.id);
    }
    reorder(order);
    // The last row turns from the hint into the last target, or back, on its own: the rows around an
    // insertion or a removal keep what they show while it happens.
    if (hintShown && !wanted.isEmpty())
        setHintShown(false);
    insertNew(wanted);
    if (!hintShown && faces.isEmpty())
        setHintShown(true);

    // The rows now stand in the wanted order; what is left are changed values.
    const int last = rowCount() - 1;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (faces.at(i) == wanted.at(i))
            continue;
        qsizetype end = i;
        while (end + 1 < wanted.size() && !(faces.at(end + 1) == wanted.at(end + 1)))
            ++end;
        for (qsizetype k = i; k <= end; ++k)
            faces[k] = wanted.at(k);
        Q_EMIT dataChanged(index(rowOfCard(i)), index(rowOfCard(end)));
        i = end;
    }
    if (countBefore != faces.size()) {
        // The drop targets after the first change now ask for other positions, and the last row may have
        // turned from the hint into the last target or back.
        Q_EMIT dataChanged(index(0), index(last), {kindRole, positionRole, Qt::DisplayRole});
        Q_EMIT cardCountChanged();
    }
}

void CardColumnModel::setHintShown(bool shown)
{
    hintShown = shown;
    const QModelIndex last = index(rowCount() - 1);
    Q_EMIT dataChanged(last, last);
}

void CardColumnModel::removeAbsent(const QSet<QString>& wantedIDs)
{
    // Goes from the end upward, so that a removal does not shift the indexes still to be checked.
    // For A B C D with only A and D wanted, first is 1 and end is 2, and rows 3 to 6 go in one
    // step.
    for (qsizetype end = faces.size() - 1; end >= 0; --end) {
        if (wantedIDs.contains(faces.at(end).card.id))
            continue;
        qsizetype first = end;
        while (first > 0 && !wantedIDs.contains(faces.at(first - 1).card.id))
            --first;
        // Each card goes with the drop target below it.
        beginRemoveRows({}, rowOfCard(first), rowOfCard(end) + 1);
        faces.remove(first, end - first + 1);
        endRemoveRows();
        end = first;
    }
    rebuildIndex();
}

void CardColumnModel::reorder(const QList<QString>& order)
{
    QList<QString> current;
    current.reserve(faces.size());
    for (const CardFaceValues& face : faces)
        current.append(face.card.id);
    if (current == order)
        return;

    const QSet<QString> kept = keptInOrder(current, order);
    // Only cards outside the longest ordered run need a move, so their number decides between
    // single moves and a layout change.
    if (order.size() - kept.size() > mostMoves) {
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // The ids must be taken while faces still has the old order, because data looks them up by
        // the old row.
        const QModelIndexList before = persistentIndexList();
        QList<QString> cardAt; // of each persistent card row, its card
        for (const QModelIndex& index : before)
            cardAt.append(data(index, cardIDRole).toString());
        QList<CardFaceValues> sorted;
        sorted.reserve(faces.size());
        for (const QString& id : order)
            sorted.append(faces.at(positions.value(id)));
        faces = std::move(sorted);
        // The new indexes are looked up in positions just below, so it has to be rebuilt first.
        rebuildIndex();
        QModelIndexList after;
        for (qsizetype i = 0; i < before.size(); ++i) {
            // Cards follow their card; the drop targets and the last row keep their place.
            after.append(cardAt.at(i).isEmpty() ? before.at(i) : index(rowOfCard(positions.value(cardAt.at(i)))));
        }
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        return;
    }

    // Each card out of place goes directly after the card that comes before it in the new order; taken
    // in that order, every one ends where it belongs.
    for (qsizetype t = 0; t < order.size(); ++t) {
        if (kept.contains(order.at(t)))
            continue;
        qsizetype from = -1;
        qsizetype before = 0; // the index it is to stand at, counted before it is taken out
        // positions is out of date between moves, so both cards are searched for in faces itself.
        for (qsizetype i = 0; i < faces.size(); ++i) {
            if (faces.at(i).card.id == order.at(t))
                from = i;
            if (t > 0 && faces.at(i).card.id == order.at(t - 1))
                before = i + 1;
        }
        // The card already stands in place, and beginMoveRows rejects a destination inside or
        // directly below the moved rows.
        if (before == from || before == from + 1)
            continue;
        beginMoveRows({}, rowOfCard(from), rowOfCard(from) + 1, {}, rowOfCard(before));
        const CardFaceValues moving = faces.takeAt(from);
        // Taking the card out shifts the later ones up by one. Moving A behind D in A B C D has
        // from 0 and before 4: rows 1 and 2 go ahead of row 9, and A is inserted at 3.
        faces.insert(before > from ? before - 1 : before, moving);
        endMoveRows();
    }
    rebuildIndex();
}

void CardColumnModel::insertNew(const QList<CardFaceValues>& wanted)
{
    for (qsizetype first = 0; first < wanted.size(); ++first) {
        if (positions.contains(wanted.at(first).card.id))
            continue;
        qsizetype end = first;
        while (end + 1 < wanted.size() && !positions.contains(wanted.at(end + 1).card.id))
            ++end;
        // For A C present and A X Y C wanted, first is 1 and end is 2: rows 3 to 6 become X, its
        // target, Y and its target. Everything before first is already in place, so the wanted
        // index is also the insertion index.
        beginInsertRows({}, rowOfCard(first), rowOfCard(end) + 1);
        for (qsizetype k = first; k <= end; ++k)
            faces.insert(k, wanted.at(k));
        endInsertRows();
        for (qsizetype k = first; k <= end; ++k)
            positions.insert(wanted.at(k).card.id, k);
        first = end;
    }
    rebuildIndex();
}

void CardColumnModel::selectionChanged()
{
    if (!board)
        return;
    const std::optional<QString>& selected = board->selectedCardID();
    for (qsizetype i = 0; i < faces.size(); ++i) {
        // With nothing selected the comparison is false for each card, so the old selection is
        // cleared by the same loop.
        const bool isSelected = selected == faces.at(i).card.id;
        if (faces.at(i).isSelected == isSelected)
            continue;
        faces[i].isSelected = isSelected;
        Q_EMIT dataChanged(index(rowOfCard(i)), index(rowOfCard(i)));
    }
}

void CardColumnModel::runningChanged()
{
    if (!timer)
        return;
    for (qsizetype i = 0; i < faces.size(); ++i) {
        const bool running = timer->isTracking(faces.at(i).card.id);
        if (faces.at(i).isTimerRunning == running)
            continue;
        faces[i].isTimerRunning = running;
        Q_EMIT dataChanged(index(rowOfCard(i)), index(rowOfCard(i)));
    }
}

void CardColumnModel::elapsedChanged()
{
    // Only the tracked card shows the time.
    if (!timer || !timer->running())
        return;
    // No stored value changes; the signal makes views ask again, and face then adds the current
    // time. A tracked card that is not in this column has no index here and is passed over.
    if (const auto at = indexOf(timer->running()->cardID))
        Q_EMIT dataChanged(index(rowOfCard(*at)), index(rowOfCard(*at)));
}

} // namespace plenko
