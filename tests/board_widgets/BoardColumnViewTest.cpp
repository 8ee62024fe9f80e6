/*
 * Drives one board column, and the list inside it, through its menu, its removal question, drags,
 * clicks, header count and row layout. Tests put cards on the board first and then build a shown
 * column with column(), whose geometry and painting they read. What a menu item or a drop starts
 * can finish later on the event loop, so such results are waited for. The rows alternate between
 * drop targets and cards and end with a hint: n cards make 2n + 2 rows, with row 0 a target and
 * row 1 the first card, or the hint when there is none.
 */
#include "board/widgets/BoardColumnView.h"
#include "board/BoardModel.h"
#include "board/widgets/BoardView.h"
#include "board/widgets/CardColumnModel.h"
#include "board/widgets/CardListView.h"
#include "board/widgets/DropEventOrigin.h"
#include "board/widgets/DropTargets.h"
#include "board/widgets/FilterMenu.h"
#include "board/widgets/StatusLamp.h"
#include "support/BoardFixture.h"
#include "support/CardRows.h"
#include "support/FakeConfirmations.h"
#include "support/MenuReading.h"
#include "support/PaintedImage.h"
#include "support/Printers.h"
#include "widgets/StatusPalette.h"
#include "widgets/Symbols.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

// Matches the action's own text and passes over items without a submenu. When nothing matches it
// records a failure and returns null.
QMenu* submenu(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (action->menu() && action->text() == title)
            return action->menu();
    }
    ADD_FAILURE() << "no submenu " << title.toStdString();
    return nullptr;
}

// Reads the symbol's name from a property of the action instead of comparing icons. An action
// without one gives an empty string, so the list stays in step with the actions.
QStringList symbols(const QMenu& menu)
{
    QStringList shown;
    for (QAction* action : menu.actions())
        shown.append(action->property(Symbols::propertyName()).toString());
    return shown;
}

class BoardColumnViewTest : public test::BoardFixture {
protected:
    // Builds the view with the fixture's confirmations and painter as they are at the time of the
    // call, so a test that wants another painter has to replace the member first. With scrolls
    // false the column behaves as one in a lane, whose list grows with its rows.
    std::unique_ptr<BoardColumnView> column(
        CardStatus status, ProjectFilter lane = ProjectFilter::any(), bool scrolls = true)
    {
        BoardViewServices services;
        services.confirmations = confirmations;
        services.cardPainter = cardPainter;
        auto view = std::make_unique<BoardColumnView>(*model, status, std::move(lane), scrolls, services);
        view->resize(280, 600);
        view->show();
        // Lets the pending show and layout events run, since callers read row positions right
        // away.
        QCoreApplication::processEvents();
        return view;
    }

    // Until the operations the views started have reached the condition and no load runs.
    bool waitUntil(const std::function<bool()>& condition)
    {
        // The condition can hold while a reload is still under way, so the end of loading is
        // awaited too. Gives up with false after ten seconds.
        return QTest::qWaitFor([&] { return condition() && !model->isLoading(); }, 10000);
    }

    static std::unique_ptr<QMimeData> files(const QByteArray& uris)
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(u"text/uri-list"_s, uris);
        return data;
    }

    // Keeps the questions the view asks and lets the test answer them, so that no dialog blocks
    // the run.
    std::shared_ptr<test::FakeConfirmations> confirmations = std::make_shared<test::FakeConfirmations>();
    std::shared_ptr<const CardCellPainter> cardPainter = makeCardCellPainter();
};

// The board's painter, counting how often it is asked for a card's height.
class CountingPainter final : public CardCellPainter {
public:
    int height(const CardFaceValues& face, int width, const QFont& font) const override
    {
        ++measured;
        // Passes the real painter's height on, so the layout under test is the one the board has.
        return painter->height(face, width, font);
    }
    void paint(QPainter& into, const QRect& rect, const CardFaceValues& face, const Pointer& pointer,
        const QPalette& palette, const QFont& font) const override
    {
        ++painted;
        painter->paint(into, rect, face, pointer, palette, font);
    }

    // Mutable because the view holds the painter as const and both overrides are const.
    mutable int measured = 0;
    mutable int painted = 0;

private:
    const std::shared_ptr<const CardCellPainter> painter = makeCardCellPainter();
};

