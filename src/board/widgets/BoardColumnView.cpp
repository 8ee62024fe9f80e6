/*
 * Builds one column's widgets and turns what the user does in its card list into calls on the
 * board model. The row model feeds both the list and the count in the header; clicks, drops and
 * menu items go the other way, straight to the board or its timer. The column changes no card
 * itself. Handlers hold guarded pointers, because the board or the column may be gone by the time
 * one runs, and removal passes through a question first.
 */
#include "board/widgets/BoardColumnView.h"

#include "board/BoardModel.h"
#include "board/widgets/CardColumnModel.h"
#include "board/widgets/CardCountBadge.h"
#include "board/widgets/CardListView.h"
#include "board/widgets/CardSymbols.h"
#include "board/widgets/StatusLamp.h"
#include "time/TimerModel.h"
#include "widgets/ColouredLabel.h"
#include "widgets/MenuText.h"
#include "widgets/MnemonicText.h"
#include "widgets/StatusPalette.h"
#include "widgets/Symbols.h"
#include "widgets/ViewFont.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

constexpr int groundPadding = 8;
constexpr qreal groundRadius = 11;

// The current status is marked in the card's menu.
QString statusMenuSymbol(CardStatus status, CardStatus current)
{
    // The test is made afresh for each status in the menu, so just the one equal to the card's own
    // gets the filled circle.
    return status == current ? u"largecircle.fill.circle"_s : statusSymbol(status);
}

// The status's ground behind the card list, with its rounded corners.
class ColumnGround final : public QWidget {
public:
    explicit ColumnGround(CardStatus status)
        : status(status)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Resolved against this widget at each paint rather than stored, so a repaint picks up the
        // colour that applies then.
        painter.setBrush(StatusPalette::ground(status).resolve(*this));
        painter.drawRoundedRect(QRectF(rect()), groundRadius, groundRadius);
    }

private:
    const CardStatus status;
};

} // namespace

