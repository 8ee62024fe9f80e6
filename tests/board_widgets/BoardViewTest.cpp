/*
 * These tests build a BoardView over the fixture's model, show it at a fixed size and check it
 * through its child widgets. Most follow one path: projects and cards are added, a reload brings
 * the data into the model, the model's mode, grouping or filter is changed, and the widgets that
 * result are read back. Confirmations come from a fake whose answers the tests supply, so no real
 * question box has to be clicked. Where a result arrives through the event loop, the tests wait on
 * a condition with a time limit. The order matters in setup: cards are stored before the reload,
 * and the grouping or palette is usually set before the view is shown.
 */
#include "board/widgets/BoardView.h"
#include "app/AppearanceSetting.h"
#include "board/BoardModel.h"
#include "board/widgets/BoardColumnView.h"
#include "board/widgets/CardColumnModel.h"
#include "board/widgets/CardListView.h"
#include "board/widgets/ColumnRow.h"
#include "board/widgets/DueSoonView.h"
#include "board/widgets/ProjectDot.h"
#include "board/widgets/ProjectsAndTagsSheet.h"
#include "board/widgets/SwimlaneBoard.h"
#include "support/ApplicationPalette.h"
#include "support/BoardFixture.h"
#include "support/FakeConfirmations.h"
#include "support/Printers.h"
#include "widgets/ErrorBanner.h"
#include "widgets/LinkButton.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string_view>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

class BoardViewTest : public test::BoardFixture {
protected:
    // The view was built on the fixture's model, so it goes before the base class cleans up. The
    // palette is reset after the view is gone, so colours set by one test do not carry into the
    // next.
    void TearDown() override
    {
        view.reset();
        test::setApplicationPalette(QPalette());
        BoardFixture::TearDown();
    }

    // The returned reference belongs to the view member: a second call in the same test replaces
    // the view and leaves earlier references dangling. The fixed size keeps what fits on screen,
    // and so the scrolling and lane tests, repeatable.
    BoardView& show()
    {
        BoardViewServices services;
        services.confirmations = confirmations;
        view = std::make_unique<BoardView>(*model, services);
        view->resize(1180, 700);
        view->show();
        QCoreApplication::processEvents();
        // Showing may activate the application, which reloads; a reload queued last ends after it.
        reload();
        return *view;
    }

    // That many projects, "Project 00" on, each with a card of its own, "card 0" on; the board reloaded.
    void addLanes(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The number is padded to two digits, so 7 gives "Project 07" and the names sort as
            // text in the same order as their numbers.
            const Project project = addProject(u"Project %1"_s.arg(i, 2, 10, QLatin1Char('0')));
            const Card card = addCard(u"card %1"_s.arg(i));
            test::await(database->setProject(project.id, card.id));
        }
        // The projects were assigned through the database, so the model needs a reload to learn of
        // them.
        reload();
    }

    // The board grouped by project, shown; null when it shows no lanes.
    SwimlaneBoard* showLanes()
    {
        // The grouping is set before the view exists, so the view comes up with lanes instead of
        // switching to them.
        model->setGroupByProject(true);
        return qobject_cast<SwimlaneBoard*>(show().mainWidget());
    }

    // The condition counts only once the model has stopped loading, so a test does not go on in
    // the middle of a reload. It is evaluated repeatedly and so should have no side effects. The
    // result is false after ten seconds without success.
    bool waitUntil(const std::function<bool()>& condition)
    {
        return QTest::qWaitFor([&] { return condition() && !model->isLoading(); }, 10000);
    }

    // Reads the statuses from the first row of columns under the current main widget, in the row's
    // own order. An empty list stands both for a row without columns and for no row at all.
    QList<CardStatus> shownColumns() const
    {
        QList<CardStatus> statuses;
        const auto* row = view->mainWidget()->findChild<ColumnRow*>();
        if (!row)
            return statuses;
        for (const BoardColumnView* column : row->columns())
            statuses.append(column->status());
        return statuses;
    }

    // Shared with the view through its services, so an answer given here reaches the question the
    // view asked. GoogleTest makes a new fixture object for each test, so no question carries
    // over.
    std::shared_ptr<test::FakeConfirmations> confirmations = std::make_shared<test::FakeConfirmations>();
    std::unique_ptr<BoardView> view;
};