TEST_F(BoardColumnViewTest, TheMenuOffersEveryActionInItsOrder)
{
    addCard(u"alpha"_s);
    reload();
    const auto view = column(CardStatus::notStarted);
    const auto menu = view->cardMenu(current(u"alpha"_s));
    // menuTexts() writes a separator as "-" and marks an item that has a submenu with " >"; the
    // action's own text is plain "Status", which is what submenu() looks for.
    EXPECT_EQ(test::menuTexts(*menu),
        (QStringList {u"Open in File Manager"_s, u"Copy Briefing"_s, u"Start Timer"_s, u"-"_s, u"Move to Top"_s,
            u"Move Up"_s, u"Move Down"_s, u"Move to Bottom"_s, u"Status >"_s, u"Priority >"_s, u"Project >"_s, u"-"_s,
            u"Remove from Board…"_s}));
    // A single card has nowhere to move to, yet its four moves stay enabled like the rest.
    for (QAction* action : menu->actions()) {
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
    }

    const QMenu* statuses = submenu(*menu, u"Status"_s);
    EXPECT_EQ(test::menuTexts(*statuses),
        (QStringList {u"Not Started"_s, u"In Progress"_s, u"Waiting on Others"_s, u"Complete"_s}));
    EXPECT_EQ(symbols(*statuses),
        (QStringList {
            u"largecircle.fill.circle"_s, u"circle.lefthalf.filled"_s, u"hourglass"_s, u"checkmark.circle.fill"_s}))
        << "the current status is marked";
    const QMenu* priorities = submenu(*menu, u"Priority"_s);
    EXPECT_EQ(
        test::menuTexts(*priorities), (QStringList {u"Now"_s, u"Next"_s, u"Today"_s, u"This Week"_s, u"Later"_s}));
    EXPECT_EQ(
        symbols(*priorities), (QStringList {u"flag.fill"_s, u"flag"_s, u"sun.max"_s, u"calendar"_s, u"flag.slash"_s}));
    EXPECT_EQ(
        test::menuTexts(*submenu(*menu, u"Project"_s)), (QStringList {u"None"_s, u"-"_s, u"-"_s, u"New Project…"_s}))
        << "no projects: two separators side by side";
}

// A name may hold a direction override ("rtl" + U+202E + "evil" reads "rtllive"); wherever the board shows
// one beside other text, it is one isolated run that cannot turn that text around.
TEST_F(BoardColumnViewTest, NamesInMenusAndQuestionsAreIsolatedRuns)
{
    const QString folder = u"rtl\u202Eevil"_s;
    const QString project = u"\u202Egpj.exe"_s;
    addProject(project);
    addCard(folder);
    test::await(database->findOrCreateTag(u"\u202Egat"_s));
    reload();
    const auto view = column(CardStatus::notStarted);
    const auto menu = view->cardMenu(current(folder));
    // Entries 0 and 1 are None and a separator, so the only project is at 2. U+2068 opens the
    // isolate and U+2069 closes it, which confines the override to the name.
    EXPECT_EQ(test::menuTexts(*submenu(*menu, u"Project"_s)).at(2), u"\u2068\u202Egpj.exe\u2069"_s);
    // The quotation marks stay outside the isolate, as they belong to the sentence and not to the
    // name.
    EXPECT_EQ(BoardColumnView::removalConfirmation(current(folder)).title,
        u"Remove “\u2068rtl\u202Eevil\u2069” from the board?"_s);
    EXPECT_EQ(
        BoardView::droppedFilesConfirmation({{QUrl::fromLocalFile(u"/home/ana/"_s + folder), {u"a.txt"_s}}}).title,
        u"Add “\u2068rtl\u202Eevil\u2069” to the board?"_s);

    // The filter menu lists projects and tags by name, so both kinds need the same wrapping.
    QMenu filters;
    FilterMenu::fill(filters, *model, view->palette());
    const QStringList entries = test::menuTexts(filters);
    EXPECT_TRUE(entries.contains(u"\u2068\u202Egpj.exe\u2069"_s)) << entries.join(u", "_s).toStdString();
    EXPECT_TRUE(entries.contains(u"\u2068\u202Egat\u2069"_s)) << entries.join(u", "_s).toStdString();
}

