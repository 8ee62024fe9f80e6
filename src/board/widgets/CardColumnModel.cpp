#include "board/widgets/CardColumnModel.h"

#include "board/BoardModel.h"
#include "board/widgets/DropTargets.h"
#include "time/TimerModel.h"

namespace plenko {

namespace {

// A drop target before the first card, one after each card, and a last row for the hint or the last target.
constexpr KeyedRowLayout columnRows {1, 2, 1};

} // namespace

CardColumnModel::CardColumnModel(BoardModel& boardModel, CardStatus status, ProjectFilter lane, QObject* parent)
    : KeyedListModel(&CardColumnModel::keyFor, parent, columnRows)
    , board(&boardModel)
    , timer(&boardModel.timer())
    , columnStatus(status)
    , columnLane(std::move(lane))
{
    if (board)
        apply(readFaces(board->columnCards(columnStatus, columnLane), true));

    for (auto signal : {&BoardModel::cardsChanged, &BoardModel::filterChanged, &BoardModel::sortByPriorityChanged})
        connect(board, signal, this, &CardColumnModel::boardChanged);
    for (auto signal : {&BoardModel::projectsChanged, &BoardModel::tagsChanged, &BoardModel::tagIDsByCardChanged,
             &BoardModel::checklistProgressChanged, &BoardModel::resolutionsChanged}) {
        connect(board, signal, this, [this] {
            sidesChanged = true;
            boardChanged();
        });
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

CardColumnModel::RowKind CardColumnModel::kind(int row) const
{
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
        return cardCount();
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
    CardFaceValues values = row(index);
    values.elapsed = timer ? timer->elapsed() : 0;
    return values;
}

std::optional<qsizetype> CardColumnModel::indexOf(const QString& cardID) const
{
    if (const std::optional<int> at = rowOf(cardID))
        return *at;
    return std::nullopt;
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
            return card(*at).id;
        return {};
    case selectedRole:
        if (const auto at = cardIndex(row))
            return storedFace(*at).isSelected;
        return {};
    case elapsedRole:
        if (const auto at = cardIndex(row))
            return face(*at).elapsed;
        return {};
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (const auto at = cardIndex(row))
            return card(*at).displayTitle();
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
    face.project = board->project(face.card);
    face.tags = board->tagsForCard(face.card);
    const auto progress = board->checklistProgress().constFind(face.card.id);
    if (progress != board->checklistProgress().cend() && progress->total > 0)
        face.progress = *progress;
    const auto resolution = board->resolutions().constFind(face.card.id);
    if (resolution != board->resolutions().cend())
        face.resolution = *resolution;
    face.isSelected = board->selectedCardID() == face.card.id;
    face.isTimerRunning = timer && timer->isTracking(face.card.id);
    return face;
}

bool CardColumnModel::showsAlready(const std::vector<const Card*>& cards) const
{
    if (static_cast<qsizetype>(cards.size()) != cardCount())
        return false;
    for (qsizetype i = 0; i < cardCount(); ++i) {
        if (!(row(i).card == *cards[static_cast<std::size_t>(i)]))
            return false;
    }
    return true;
}

QList<CardFaceValues> CardColumnModel::readFaces(const std::vector<const Card*>& cards, bool anew) const
{
    QList<CardFaceValues> read;
    read.reserve(static_cast<qsizetype>(cards.size()));
    for (const Card* each : cards) {
        const Card& card = *each;
        // While the projects, tags, checklists and resolutions stay as they were, a card shown before keeps
        // what it read of them; only its own values are read anew.
        const std::optional<int> shown = anew ? std::nullopt : rowOf(card.id);
        if (!shown) {
            read.append(readFace(card));
            continue;
        }
        const CardFaceValues& before = row(*shown);
        if (before.card == card) {
            read.append(before);
            continue;
        }
        CardFaceValues face = before;
        if (face.card.projectID != card.projectID)
            face.project = board->project(card);
        face.card = card;
        read.append(std::move(face));
    }
    return read;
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
    const qsizetype countBefore = cardCount();
    if (!board)
        return;
    const bool anew = std::exchange(sidesChanged, false);
    const std::vector<const Card*> cards = board->columnCards(columnStatus, columnLane);
    // A load that changed other columns leaves this one as it was: nothing to read, nothing to tell.
    if (!anew && showsAlready(cards))
        return;
    apply(readFaces(cards, anew));
    if (countBefore != cardCount()) {
        // The drop targets after the first change now ask for other positions. (Whether the last row is the
        // hint or the last target was told as it turned.)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {positionRole});
        Q_EMIT cardCountChanged();
    }
}

void CardColumnModel::emptinessTurning(bool toEmpty)
{
    // The last row turns from the hint into the last target, or back, on its own: the rows around an
    // insertion or a removal keep what they show while it happens.
    hintShown = toEmpty;
    const QModelIndex last = index(rowCount() - 1);
    Q_EMIT dataChanged(last, last);
}

void CardColumnModel::selectionChanged()
{
    if (!board)
        return;
    const std::optional<QString>& selected = board->selectedCardID();
    setEach(&CardFaceValues::isSelected, [&](const CardFaceValues& face) { return selected == face.card.id; },
        {selectedRole});
}

void CardColumnModel::runningChanged()
{
    if (!timer)
        return;
    setEach(
        &CardFaceValues::isTimerRunning, [&](const CardFaceValues& face) { return timer->isTracking(face.card.id); });
}

void CardColumnModel::elapsedChanged()
{
    // Only the tracked card shows the time.
    if (timer && timer->running())
        refreshRow(timer->running()->cardID, {elapsedRole});
}

} // namespace plenko