TEST_F(BoardViewTest, TheBannerShowsTheBoardsErrorFirstAndDismissClearsBoth)
{
    BoardView& board = show();
    ErrorBanner* banner = board.errorBanner();
    EXPECT_FALSE(banner->isVisible());

    // The markup and the ampersand show that the text is displayed as written, not read as rich
    // text.
    model->setErrorMessage(u"<b>Board</b> & broken"_s);
    // A card the database does not hold: the timer's start fails.
    Card stranger;
    stranger.id = u"NOT-ON-THE-BOARD"_s;
    test::await(timer->start(stranger));
    ASSERT_TRUE(timer->errorMessage());
    // Both errors are set now, the timer's being the later one, yet the board's text is shown:
    // precedence decides, not recency.
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->message(), u"<b>Board</b> & broken"_s);
    EXPECT_EQ(banner->messageLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(banner->messageLabel()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));

    banner->dismissButton()->click();
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_EQ(timer->errorMessage(), std::nullopt);
    EXPECT_FALSE(banner->isVisible());

    // The timer's own text shows when the board has none.
    test::await(timer->start(stranger));
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->message(), *timer->errorMessage());
    banner->dismissButton()->click();
    EXPECT_FALSE(banner->isVisible());
}

TEST_F(BoardViewTest, TheMainAreaFollowsTheModeThenTheGrouping)
{
    BoardView& board = show();
    EXPECT_EQ(board.mainArea(), BoardView::MainArea::columns);
    EXPECT_EQ(shownColumns(),
        (QList<CardStatus> {
            CardStatus::notStarted, CardStatus::inProgress, CardStatus::waiting, CardStatus::complete}));

    model->editFilter([](BoardFilter& filter) { filter.visibleStatuses.remove(CardStatus::inProgress); });
    // The layout has to run before the column positions are read below.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownColumns(), (QList<CardStatus> {CardStatus::notStarted, CardStatus::waiting, CardStatus::complete}));
    const auto* row = board.mainWidget()->findChild<ColumnRow*>();
    const QList<BoardColumnView*> columns = row->columns();
    // QRect::right() is left plus width minus one, hence the extra 1. A column at 0 with width 200
    // has its right at 199; if the next starts at 211, the gap is 211 - 199 - 1 = 11.
    EXPECT_EQ(columns.at(1)->geometry().left() - columns.at(0)->geometry().right() - 1, 11) << "no gap left behind";
    model->editFilter([](BoardFilter& filter) { filter.visibleStatuses.clear(); });
    EXPECT_EQ(shownColumns(), QList<CardStatus>()) << "an empty row";

    model->setGroupByProject(true);
    EXPECT_EQ(board.mainArea(), BoardView::MainArea::swimlanes);
    EXPECT_TRUE(qobject_cast<SwimlaneBoard*>(board.mainWidget()));
    // The grouping is still on here, which is what lets the next check prove that the mode is
    // looked at first.
    model->setMode(BoardMode::dueSoon);
    EXPECT_EQ(board.mainArea(), BoardView::MainArea::dueSoon) << "due soon wins over the grouping";
    EXPECT_TRUE(qobject_cast<DueSoonView*>(board.mainWidget()));
    model->setMode(BoardMode::board);
    model->setGroupByProject(false);
    EXPECT_EQ(board.mainArea(), BoardView::MainArea::columns);
    EXPECT_EQ(board.minimumSize(), QSize(940, 500));
}