TEST_F(BoardColumnViewTest, TheMenuFollowsTheBoardAsItOpens)
{
    // An ampersand in a menu text marks a mnemonic unless it is doubled, hence "A && B" below; the
    // markup in the other name has to show as plain text.
    addProject(u"A & B"_s);
    addProject(u"<b>Bold</b>"_s);
    const Card lost = addCard(u"lost"_s);
    addCard(u"here"_s);
    reload();
    // The folder goes: the card is stranded.
    QDir(folderOf(u"lost"_s)).removeRecursively();
    // The model learns that the folder is gone from this second load; during the first it was
    // still there.
    reload();
    const auto view = column(CardStatus::notStarted);

    const auto strandedMenu = view->cardMenu(current(u"lost"_s));
    // Compares the last four entries: Locate sits in a group of its own just above the removal.
    EXPECT_EQ(test::menuTexts(*strandedMenu).mid(test::menuTexts(*strandedMenu).size() - 4),
        (QStringList {u"-"_s, u"Locate…"_s, u"-"_s, u"Remove from Board…"_s}));
    const auto plainMenu = view->cardMenu(current(u"here"_s));
    EXPECT_FALSE(test::menuTexts(*plainMenu).contains(u"Locate…"_s));
    EXPECT_EQ(test::menuTexts(*submenu(*plainMenu, u"Project"_s)),
        (QStringList {u"None"_s, u"-"_s, u"<b>Bold</b>"_s, u"A && B"_s, u"-"_s, u"New Project…"_s}))
        << "names as they are, their ampersand no mnemonic";

    // Sorting by priority: one hint in place of the four moves; it turns the sorting off.
    model->setSortByPriority(true);
    const auto sortedMenu = view->cardMenu(current(u"here"_s));
    // Entries 0 to 3 are the two folder actions, the timer and a separator. The hint stands at 4,
    // and Status follows at 5 where Move Up would otherwise be.
    EXPECT_EQ(test::menuTexts(*sortedMenu).mid(4, 2),
        (QStringList {u"Sorting by Priority — turn off to reorder by hand"_s, u"Status >"_s}));
    test::menuItem(*sortedMenu, u"Sorting by Priority — turn off to reorder by hand"_s)->trigger();
    EXPECT_FALSE(model->sortByPriority());
    EXPECT_EQ(test::menuTexts(*view->cardMenu(current(u"here"_s))).at(4), u"Move to Top"_s);

    // The item opens the managing of projects and tags. The menu was built before the sorting went
    // on and off, and still works.
    test::menuItem(*submenu(*plainMenu, u"Project"_s), u"New Project…"_s)->trigger();
    EXPECT_TRUE(model->isManagingTaxonomy());
    (void)lost;
}

TEST_F(BoardColumnViewTest, TheTimerItemIsDecidedWhenItRuns)
{
    addCard(u"alpha"_s);
    addCard(u"beta"_s);
    reload();
    const auto view = column(CardStatus::notStarted);
    const auto alphaMenu = view->cardMenu(current(u"alpha"_s));
    // Entry 2 follows the two folder actions. Asserted, because the rest of the test triggers the
    // item by its position.
    ASSERT_EQ(alphaMenu->actions().at(2)->text(), u"Start Timer"_s);

    test::await(timer->start(current(u"alpha"_s)));
    EXPECT_EQ(view->cardMenu(current(u"alpha"_s))->actions().at(2)->text(), u"Stop Timer"_s);
    EXPECT_EQ(view->cardMenu(current(u"beta"_s))->actions().at(2)->text(), u"Start Timer"_s)
        << "only the tracked card reads Stop";

    // The menu was built before the timer ran: its item stops the running timer all the same.
    alphaMenu->actions().at(2)->trigger();
    // The stop runs on after trigger() has returned, so it is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timer->isRunning(); }, 10000));
    EXPECT_TRUE(timer->justStopped()) << "a stop by hand asks for a rating";

    // No timer runs now, so the same item starts one, for the card whose menu it is in.
    view->cardMenu(current(u"beta"_s))->actions().at(2)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return timer->isTracking(current(u"beta"_s).id); }, 10000));
}

