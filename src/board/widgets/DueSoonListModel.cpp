/*
 * Keeps the due-soon rows in step with the board by rereading them all and handing them to apply,
 * which matches them by card id. Changes to cards, projects, tags or the filter go through
 * boardChanged, which only marks the rows stale while a load runs; the end of the load then brings
 * the one update. A selection change takes a shorter path that touches just the isSelected flags.
 */
#include "board/widgets/DueSoonListModel.h"

#include "board/BoardModel.h"

namespace plenko {

DueSoonListModel::DueSoonListModel(BoardModel& boardModel, QObject* parent)
    : KeyedListModel(&DueSoonListModel::keyFor, parent)
    , board(&boardModel)
{
    apply(readRows());

    for (auto signal : {&BoardModel::cardsChanged, &BoardModel::projectsChanged, &BoardModel::tagIDsByCardChanged,
             &BoardModel::filterChanged}) {
        connect(board, signal, this, &DueSoonListModel::boardChanged);
    }
    // A load during which nothing was marked stale ends without a reread.
    connect(board, &BoardModel::isLoadingChanged, this, [this] {
        if (board && !board->isLoading() && stale)
            update();
    });
    connect(board, &BoardModel::selectedCardIDChanged, this, &DueSoonListModel::selectionChanged);
}

DueSoonListModel::~DueSoonListModel() = default;

QVariant DueSoonListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DueSoonRow& shown = row(index.row());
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

// Each row holds its own copies of card and project, so reading a row needs no call to the board.
// A board that is gone gives an empty list.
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

void DueSoonListModel::boardChanged()
{
    // A load assigns its fields one after another: its update is taken once, when it has ended.
    if (board && board->isLoading()) {
        stale = true;
        return;
    }
    update();
}

void DueSoonListModel::update()
{
    stale = false;
    apply(readRows());
}

void DueSoonListModel::selectionChanged()
{
    if (!board)
        return;
    const std::optional<QString>& selected = board->selectedCardID();
    setEach(&DueSoonRow::isSelected, [&](const DueSoonRow& row) { return selected == row.card.id; });
}

} // namespace plenko