TEST_F(BoardViewTest, LanesAreTitledByProjectAndTheBoardWithoutLanesSaysSo)
{
    const Project launch = addProject(u"Launch & Web"_s);
    addProject(u"Empty"_s);
    const Card alpha = addCard(u"alpha"_s);
    addCard(u"beta"_s);
    test::await(database->setProject(launch.id, alpha.id));
    reload();
    model->setGroupByProject(true);
    BoardView& board = show();
    auto* lanes = qobject_cast<SwimlaneBoard*>(board.mainWidget());
    ASSERT_TRUE(lanes);
    // The project without cards gets no lane, and the lane for cards without a project comes last.
    EXPECT_EQ(lanes->laneIDs(), (QList<QString> {launch.id, Swimlane::unassignedID()}));
    EXPECT_EQ(lanes->laneTitle(launch.id), u"Launch & Web"_s);
    EXPECT_EQ(lanes->laneTitle(Swimlane::unassignedID()), u"No Project"_s);
    EXPECT_TRUE(lanes->findChild<QWidget*>(u"lane-"_s + launch.id)->findChild<ProjectDot*>());
    EXPECT_FALSE(lanes->findChild<QWidget*>(u"lane-"_s + Swimlane::unassignedID())->findChild<ProjectDot*>())
        << "no dot without a project";
    EXPECT_FALSE(lanes->emptyLabel()->isVisible());
    // The launch lane counts its own card alone; beta lies in the other lane and must not be
    // added.
    EXPECT_EQ(lanes->row(launch.id)->columns().first()->headerCount(), 1);

    BoardFilter filter;
    filter.searchText = u"nothing like it"_s;
    // The lanes widget fetched earlier is used again below, so the filter has to empty it in place
    // rather than replace it.
    model->setFilter(filter);
    EXPECT_TRUE(lanes->laneIDs().isEmpty());
    EXPECT_TRUE(lanes->emptyLabel()->isVisible());
    EXPECT_EQ(lanes->emptyLabel()->text(), u"No cards match the current filter."_s);
    model->setGroupByProject(false);
    EXPECT_FALSE(board.mainWidget()->findChild<QLabel*>(u"noLanes"_s)) << "only the grouped board says it";
}

TEST_F(BoardViewTest, LanesAreBuiltAsTheyComeIntoReach)
{
    addLanes(30);
    model->setGroupByProject(true);
    BoardView& board = show();
    auto* lanes = qobject_cast<SwimlaneBoard*>(board.mainWidget());
    ASSERT_TRUE(lanes);
    ASSERT_EQ(lanes->laneIDs().size(), 30);
    // A lane that is known but not yet built has no row, so counting the rows that are not null
    // tells how many have been built.
    const auto built = [&] {
        int count = 0;
        for (const QString& id : lanes->laneIDs())
            count += lanes->row(id) ? 1 : 0;
        return count;
    };
    const int first = built();
    EXPECT_GT(first, 2);
    EXPECT_LT(first, 30) << "the lanes far below wait";
    EXPECT_TRUE(lanes->row(lanes->laneIDs().first()));
    EXPECT_EQ(lanes->laneTitle(lanes->laneIDs().last()), u"Project 29"_s) << "every header is there";

    lanes->verticalScrollBar()->setValue(lanes->verticalScrollBar()->maximum());
    EXPECT_GT(built(), first);
    // Building lanes may change the height of the content and move the maximum, so one jump to the
    // end need not reach the last lane. The jump is repeated at most ten times and stops early
    // once all 30 are built.
    for (int i = 0; i < 10 && built() < 30; ++i)
        lanes->verticalScrollBar()->setValue(lanes->verticalScrollBar()->maximum());
    EXPECT_EQ(built(), 30);
}

TEST_F(BoardViewTest, DroppedFilesAskWithTheFolderOrTheirNumber)
{
    // The confirmation is made from the list of drops alone, so no view has to be shown. One drop
    // is titled by the last part of its folder's path, several by their number, and an empty list
    // gives an empty title.
    const auto drop = [](const QString& folder) {
        return PendingFileDrop {QUrl::fromLocalFile(folder), {u"notes.txt"_s}};
    };
    const Confirmation one = BoardView::droppedFilesConfirmation({drop(u"/home/ana/Alpha"_s)});
    EXPECT_EQ(one.title, u"Add \u201CAlpha\u201D to the board?"_s);
    EXPECT_EQ(one.message,
        u"Plenko tracks folders, not files. The enclosing folder can be added instead, with the dropped file(s) on its "
        "checklist.\n\nYour desktop needs you to choose the folder yourself before Plenko can read it."_s);
    EXPECT_EQ(one.buttons,
        (QList<Confirmation::Button> {{u"Choose Folder…"_s, Confirmation::Button::Role::accept},
            {u"Cancel"_s, Confirmation::Button::Role::cancel}}));
    EXPECT_EQ(BoardView::droppedFilesConfirmation({drop(u"/a/One"_s), drop(u"/a/Two"_s), drop(u"/a/Three"_s)}).title,
        u"Add 3 folders to the board?"_s);
    EXPECT_EQ(BoardView::droppedFilesConfirmation({}).title, QString());
}