TEST_F(BoardColumnViewTest, MenuItemsStartTheBoardsOperations)
{
    addCard(u"alpha"_s);
    addCard(u"beta"_s);
    reload();
    const auto view = column(CardStatus::notStarted);
    test::menuItem(*view->cardMenu(current(u"alpha"_s)), u"Move Down"_s)->trigger();
    // The cards start as alpha, beta; one step down for alpha puts beta first.
    EXPECT_TRUE(
        waitUntil([&] { return model->cardsInColumn(CardStatus::notStarted).first().displayName == u"beta"_s; }));

    test::menuItem(*submenu(*view->cardMenu(current(u"alpha"_s)), u"Status"_s), u"Complete"_s)->trigger();
    EXPECT_TRUE(waitUntil([&] { return current(u"alpha"_s).status == CardStatus::complete; }));
    // Alpha now belongs to the complete column, so of the two cards beta alone is counted here.
    EXPECT_EQ(view->headerCount(), 1);

    test::menuItem(*view->cardMenu(current(u"beta"_s)), u"Open in File Manager"_s)->trigger();
    // Revealing a folder changes no card, so the test waits for the workspace's record of it and
    // not for a load.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !workspace->revealed.isEmpty(); }, 10000));
}

TEST_F(BoardColumnViewTest, RemovalAsksWithTheFolderNameAndEveryCloseClearsThePendingCard)
{
    const Card alpha = addCard(u"alpha"_s);
    // Gives the card a title unlike its folder's name, so the question shows which of the two it
    // uses.
    test::await(database->setCardText(u"A title of its own"_s, Database::CardTextColumn::title, alpha.id));
    reload();
    const auto view = column(CardStatus::notStarted);

    test::menuItem(*view->cardMenu(current(u"alpha"_s)), u"Remove from Board…"_s)->trigger();
    ASSERT_EQ(confirmations->asked.size(), 1);
    const Confirmation& asked = confirmations->asked.first().confirmation;
    EXPECT_EQ(asked.title, u"Remove \u201Calpha\u201D from the board?"_s) << "the folder's name, not the title";
    EXPECT_EQ(asked.message, u"The folder stays exactly where it is. Plenko only stops tracking it."_s);
    EXPECT_EQ(asked.buttons,
        (QList<Confirmation::Button> {{u"Remove"_s, Confirmation::Button::Role::destructive},
            {u"Cancel"_s, Confirmation::Button::Role::cancel}}));
    EXPECT_EQ(confirmations->asked.first().parent, view.get());
    // The card asked about is kept while the question is open; every way of closing it has to
    // clear this again.
    EXPECT_EQ(view->pendingRemoval(), current(u"alpha"_s));

    confirmations->answer(u"Cancel"_s);
    EXPECT_EQ(view->pendingRemoval(), std::nullopt);
    // Setting the pending card puts the question again without going through the menu.
    view->setPendingRemoval(current(u"alpha"_s));
    confirmations->answer(std::nullopt);
    EXPECT_EQ(view->pendingRemoval(), std::nullopt) << "Escape or the title bar";
    // Gives an operation started by mistake the chance to run before the card is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(model->cards().size(), 1);
    EXPECT_FALSE(model->isLoading()) << "nothing was started";

    view->setPendingRemoval(current(u"alpha"_s));
    confirmations->answer(u"Remove"_s);
    EXPECT_EQ(view->pendingRemoval(), std::nullopt);
    // The pending card is cleared with the answer itself, while the card leaves the board only
    // once the operation and its reload are through.
    EXPECT_TRUE(waitUntil([&] { return model->cards().isEmpty(); }));
    EXPECT_EQ(view->headerCount(), 0);
}

