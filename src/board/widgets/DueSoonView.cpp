/*
 * Switches between the due-soon list and a placeholder, and turns clicks on rows into board
 * actions. The board is the source in both directions: the list model follows it, and a click only
 * sets the board's selected card, whose change comes back through the model as a tinted row. The
 * list view's own selection is off, so there is no second selection to keep in step.
 */
#include "board/widgets/DueSoonView.h"

#include "board/BoardModel.h"
#include "board/widgets/DueSoonListModel.h"
#include "board/widgets/DueSoonRowDelegate.h"
#include "widgets/ContentUnavailableView.h"

#include <QListView>
#include <QStackedLayout>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// The list with its padding around the rows, inside the scrolling area.
class PaddedListView final : public QListView {
public:
    // setViewportMargins is protected, hence the subclass. The margins lie outside the viewport,
    // so row rectangles and mouse positions don't include them.
    PaddedListView() { setViewportMargins(14, 8, 14, 8); }
};

} // namespace

DueSoonView::DueSoonView(BoardModel& model, QWidget* parent)
    : QWidget(parent)
    , board(&model)
{
    setObjectName(u"dueSoon"_s);
    rows = new DueSoonListModel(model, this);
    delegate = new DueSoonRowDelegate(model.platform().clock, model.platform().timeZone, this);

    listView = new PaddedListView;
    listView->setObjectName(u"dueSoonList"_s);
    listView->setModel(rows);
    listView->setItemDelegate(delegate);
    listView->setFrameShape(QFrame::NoFrame);
    listView->setUniformItemSizes(true);
    listView->setSelectionMode(QAbstractItemView::NoSelection);
    listView->setFocusPolicy(Qt::NoFocus);
    listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The board's own background shows through.
    listView->setAutoFillBackground(false);
    listView->viewport()->setAutoFillBackground(false);

    empty = new ContentUnavailableView(u"calendar"_s, tr("Nothing due soon"),
        tr("Cards with a deadline in the next seven days, or already overdue, appear here."));
    empty->setObjectName(u"dueSoonEmpty"_s);

    stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(empty);
    stack->addWidget(listView);

    connect(listView, &QListView::clicked, this, &DueSoonView::rowClicked);
    connect(listView, &QListView::doubleClicked, this, &DueSoonView::rowDoubleClicked);
    // Moved or changed rows keep the count, so they need no connection here. modelReset has
    // another signature and is connected apart from these two.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(rows, signal, this, &DueSoonView::showListOrPlaceholder);
    connect(rows, &QAbstractItemModel::modelReset, this, &DueSoonView::showListOrPlaceholder);
    // The model filled itself in its constructor, before these connections, so the first choice is
    // made here.
    showListOrPlaceholder();
}

DueSoonView::~DueSoonView() = default;

BoardModel* DueSoonView::model() const
{
    return board;
}

void DueSoonView::showListOrPlaceholder()
{
    stack->setCurrentWidget(rows->rowCount() == 0 ? static_cast<QWidget*>(empty) : listView);
}

void DueSoonView::rowClicked(const QModelIndex& index)
{
    if (!board || !index.isValid())
        return;
    board->setSelectedCardID(rows->row(index.row()).card.id);
}

// Qt sends clicked for the first click of a double click, so the card is selected as well.
void DueSoonView::rowDoubleClicked(const QModelIndex& index)
{
    if (!board || !index.isValid())
        return;
    // Started and left to run: the board reports its own failures.
    board->revealInFinder(rows->row(index.row()).card);
}

} // namespace plenko