TEST_F(BoardViewTest, CancellingTheDroppedFilesEmptiesThemAndChoosingKeepsThemForThePanels)
{
    show();
    const QString alpha = dir.makeFolder(u"folders/Alpha"_s);
    const QList<PendingFileDrop> drops {{QUrl::fromLocalFile(alpha), {u"notes.txt"_s}}};

    model->setPendingFileDrops(drops);
    ASSERT_EQ(confirmations->asked.size(), 1);
    confirmations->answer(u"Cancel"_s);
    EXPECT_TRUE(model->pendingFileDrops().isEmpty());
    model->setPendingFileDrops(drops);
    // No value stands for a question closed without pressing a button; it has to count as a
    // cancel.
    confirmations->answer(std::nullopt);
    EXPECT_TRUE(model->pendingFileDrops().isEmpty()) << "Escape";
    // A panel would open through the event loop, so pending events run first; otherwise the check
    // could pass merely because it came too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(openPanel->requests.isEmpty()) << "no panel after a cancel";

    model->setPendingFileDrops(drops);
    confirmations->answer(u"Choose Folder…"_s);
    EXPECT_EQ(model->pendingFileDrops(), drops) << "closing the question does not empty them first";
    // The panel is requested some time after the answer. The drops have to survive until then,
    // since the panel starts in their folder, and they are emptied once it has been requested.
    EXPECT_TRUE(waitUntil([&] { return !openPanel->requests.isEmpty(); }));
    ASSERT_EQ(openPanel->requests.size(), 1);
    EXPECT_EQ(openPanel->requests.first().directoryURL, QUrl::fromLocalFile(alpha));
    EXPECT_TRUE(model->pendingFileDrops().isEmpty());
    EXPECT_TRUE(confirmations->asked.isEmpty()) << "nothing left to ask about";
}

TEST_F(BoardViewTest, TheSheetIsShownWhileTheBoardAsksAndClosingItTellsTheBoard)
{
    BoardView& board = show();
    model->setManagingTaxonomy(true);
    ASSERT_TRUE(board.taxonomySheet());
    EXPECT_TRUE(board.taxonomySheet()->isVisible());
    board.taxonomySheet()->reject();
    EXPECT_FALSE(model->isManagingTaxonomy()) << "Escape or the title bar";
    // Lets whatever the closing queued run before the board asks again. The sheet is then fetched
    // anew, as it need not be the same object.
    QCoreApplication::processEvents();
    model->setManagingTaxonomy(true);
    ASSERT_TRUE(board.taxonomySheet());
    board.taxonomySheet()->findChild<QPushButton*>(u"done"_s)->click();
    EXPECT_FALSE(model->isManagingTaxonomy());
}

// As after "New Project…" in a card's project menu: the board window holds the keyboard when the sheet opens.
TEST_F(BoardViewTest, TheOpenedSheetTakesTheTypingIntoTheNewProjectsNameAndReturnThereAddsIt)
{
    BoardView& board = show();
    board.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&board));
    model->setManagingTaxonomy(true);
    ProjectsAndTagsSheet* sheet = board.taxonomySheet();
    ASSERT_TRUE(sheet);
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    // The window system may report the window active before QApplication does, and the focus check
    // below relies on the latter.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == sheet; }, 3000));
    auto* name = sheet->findChild<QLineEdit*>(u"newProjectName"_s);
    // The keys below are sent to the window, not to the field, so they reach the name only if
    // opening the sheet put the focus there.
    EXPECT_EQ(QApplication::focusWidget(), name);

    // Keys go where the window's keyboard focus is, as the user's do.
    for (const char key : std::string_view("Garden"))
        QTest::keyClick(sheet->windowHandle(), key);
    EXPECT_EQ(name->text(), u"Garden"_s);
    QTest::keyClick(sheet->windowHandle(), Qt::Key_Return);
    // The project is stored asynchronously. The test started with no projects, so a count of one
    // means that this one has arrived.
    EXPECT_TRUE(waitUntil([&] { return model->projects().size() == 1; }));
    EXPECT_EQ(model->projects().first().name, u"Garden"_s);
    EXPECT_TRUE(model->isManagingTaxonomy()) << "Return in the field is not Done";
    EXPECT_TRUE(sheet->isVisible());

    // Return where no field has the keyboard is Done.
    auto* colour = sheet->findChild<QWidget*>(u"newProjectColor"_s);
    colour->setFocus(Qt::TabFocusReason);
    // With the focus still in the name field, Return would test adding a project again instead of
    // Done.
    ASSERT_EQ(QApplication::focusWidget(), colour);
    QTest::keyClick(sheet->windowHandle(), Qt::Key_Return);
    EXPECT_FALSE(model->isManagingTaxonomy());
}