TEST_F(BoardColumnViewTest, OnlyTheTargetsAndTheHintTakeDrops)
{
    addCard(u"alpha"_s);
    addCard(u"beta"_s);
    addCard(u"gamma"_s);
    reload();
    const auto view = column(CardStatus::notStarted);
    CardListView& list = view->cardList();
    const auto card = cardItemProvider(current(u"beta"_s));
    // Asks for the verdict on a card dragged from this process, without sending any event.
    const auto decide = [&](QPoint at) { return list.dropAt(at, *card, DragOrigin::thisProcess, Qt::MoveAction); };

    QList<qint64> positions;
    for (int row = 0; row < list.columnModel().rowCount(); ++row) {
        const QRect cell = list.visualRect(list.columnModel().index(row));
        const auto decision = decide(cell.center());
        if (list.columnModel().kind(row) == CardColumnModel::RowKind::card) {
            EXPECT_FALSE(decision) << "a card face takes no drop";
            continue;
        }
        ASSERT_TRUE(decision) << row;
        EXPECT_EQ(decision->row, row);
        EXPECT_EQ(decision->action, Qt::MoveAction);
        positions.append(decision->position);
    }
    // Three cards make eight rows. The cards at 1, 3 and 5 refuse, and rows 0, 2, 4, 6 and 7 give
    // 0, 1, 2, 3 and 3: the target below the last card and the hint both append.
    EXPECT_EQ(positions, (QList<qint64> {0, 1, 2, 3, 3})) << "n + 2 targets, two of them at n";

    // The space around the last target, and below the rows, take nothing.
    const QRect last = list.visualRect(list.columnModel().index(list.columnModel().rowCount() - 1));
    // The row is 8 pixels taller than the target drawn in it. A point 4 pixels below its top
    // therefore misses the target, and one 30 pixels down hits it.
    EXPECT_EQ(last.height(), CardListView::lastDropTargetHeight + 8);
    EXPECT_FALSE(decide(QPoint(last.center().x(), last.top() + 4)));
    EXPECT_TRUE(decide(QPoint(last.center().x(), last.top() + 30)));
    EXPECT_FALSE(decide(QPoint(last.center().x(), last.bottom() + 20)));

    // A card is believed only from this process; files only as copies.
    const QPoint target = list.visualRect(list.columnModel().index(2)).center();
    EXPECT_FALSE(list.dropAt(target, *card, DragOrigin::elsewhere, Qt::MoveAction));
    const auto folder = files("file:///home/ana/Work/launch\r\n");
    // The source offers both actions and the copy is picked. Where it offers a move alone, as
    // below, the drop is refused, so a folder is not moved by dropping it.
    const auto copy = list.dropAt(target, *folder, DragOrigin::elsewhere, Qt::CopyAction | Qt::MoveAction);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->action, Qt::CopyAction);
    EXPECT_FALSE(list.dropAt(target, *folder, DragOrigin::elsewhere, Qt::MoveAction));
    // A web address is a valid entry of the list but names no local file.
    EXPECT_FALSE(list.dropAt(target, *files("https://example.com/x\r\n"), DragOrigin::elsewhere, Qt::CopyAction));

    // A drag that comes in over a card is taken, so that its moves follow, but lights nothing until it
    // reaches a target.
    const QPoint face = list.visualRect(list.columnModel().index(1)).center();
    QDragEnterEvent enter(face, Qt::CopyAction, folder.get(), Qt::LeftButton, Qt::NoModifier);
    // Drag events go to the viewport, since that is the widget a scroll area receives them on.
    QCoreApplication::sendEvent(list.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(list.targetedRow(), std::nullopt);
    QDragMoveEvent overFace(face, Qt::CopyAction, folder.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &overFace);
    EXPECT_FALSE(overFace.isAccepted());
    QDragMoveEvent overTarget(target, Qt::CopyAction, folder.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &overTarget);
    EXPECT_TRUE(overTarget.isAccepted());
    // Row 2 is the target between the first card and the second.
    EXPECT_EQ(list.targetedRow(), 2);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(list.viewport(), &leave);
    EXPECT_EQ(list.targetedRow(), std::nullopt);
}