BoardColumnView::BoardColumnView(BoardModel& model, CardStatus status, ProjectFilter lane, bool scrolls,
    BoardViewServices viewServices, QWidget* parent)
    : QWidget(parent)
    , board(&model)
    , columnStatus(status)
    , columnLane(std::move(lane))
    , scrolling(scrolls)
    , services(std::move(viewServices))
{
    setObjectName(u"column-"_s + rawValue(status));
    // Takes columnLane, since the lane parameter has already been moved from in the initialiser
    // list.
    rows = new CardColumnModel(model, status, columnLane, this);

    auto* title = new ColouredLabel(StatusPalette::dynamicColor(u"#EFECE6"_s, u"#1A1917"_s), plenko::title(status));
    title->setObjectName(u"title"_s);
    title->setFont(viewFont(12.5, QFont::DemiBold, 0.15));
    count = new CardCountBadge(status);
    count->setObjectName(u"count"_s);
    // Set once by hand, because the signal connected below reports only later changes.
    count->setCount(rows->cardCount());
    connect(rows, &CardColumnModel::cardCountChanged, count, [this] { count->setCount(rows->cardCount()); });

    auto* header = new QHBoxLayout;
    header->setContentsMargins(2, 0, 2, 0);
    header->setSpacing(7);
    header->addWidget(new StatusLamp(status), 0, Qt::AlignVCenter);
    header->addWidget(title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(count, 0, Qt::AlignVCenter);

    list = new CardListView(*rows, services.cardPainter, scrolls);
    ground = new ColumnGround(status);
    auto* groundLayout = new QVBoxLayout(ground);
    groundLayout->setContentsMargins(groundPadding, groundPadding, groundPadding, groundPadding);
    groundLayout->addWidget(list);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addLayout(header);
    // With a stretch of 1 the ground takes all the spare height, which a scrolling list needs.
    // With 0 it claims no share of it, and the Maximum policy below keeps the column from growing
    // past its size hint.
    layout->addWidget(ground, scrolls ? 1 : 0);
    if (!scrolls)
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    // The handlers copy this guarded pointer. It turns null when the model is destroyed, and a
    // click that comes afterwards does nothing.
    const QPointer<BoardModel> target = board;
    connect(list, &CardListView::cardClicked, this, [target](const Card& card) {
        if (target)
            target->setSelectedCardID(card.id);
    });
    connect(list, &CardListView::cardDoubleClicked, this, [target](const Card& card) {
        if (target)
            target->revealInFinder(card);
    });
    connect(list, &CardListView::timerToggleClicked, this, &BoardColumnView::toggleTimer);
    connect(list, &CardListView::cardMenuRequested, this, [this](const Card& card, QPoint at) {
        // Not modal: a reload may delete the column while the menu is open, and the menu goes with it.
        QMenu* menu = cardMenu(card).release();
        // release() gave up the unique_ptr's ownership, so closing has to delete the menu;
        // otherwise each one would stay with the column until that is destroyed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    });
    // The list knows only the items and the position; the column adds its own status and lane,
    // which together say where the cards land.
    connect(list, &CardListView::dropped, this, [this, target](const DroppedItems& items, qint64 position) {
        if (target)
            target->dropCards(items, columnStatus, position, columnLane);
    });
}

BoardColumnView::~BoardColumnView() = default;

qsizetype BoardColumnView::headerCount() const
{
    return count->count();
}

void BoardColumnView::toggleTimer(const Card& card)
{
    if (!board)
        return;
    // The timer is asked at the moment of the call, so the menu item and the list's timer button
    // share one decision.
    TimerModel& timer = board->timer();
    if (timer.isTracking(card.id))
        timer.stop(true);
    else
        timer.start(card);
}

// The menu has two possible owners, the returned pointer and the column as its parent. A caller
// must destroy or release it while the column still exists, or both would delete it. Without a
// board the menu comes back empty, not null.
std::unique_ptr<QMenu> BoardColumnView::cardMenu(const Card& card)
{
    auto menu = std::make_unique<QMenu>(this);
    if (!board)
        return menu;
    const QPointer<BoardModel> target = board;
    const QPointer<BoardColumnView> self(this);
    // The menu being filled is the context of the connection, so an action cannot fire once that
    // menu is gone. The actions run after this function has returned, which is why they capture
    // copies and guarded pointers and no references.
    const auto item = [](QMenu& into, const QString& text, auto action) {
        QAction* added = into.addAction(text);
        QObject::connect(added, &QAction::triggered, &into, action);
        return added;
    };

    item(*menu, tr("Open in File Manager"), [target, card] {
        if (target)
            target->revealInFinder(card);
    });
    item(*menu, tr("Copy Briefing"), [target, card] {
        if (target)
            target->copyBriefing(card);
    });
    // The label shows the timer's state when the menu is built; the click goes through
    // toggleTimer, which looks at the state again.
    item(*menu, board->timer().isTracking(card.id) ? tr("Stop Timer") : tr("Start Timer"), [self, card] {
        if (self)
            self->toggleTimer(card);
    });
    menu->addSeparator();

    // While the board sorts by priority, the four move items give way to one that turns the
    // sorting off.
    if (board->sortByPriority()) {
        item(*menu, tr("Sorting by Priority — turn off to reorder by hand"), [target] {
            if (target)
                target->setSortByPriority(false);
        });
    } else {
        const std::pair<QString, BoardModel::CardMove> moves[] = {
            {tr("Move to Top"), BoardModel::CardMove::top},
            {tr("Move Up"), BoardModel::CardMove::up},
            {tr("Move Down"), BoardModel::CardMove::down},
            {tr("Move to Bottom"), BoardModel::CardMove::bottom},
        };
        for (const auto& [text, direction] : moves) {
            // The array of moves is local to this block, so the direction is copied into the
            // action, which outlives it.
            item(*menu, text, [target, card, direction = direction] {
                if (target)
                    target->move(card, direction);
            });
        }
    }

    QMenu* statuses = menu->addMenu(tr("Status"));
    for (CardStatus status : allCases<CardStatus>()) {
        // An ampersand in an action's text marks a mnemonic, hence the escaping of the title.
        QAction* action = item(*statuses, escapedMnemonics(title(status)), [target, card, status] {
            if (target)
                target->setStatus(status, card);
        });
        Symbols::apply(*action, statusMenuSymbol(status, card.status));
    }
    QMenu* priorities = menu->addMenu(tr("Priority"));
    for (Priority priority : allCases<Priority>()) {
        QAction* action = item(*priorities, escapedMnemonics(title(priority)), [target, card, priority] {
            if (target)
                target->setPriority(priority, card);
        });
        Symbols::apply(*action, prioritySymbol(priority));
    }
    QMenu* projects = menu->addMenu(tr("Project"));
    // No project is a choice of its own, passed as nullopt. The project items pass only
    // identifiers, copied now because the list of projects may change while the menu is open.
    item(*projects, tr("None"), [target, id = card.id] {
        if (target)
            target->setProject(std::nullopt, id);
    });
    projects->addSeparator();
    for (const Project& project : board->projects()) {
        item(*projects, menuText(project.name), [target, projectID = project.id, id = card.id] {
            if (target)
                target->setProject(projectID, id);
        });
    }
    projects->addSeparator();
    item(*projects, tr("New Project…"), [target] {
        if (target)
            target->setManagingTaxonomy(true);
    });
    menu->addSeparator();

    // Offered only for a card the board reports as stranded at the time the menu is built.
    if (board->isStranded(card)) {
        item(*menu, tr("Locate…"), [target, card] {
            if (target)
                target->locate(card);
        });
        menu->addSeparator();
    }
    // Goes through the column, not the board, so that the question comes before anything is
    // removed.
    item(*menu, tr("Remove from Board…"), [self, card] {
        if (self)
            self->setPendingRemoval(card);
    });
    return menu;
}

// The order of the buttons matters: setPendingRemoval recognises the answer by its index, and
// Remove has to stay at 0.
Confirmation BoardColumnView::removalConfirmation(const Card& card)
{
    return Confirmation {tr("Remove “%1” from the board?").arg(oneLine(card.displayName)),
        tr("The folder stays exactly where it is. Plenko only stops tracking it."),
        {{tr("Remove"), Confirmation::Button::Role::destructive}, {tr("Cancel"), Confirmation::Button::Role::cancel}}};
}

void BoardColumnView::setPendingRemoval(const std::optional<Card>& card)
{
    // Worked out before removal is assigned. Afterwards removal would already hold the card, and
    // the question would never be asked. Passing nullopt just clears the pending card.
    const bool asks = card && !removal;
    removal = card;
    if (!asks)
        return;
    const QPointer<BoardColumnView> self(this);
    const QPointer<BoardModel> target = board;
    // The dialog keeps its own copy: clearing the pending card does not change what it removes.
    const Card presented = *card;
    services.confirmations->present(
        *this, removalConfirmation(presented), [self, target, presented](std::optional<qsizetype> button) {
            // The column and the board are checked separately: if the column was replaced while
            // the question was open, the confirmed card is still removed.
            if (self)
                self->removal.reset();
            // Dismissing the question gives an empty optional, which does not equal 0, so only
            // Remove leads to a removal.
            if (button == 0 && target)
                target->removeFromBoard(presented);
        });
}

} // namespace plenko