TEST_F(BoardViewTest, AnActivationDuringALoadStartsNone)
{
    BoardView& board = show();
    // The signal is counted once when a load starts and once when it ends, so two loads give 4. A
    // load started by the activation as well would give 6.
    QSignalSpy loading(model.get(), &BoardModel::isLoadingChanged);
    model->reload();
    ASSERT_TRUE(model->isLoading());
    board.applicationBecameActive();
    reload();
    EXPECT_EQ(loading.count(), 4) << "the first load and the last, each on and off once";

    // Here the activation starts one load and the fixture's reload another, again two signals
    // each.
    loading.clear();
    board.applicationBecameActive();
    reload();
    EXPECT_EQ(loading.count(), 4) << "outside a load an activation reloads";
}

// A card's menu stays open while the board goes on: switching the grouping off deletes the lanes with
// their columns, and the open menu goes with its column, once.
TEST_F(BoardViewTest, ACardsMenuOpenWhileItsLaneGoesIsDeletedWithItsColumnOnce)
{
    const Project launch = addProject(u"Launch"_s);
    const Card alpha = addCard(u"alpha"_s);
    test::await(database->setProject(launch.id, alpha.id));
    reload();
    SwimlaneBoard* lanes = showLanes();
    ASSERT_TRUE(lanes);
    ASSERT_TRUE(lanes->row(launch.id));
    // A QPointer turns null when its object is deleted, which is how the end of the test sees the
    // column and the menu go. The list reference below has no such guard and must not be used once
    // the grouping is off.
    QPointer<BoardColumnView> column = lanes->row(launch.id)->columns().first();
    CardListView& list = column->cardList();
    ASSERT_EQ(list.columnModel().kind(1), CardColumnModel::RowKind::card);

    // Comes while the menu is open, however it is shown.
    QTimer::singleShot(0, model.get(), [this] { model->setGroupByProject(false); });
    const QPoint face = list.visualRect(list.columnModel().index(1)).center();
    // visualRect() is in viewport coordinates, so the event goes to the viewport, and the global
    // position is mapped from there too.
    QContextMenuEvent request(QContextMenuEvent::Mouse, face, list.viewport()->mapToGlobal(face));
    QCoreApplication::sendEvent(list.viewport(), &request);
    const QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu) << "the menu is open, and the request has returned";
    EXPECT_TRUE(menu->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(menu->actions().first()->text(), u"Open in File Manager"_s);

    // Runs the event loop so that the timer fires and the lanes go. A menu deleted twice would
    // bring the test down here.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->mainArea() == BoardView::MainArea::columns; }, 10000));
    EXPECT_FALSE(column);
    EXPECT_FALSE(menu);
}