// The target a drag is over lights up over a moment, and dims the same way once the drag has left.
TEST_F(BoardColumnViewTest, ATargetFadesInUnderADragAndOutAfterIt)
{
    addCard(u"alpha"_s);
    reload();
    // The card is in another column, so this one is empty: row 0 is a target and row 1 the hint.
    const auto view = column(CardStatus::inProgress);
    CardListView& list = view->cardList();
    const QColor accent = StatusPalette::accent(CardStatus::inProgress).resolve(list.palette());
    const QPoint target = list.visualRect(list.columnModel().index(0)).center();
    // Counts the pixels of the status's accent in a fresh grab of the list, so what is tested is
    // the painting and not a stored value.
    const auto lit = [&] { return test::pixelsOf(list.viewport()->grab().toImage(), accent, {}, 2); };
    ASSERT_EQ(lit(), 0);

    const auto folder = files("file:///home/ana/Work/launch\r\n");
    QDragEnterEvent enter(target, Qt::CopyAction, folder.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &enter);
    ASSERT_EQ(list.targetedRow(), 0);
    QVariantAnimation* fade = list.targetFade().fade(0);
    ASSERT_TRUE(fade);
    // The test sets the animation's time by hand, so the result does not depend on how fast the
    // machine runs.
    fade->setCurrentTime(0);
    EXPECT_EQ(lit(), 0) << "not at once";
    fade->setCurrentTime(DropTargetFade::duration);
    // Kept so that the first moment of fading out can be compared with the fully lit bar.
    const int bar = lit();
    EXPECT_GT(bar, 100) << "the bar, in the status's accent";

    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(list.viewport(), &leave);
    // The same animation object serves both ways. After the leave, time 0 is the lit end and the
    // full duration the dark one.
    ASSERT_EQ(list.targetFade().fade(0), fade);
    fade->setCurrentTime(0);
    EXPECT_EQ(lit(), bar) << "still lit as the drag leaves";
    fade->setCurrentTime(DropTargetFade::duration);
    EXPECT_EQ(lit(), 0);
}