// A drag the board takes scrolls the lanes while it is near their bottom or top edge, over a column or
// between them, and stops with the drag; one the board does not take scrolls nothing.
TEST_F(BoardViewTest, ADragNearTheLanesEdgeScrollsThem)
{
    addLanes(12);
    SwimlaneBoard* lanes = showLanes();
    ASSERT_TRUE(lanes);
    QScrollBar* bar = lanes->verticalScrollBar();
    // Without something to scroll, the checks below would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    QWidget* area = lanes->viewport();
    // sendEvent() delivers at once and does not take ownership, so a temporary event lives long
    // enough.
    const auto send = [](QWidget* to, QEvent&& event) { QCoreApplication::sendEvent(to, &event); };
    const auto drag = [&](QWidget* to, QPoint at, const QMimeData& data, Qt::DropActions actions) {
        send(to, QDragEnterEvent(at, actions, &data, Qt::LeftButton, Qt::NoModifier));
        send(to, QDragMoveEvent(at, actions, &data, Qt::LeftButton, Qt::NoModifier));
    };

    // Near the bottom edge, over a column's list, which takes the drag.
    const int x = lanes->row(lanes->laneIDs().first())->columns().first()->geometry().center().x() + 10;
    QPoint nearBottom;
    CardListView* under = nullptr;
    // Goes up from the lowest pixel row, staying within the scroll margin, until a list lies under
    // x. With a height of 600 and a margin of 40, y would run from 599 down to 561. The point is
    // kept in the coordinates of the list that was found, as the drag is sent to that list.
    for (int y = area->height() - 1; y > area->height() - SwimlaneBoard::dragScrollMargin && !under; --y) {
        for (CardListView* list : lanes->findChildren<CardListView*>()) {
            const QPoint inList = list->viewport()->mapFrom(area, QPoint(x, y));
            if (list->isVisible() && list->viewport()->rect().contains(inList)) {
                under = list;
                nearBottom = inList;
                break;
            }
        }
    }
    ASSERT_TRUE(under) << "a list lies under the bottom edge";

    QMimeData text;
    text.setText(u"not a folder"_s);
    drag(area, QPoint(x, area->height() - 2), text, Qt::CopyAction);
    // Scrolling happens over time, so the wait gives a wrong scroll the chance to show.
    QTest::qWait(100);
    EXPECT_EQ(bar->value(), 0) << "a drag the board does not take";

    QMimeData folder;
    // The text/uri-list format ends each address with a carriage return and a line feed.
    folder.setData(u"text/uri-list"_s, "file:///home/ana/Work/launch\r\n");
    drag(under->viewport(), nearBottom, folder, Qt::CopyAction);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() > 0; }, 10000)) << "down, over a column";
    send(under->viewport(), QDragLeaveEvent());
    // Read after the drag has left, so any later movement shows up as a difference. It is also
    // above zero, which leaves room for the upward scroll further down.
    const int left = bar->value();
    QTest::qWait(100);
    EXPECT_EQ(bar->value(), left) << "the drag has left";

    // Near the top edge, between the columns (or above them).
    drag(area, QPoint(x, 2), folder, Qt::CopyAction);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() < left; }, 10000)) << "up, between the columns";
    send(area, QDropEvent(QPointF(x, 2), Qt::CopyAction, &folder, Qt::LeftButton, Qt::NoModifier));
    const int dropped = bar->value();
    QTest::qWait(100);
    EXPECT_EQ(bar->value(), dropped) << "the drag has dropped";
}

TEST_F(BoardViewTest, SwitchingTheAppearanceRecoloursTheOpenBoard)
{
    addCard(u"alpha"_s);
    reload();
    // Set before the view is shown, so the first colours do not depend on the desktop's own
    // palette.
    test::setApplicationPalette(AppearanceSetting::lightPalette());
    BoardView& board = show();
    const auto* column = board.findChild<BoardColumnView*>(u"column-waiting"_s);
    ASSERT_TRUE(column);
    // The window background beside the columns, and the waiting column's ground below its header.
    const QPoint beside(3, board.height() - 3);
    // Mapped into the board's coordinates, because the pixels are read from a picture of the whole
    // board.
    const QPoint ground = column->mapTo(&board, QPoint(column->width() / 2, column->height() - 20));
    // Every call draws the board afresh, so the same two points give the new colours after the
    // switch. QColor::name() returns lower case, hence the conversion.
    const auto pixel = [&](QPoint at) { return board.grab().toImage().pixelColor(at).name().toUpper(); };
    EXPECT_EQ(pixel(beside), u"#F4F3F0"_s);
    EXPECT_EQ(pixel(ground), u"#E7E8E6"_s);

    // The view stays open and is not rebuilt, so the open widgets themselves have to take up the
    // new palette.
    test::setApplicationPalette(AppearanceSetting::darkPalette());
    EXPECT_EQ(pixel(beside), u"#171613"_s);
    EXPECT_EQ(pixel(ground), u"#1A1C1E"_s);
}

} // namespace
} // namespace plenko