TEST_F(BoardColumnViewTest, ADropHandsItsItemsOnAsReadInsideTheEvent)
{
    addCard(u"alpha"_s);
    reload();
    const auto view = column(CardStatus::complete);
    CardListView& list = view->cardList();
    QSignalSpy dropped(&list, &CardListView::dropped);
    // The column shows no cards, so row 1 is the hint.
    const QPoint hint = list.visualRect(list.columnModel().index(1)).center();

    {
        auto data = files("file:///home/ana/Work/launch\r\n");
        // Qt hands the moves and the drop to the widget that took the enter.
        QDragEnterEvent enter(hint, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDragMoveEvent move(hint, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &move);
        EXPECT_TRUE(move.isAccepted());
        // Both actions are on offer; files are taken as a copy, and the source is told so.
        EXPECT_EQ(move.dropAction(), Qt::CopyAction);
        EXPECT_EQ(list.targetedRow(), 1) << "the hint lights up";
        QDropEvent drop(hint, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
        // The drag's data is gone before anybody looks at what it carried.
    }
    EXPECT_EQ(list.targetedRow(), std::nullopt);
    ASSERT_EQ(dropped.count(), 1);
    // Read after the block has destroyed the mime data, so the signal has to carry the file
    // addresses themselves and no pointer to the drag.
    const auto items = dropped.first().at(0).value<DroppedItems>();
    EXPECT_EQ(items.fileURLs, QList<QUrl> {QUrl::fromLocalFile(u"/home/ana/Work/launch"_s)});
    // The second argument is the position; in an empty column it can only be 0.
    EXPECT_EQ(dropped.first().at(1).toLongLong(), 0);

    // The column hands the drop to the board, which adds the folder.
    const QString folder = dir.makeFolder(u"folders/dropped"_s);
    auto data = files(QUrl::fromLocalFile(folder).toEncoded() + "\r\n");
    QDragEnterEvent enter(hint, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &enter);
    QDropEvent drop(hint, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &drop);
    // Alpha and the dropped folder make two.
    EXPECT_TRUE(waitUntil([&] { return model->cards().size() == 2; }));

    // A card type from another program lights nothing.
    auto foreign = cardItemProvider(current(u"alpha"_s));
    // The same data is accepted by dropAt() when it is told that the drag began in this process.
    // This event comes from no drag of the application, so the card is not believed.
    QDragEnterEvent foreignEnter(hint, Qt::MoveAction, foreign.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &foreignEnter);
    EXPECT_FALSE(foreignEnter.isAccepted());
    EXPECT_EQ(list.targetedRow(), std::nullopt);
}

TEST_F(BoardColumnViewTest, ClicksSelectAndADoubleClickReveals)
{
    addCard(u"alpha"_s);
    reload();
    const auto view = column(CardStatus::notStarted);
    CardListView& list = view->cardList();
    const QPoint face = list.visualRect(list.columnModel().index(1)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, face);
    EXPECT_EQ(model->selectedCardID(), current(u"alpha"_s).id);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, face);
    // The double click follows a single click and has to reveal the folder once, not once per
    // press.
    EXPECT_TRUE(QTest::qWaitFor([&] { return workspace->revealed.size() == 1; }, 10000));
    // A click beside the cards selects nothing new.
    model->setSelectedCardID(std::nullopt);
    // Row 0 is a drop target. The selection was cleared first, so any card selected by this click
    // would show.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.columnModel().index(0)).center());
    EXPECT_EQ(model->selectedCardID(), std::nullopt);
}

TEST_F(BoardColumnViewTest, TheHeaderCountsTheCardsShown)
{
    const Project launch = addProject(u"Launch"_s);
    addCard(u"alpha"_s);
    const Card beta = addCard(u"beta"_s);
    addCard(u"gamma shown"_s);
    test::await(database->setProject(launch.id, beta.id));
    reload();
    const auto all = column(CardStatus::notStarted);
    // The lane is limited to Launch, which holds beta alone.
    const auto lane = column(CardStatus::notStarted, ProjectFilter::project(launch.id), false);
    EXPECT_EQ(all->headerCount(), 3);
    EXPECT_EQ(lane->headerCount(), 1);
    BoardFilter filter;
    filter.searchText = u"shown"_s;
    model->setFilter(filter);
    // The search matches only "gamma shown". That card is not in the lane, which therefore drops
    // to 0, and both headers follow the filter without a reload.
    EXPECT_EQ(all->headerCount(), 1);
    EXPECT_EQ(lane->headerCount(), 0);

    // A lane's column is as tall as its rows: here the target and the hint.
    QCoreApplication::processEvents();
    CardListView& list = lane->cardList();
    int rowsHeight = 0;
    for (int row = 0; row < list.columnModel().rowCount(); ++row)
        rowsHeight += list.sizeHintForRow(row);
    EXPECT_EQ(list.height(), rowsHeight);
}

// A narrower column wraps a card's chips onto another line: its row grows and the rows below it move down,
// on the plain board and in a lane alike.
TEST_F(BoardColumnViewTest, EveryChangeOfTheWidthMeasuresTheRowsAgain)
{
    const Card tagged = addCard(u"Client onboarding"_s);
    addCard(u"Invoice batch"_s);
    addCard(u"Research notes"_s);
    // Four chips on one card: enough to fit differently at 520 and at 200 pixels, while the other
    // two cards have none.
    for (const QString& name : {u"blocked-on-legal"_s, u"client"_s, u"design review"_s, u"urgent"_s}) {
        const Tag tag = test::await(database->findOrCreateTag(name));
        test::await(database->attachTag(tag.id, tagged.id));
    }
    reload();
    const auto plain = column(CardStatus::notStarted);
    // None of the cards has a project, so the lane shows the same three as the plain column.
    const auto lane = column(CardStatus::notStarted, ProjectFilter::unassigned(), false);

    for (BoardColumnView* view : {plain.get(), lane.get()}) {
        SCOPED_TRACE(view->scrolls() ? "scrolls" : "in a lane");
        CardListView& list = view->cardList();
        const CardColumnModel& rows = list.columnModel();
        // Asks the painter directly for the height at the list's present width. The rows are
        // checked against this, so a height left over from the former width is noticed.
        const auto faceHeight = [&](qsizetype card) {
            return list.cardPainter().height(rows.face(card), list.viewport()->width(), list.font());
        };
        view->resize(520, 600);
        QCoreApplication::processEvents();
        const int wide = faceHeight(0);
        view->resize(200, 600);
        QCoreApplication::processEvents();
        // Were the height the same at both widths, the checks below would pass without any new
        // measuring.
        ASSERT_GT(faceHeight(0), wide) << "the chips wrap at the narrower width";

        int rowsHeight = 0;
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QRect cell = list.visualRect(rows.index(row));
            rowsHeight += cell.height();
            // Targets and the hint have no card index, and their height does not come from the
            // painter.
            if (const std::optional<qsizetype> card = rows.cardIndex(row)) {
                EXPECT_EQ(cell.height(), faceHeight(*card)) << "row " << row;
            }
            if (row + 1 < rows.rowCount()) {
                // bottom() is the last pixel inside a QRect: a row at 40 with a height of 20 ends
                // at 59, and the next has to start at 60. This catches gaps and overlaps.
                EXPECT_EQ(cell.bottom() + 1, list.visualRect(rows.index(row + 1)).top()) << "row " << row;
            }
        }
        if (!view->scrolls()) {
            EXPECT_EQ(list.height(), rowsHeight) << "a lane's list grows with its rows";
        }

        // And back: the rows close up again.
        view->resize(520, 600);
        QCoreApplication::processEvents();
        // Row heights have to shrink as well as grow, back to the one measured at this width
        // before.
        EXPECT_EQ(list.visualRect(rows.index(CardColumnModel::rowOfCard(0))).height(), wide);
    }
}

// Showing a column measures each card once, at the width it is shown at: not first at a provisional
// width, nor again when the scroll bar appears.
TEST_F(BoardColumnViewTest, ShowingAColumnMeasuresEachCardOnce)
{
    constexpr int cardCount = 120;
    // Hands the cards straight to the model, with no folders or database rows behind them.
    model->setCards(test::columnOfCards(cardCount));

    for (const bool scrolls : {true, false}) {
        SCOPED_TRACE(scrolls ? "scrolls" : "in a lane");
        const auto counting = std::make_shared<CountingPainter>();
        // Replaced before column() is called, which passes the member on to the view. The test
        // keeps its own pointer to read the counts.
        cardPainter = counting;
        const auto view = column(CardStatus::notStarted, ProjectFilter::any(), scrolls);
        ASSERT_EQ(view->cardList().scrolls(), scrolls);
        // 120 cards do not fit into 600 pixels, so the scrolling column shows its bar; the lane's
        // list takes the full height and needs none.
        EXPECT_EQ(view->cardList().verticalScrollBar()->isVisible(), scrolls);
        // Once each to lay them out; besides, painting a card measures it, and before the first layout the
        // cards that fill the first screen tell whether a scroll bar is needed.
        EXPECT_GT(counting->painted, 0);
        // With 10 cards painted the limit is 120 + 20 = 140, while measuring every card twice
        // would already take 240.
        EXPECT_LE(counting->measured, cardCount + 2 * counting->painted);
    }
}

// With the inspector open the board narrows: a lane's columns narrow with it, as the board's do, rather
// than keep the width of an empty list and run off the window's edge.
TEST_F(BoardColumnViewTest, ALanesColumnNarrowsAsFarAsABoardColumn)
{
    addCard(u"Client onboarding"_s);
    reload();
    const auto plain = column(CardStatus::notStarted);
    const auto lane = column(CardStatus::notStarted, ProjectFilter::unassigned(), false);
    // Compares the hints themselves, so the lane follows the board column whatever its minimum is.
    EXPECT_EQ(lane->minimumSizeHint().width(), plain->minimumSizeHint().width());
}

TEST_F(BoardColumnViewTest, TheLampSaysWhichStatus)
{
    // Renders a lamp by itself, outside any column, so the pixels depend on the status alone.
    const auto lampAt = [](CardStatus status) {
        StatusLamp lamp(status);
        return lamp.grab().toImage();
    };
    const QImage notStarted = lampAt(CardStatus::notStarted);
    const QImage inProgress = lampAt(CardStatus::inProgress);
    const QImage waiting = lampAt(CardStatus::waiting);
    const int centre = StatusLamp::haloSize / 2;
    // The centre tells a hollow lamp from a filled one: inside the ring the fill is missing.
    EXPECT_NE(notStarted.pixelColor(centre, centre), waiting.pixelColor(centre, centre)) << "a hollow ring";
    EXPECT_GT(inProgress.pixelColor(1, centre).alpha(), 0) << "a halo beyond the lamp";
    // Pixel 1 lies near the left edge, outside the lamp but within a halo. Without a halo it looks
    // like the corner, which the round lamp does not reach.
    EXPECT_EQ(waiting.pixelColor(1, centre), waiting.pixelColor(0, 0)) << "no halo";
    EXPECT_EQ(StatusLamp(CardStatus::waiting).toolTip(), u"Waiting on Others"_s);
}

} // namespace
} // namespace plenko
