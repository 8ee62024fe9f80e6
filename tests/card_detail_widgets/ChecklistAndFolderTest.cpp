/*
 * Drives the checklist and folder sections of a card's detail with synthesized clicks, keys and
 * menu events, and builds the sections a second time, the sessions one included, over a detail
 * that is already loaded. An action goes in through a widget or the detail, and its effect is read
 * back from the detail, from a section's list model or from the workspace that records opened and
 * revealed files. Most tests store items and files before openView, since the view shows what its
 * load found. Where an action writes to the database, settle() has to come before the check, or
 * the old state would still be read.
 */
#include "DetailViewFixture.h"

#include "card_detail/widgets/ChecklistListModel.h"
#include "card_detail/widgets/ChecklistListView.h"
#include "card_detail/widgets/ChecklistRowDelegate.h"
#include "card_detail/widgets/ChecklistSection.h"
#include "card_detail/widgets/FolderBrowserSection.h"
#include "card_detail/widgets/FolderEntryDelegate.h"
#include "card_detail/widgets/FolderEntryListModel.h"
#include "card_detail/widgets/SessionListModel.h"
#include "card_detail/widgets/SessionsSection.h"
#include "widgets/DigitsLabel.h"
#include "widgets/StackListView.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

using namespace plenko;
using namespace Qt::StringLiterals;
using plenko::test::await;

namespace {

class ChecklistAndFolderTest : public test::DetailViewTest {
protected:
    void SetUp() override
    {
        DetailViewTest::SetUp();
        card = addCard(u"Site"_s);
    }

    ChecklistSection& checklist() const { return view->checklist(); }
    ChecklistListView& rows() const { return checklist().listView(); }
    // The point is in viewport coordinates, as visualRect gives them, so mouse events made from it
    // must go to the list's viewport and not to the list itself.
    QPoint centreOf(QAbstractItemView& list, int row) const
    {
        return list.visualRect(list.model()->index(row, 0)).center();
    }
    // Moved 40 pixels right of the centre, so that the click counts as one on the row's name and
    // not on its toggle.
    QPoint nameOf(int row) const { return centreOf(rows(), row) + QPoint(40, 0); }
    // Asks the delegate for the toggle's rectangle instead of repeating its geometry, so the click
    // still lands if the row's layout changes.
    QPoint toggleOf(int row) const
    {
        return ChecklistRowDelegate::toggleRect(rows().visualRect(rows().model()->index(row, 0))).center();
    }
    // A double click as the desktop delivers it: press, release, then a press that is the double click.
    void doubleClick(QWidget& widget, QPoint at)
    {
        // The double click goes to the window at a window position, so a part scrolled out of
        // sight would leave the point over some other widget, or over none.
        view->ensureWidgetVisible(&widget);
        QTest::mouseDClick(widget.window()->windowHandle(), Qt::LeftButton, {}, widget.mapTo(widget.window(), at));
    }
    // Sends space to the checklist as a key press; whether the list took it.
    bool pressSpace()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_s);
        // sendEvent delivers before it returns, which is why the event can live on the stack and
        // its accepted flag can be read straight afterwards.
        QCoreApplication::sendEvent(&rows(), &press);
        return press.isAccepted();
    }
    QUrl fileURL(const QString& name) const { return QUrl::fromLocalFile(folderOf(u"Site"_s) + u'/' + name); }
    FolderBrowserSection& folder() const { return view->folderBrowser(); }
    // Looks the row up by name, so the tests need not know how the folder's entries are sorted. An
    // unknown name fails the test and gives -1, which makes an invalid index.
    int folderRow(const QString& name) const
    {
        const auto& entries = folder().listModel().rows();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries.at(i).name == name)
                return int(i);
        }
        ADD_FAILURE() << "no entry " << name.toStdString();
        return -1;
    }

    Card card;
};

TEST_F(ChecklistAndFolderTest, TheListsFollowTheDetailRowByRowAndCountWhatIsDone)
{
    openView(card);
    // Both testers are attached while the lists are still empty, so they check the consistency of
    // the models through every later insertion and removal.
    QAbstractItemModelTester checklistTester(&checklist().listModel());
    QAbstractItemModelTester folderTester(&folder().listModel());
    EXPECT_FALSE(checklist().findChild<QLabel*>(u"emptyChecklist"_s)->isHidden());
    EXPECT_TRUE(checklist().findChild<DigitsLabel*>(u"checklistCount"_s)->isHidden());
    EXPECT_FALSE(folder().findChild<QLabel*>(u"folderEmpty"_s)->isHidden());

    // addItem also leaves a file of that name in the folder, which is why the three names turn up
    // among the folder's entries below. Only a.txt is stored as done.
    addItem(card, u"a.txt"_s, 0, true);
    addItem(card, u"b.txt"_s, 1);
    addItem(card, u"c.txt"_s, 2);
    QDir(folderOf(u"Site"_s)).mkdir(u"drafts"_s);
    const Card other = addCard(u"Other"_s);
    reload();
    // The items were stored while the card was already on show. Going to another card and back
    // makes the detail load this one again and find them.
    view->setCard(boardCard(other.id));
    settle();
    view->setCard(boardCard(card.id));
    settle();
    EXPECT_TRUE(checklist().findChild<QLabel*>(u"emptyChecklist"_s)->isHidden());
    // One item done, a.txt, out of three.
    EXPECT_EQ(checklist().findChild<DigitsLabel*>(u"checklistCount"_s)->text(), u"1/3"_s);
    EXPECT_EQ(checklist().listModel().rowCount(), 3);
    // The directory comes before the files, although its name sorts after theirs.
    const QStringList entries {u"drafts"_s, u"a.txt"_s, u"b.txt"_s, u"c.txt"_s};
    ASSERT_EQ(folder().listModel().rowCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(folder().listModel().row(i).name, entries.at(i));
    EXPECT_FALSE(folder().findChild<QLabel*>(u"folderNote"_s)->isHidden());

    // A removal arrives as the removal of one row, not as a new list.
    int removed = 0;
    // Connected only after the lists are filled, so that the changes made by loading are not
    // counted.
    QObject::connect(&checklist().listModel(), &QAbstractItemModel::rowsRemoved, [&removed] { ++removed; });
    QObject::connect(&checklist().listModel(), &QAbstractItemModel::modelReset, [] { ADD_FAILURE() << "a reset"; });
    // Row 1 is b.txt, which is not done, so the count goes from 1/3 to 1/2: the total drops and
    // the done part stays.
    view->detail().removeFromChecklist(checklist().listModel().row(1));
    settle();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(checklist().findChild<DigitsLabel*>(u"checklistCount"_s)->text(), u"1/2"_s);
}

TEST_F(ChecklistAndFolderTest, AClickSelectsADoubleClickOpensAndTheToggleOnlyToggles)
{
    const ChecklistItem a = addItem(card, u"a.txt"_s, 0);
    const ChecklistItem b = addItem(card, u"b.txt"_s, 1);
    openView(card);
    // Puts the keyboard outside the list first, so that the focus check below shows that the click
    // moved it.
    view->setFocus();

    QTest::mouseClick(rows().viewport(), Qt::LeftButton, {}, nameOf(0));
    EXPECT_EQ(view->detail().selectedItemID(), a.id);
    EXPECT_TRUE(rows().hasFocus());
    EXPECT_TRUE(
        checklist().listModel().data(checklist().listModel().index(0), ChecklistListModel::isSelectedRole).toBool());

    doubleClick(*rows().viewport(), nameOf(1));
    EXPECT_EQ(workspace->opened, QList<QUrl> {fileURL(u"b.txt"_s)});

    // Remembers whatever the double click left selected, since the toggle is only required to
    // leave the selection as it was.
    const std::optional<QString> selected = view->detail().selectedItemID();
    QTest::mouseClick(rows().viewport(), Qt::LeftButton, {}, toggleOf(0));
    settle();
    EXPECT_TRUE(view->detail().items().at(0).isDone);
    EXPECT_EQ(view->detail().selectedItemID(), selected) << "the toggle selects nothing";
    EXPECT_EQ(workspace->opened.size(), 1);
    EXPECT_EQ(b.isDone, false);
}

TEST_F(ChecklistAndFolderTest, SpacePreviewsTheSelectedItemOrTravelsOn)
{
    addItem(card, u"a.txt"_s, 0);
    const ChecklistItem b = addItem(card, u"b.txt"_s, 1);
    openView(card);
    // The key press must stay unaccepted here, because Qt passes only an unaccepted key on to the
    // parent widgets.
    EXPECT_FALSE(pressSpace()) << "nothing selected: the key is left to the views around";
    EXPECT_EQ(view->detail().previewURL(), std::nullopt);
    view->detail().setSelectedItemID(b.id);
    EXPECT_TRUE(pressSpace());
    EXPECT_EQ(view->detail().previewURL(), fileURL(u"b.txt"_s));
}

TEST_F(ChecklistAndFolderTest, ARightClickOpensThatRowsMenuWithoutSelectingIt)
{
    const ChecklistItem a = addItem(card, u"a.txt"_s, 0);
    addItem(card, u"b.txt"_s, 1);
    openView(card);
    view->detail().setSelectedItemID(a.id);

    QContextMenuEvent click(QContextMenuEvent::Mouse, nameOf(1), rows().viewport()->mapToGlobal(nameOf(1)));
    // The menu has to open without blocking: with a nested event loop this call would not return
    // until the menu closed, and the checks below would never see it open.
    QCoreApplication::sendEvent(rows().viewport(), &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts.append(action->isSeparator() ? u"—"_s : action->text());
    EXPECT_EQ(texts,
        (QStringList {u"Open"_s, u"Preview"_s, u"Reveal in File Manager"_s, u"—"_s, u"Remove from Checklist"_s}));
    EXPECT_EQ(view->detail().selectedItemID(), a.id);
    menu->findChild<QAction*>(u"previewItem"_s)->trigger();
    menu->close();
    EXPECT_EQ(view->detail().previewURL(), fileURL(u"b.txt"_s)) << "the row's item, not the selected one";
    EXPECT_EQ(view->detail().selectedItemID(), a.id);

    // Filling a menu directly gives the same actions without a popup. Revealing comes before
    // removing, as the item must still be on the checklist to be revealed.
    QMenu again;
    checklist().fillRowMenu(again, view->detail().items().at(1));
    again.findChild<QAction*>(u"revealItem"_s)->trigger();
    EXPECT_EQ(workspace->revealed, QList<QList<QUrl>> {{fileURL(u"b.txt"_s)}});
    again.findChild<QAction*>(u"removeItem"_s)->trigger();
    settle();
    EXPECT_EQ(view->detail().items().size(), 1);
}

TEST_F(ChecklistAndFolderTest, OnlyFilesOffTheChecklistShowAddAndAClickAddsThemOnceEvenTwice)
{
    writeFile(u"Site"_s, u"plan.pdf"_s);
    addItem(card, u"done.txt"_s, 0);
    QDir(folderOf(u"Site"_s)).mkdir(u"drafts"_s);
    openView(card);
    FolderEntryListModel& entries = folder().listModel();
    StackListView& list = folder().listView();

    struct Case {
        QString name;
        bool hovered;
        FolderEntryDelegate::Mark mark;
    };
    // Only plan.pdf can show the add mark, and only under the pointer. A directory has no mark
    // even there, and a file on the checklist keeps its mark with or without the pointer.
    const Case cases[] = {
        {u"drafts"_s, true, FolderEntryDelegate::Mark::none},
        {u"done.txt"_s, false, FolderEntryDelegate::Mark::onChecklist},
        {u"done.txt"_s, true, FolderEntryDelegate::Mark::onChecklist},
        {u"plan.pdf"_s, false, FolderEntryDelegate::Mark::none},
        {u"plan.pdf"_s, true, FolderEntryDelegate::Mark::add},
    };
    // The mark depends on the hover state and the index alone, so a bare style option is enough
    // and nothing has to be painted.
    for (const Case& c : cases) {
        QStyleOptionViewItem option;
        option.state = c.hovered ? QStyle::State_MouseOver : QStyle::State_None;
        EXPECT_EQ(FolderEntryDelegate::markOf(option, entries.index(folderRow(c.name))), c.mark)
            << c.name.toStdString() << (c.hovered ? " under the pointer" : "");
    }

    // Clicks on a folder and on a file already there do nothing.
    clearPosts();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(list, folderRow(u"drafts"_s)));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(list, folderRow(u"done.txt"_s)));
    settle();
    EXPECT_EQ(postCount(), 0);

    // A double click and one more click, all before the first add has finished.
    doubleClick(*list.viewport(), centreOf(list, folderRow(u"plan.pdf"_s)));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(list, folderRow(u"plan.pdf"_s)));
    settle();
    // done.txt and one plan.pdf. An add for each click would have left more than two items.
    ASSERT_EQ(view->detail().items().size(), 2);
    EXPECT_EQ(view->detail().items().last().displayName, u"plan.pdf"_s);
    EXPECT_TRUE(
        entries.data(entries.index(folderRow(u"plan.pdf"_s)), FolderEntryListModel::isOnChecklistRole).toBool());
    // The same hovered row showed the add mark before; now that the file is on the checklist, it
    // must show the other one.
    QStyleOptionViewItem hovered;
    hovered.state = QStyle::State_MouseOver;
    EXPECT_EQ(FolderEntryDelegate::markOf(hovered, entries.index(folderRow(u"plan.pdf"_s))),
        FolderEntryDelegate::Mark::onChecklist);
}

TEST_F(ChecklistAndFolderTest, AFolderThatCannotBeReadSaysSo)
{
    // The folder goes before the view opens, so the first load already fails. The section must
    // then hide its "empty" label as well as the list, or an unreadable folder would pass for an
    // empty one.
    QDir(folderOf(u"Site"_s)).removeRecursively();
    openView(card);
    EXPECT_FALSE(folder().findChild<QLabel*>(u"folderUnreadable"_s)->isHidden());
    EXPECT_TRUE(folder().findChild<QLabel*>(u"folderEmpty"_s)->isHidden());
    EXPECT_TRUE(folder().listView().isHidden());
}

TEST_F(ChecklistAndFolderTest, SectionsBuiltOverALoadedDetailShowItsListsAtOnce)
{
    addItem(card, u"a.txt"_s, 0);
    addSession(card, 100, 200);
    openView(card);
    // As a window does that builds its views over a detail it has already loaded.
    ChecklistSection checklistAgain(view->detail());
    // The detail announces no change after this point, so the sections have to take over its lists
    // while they are being constructed; the checks follow without settle().
    FolderBrowserSection folderAgain(view->detail());
    EXPECT_EQ(checklistAgain.listModel().rows(), view->detail().items());
    EXPECT_EQ(folderAgain.listModel().rows(), view->detail().entries());
    SessionsSection sessionsAgain(
        view->detail(), *timer, [this] { return now; }, [] { return QTimeZone::utc(); });
    // Makes sure there is a session to compare, as two empty lists would be equal too.
    ASSERT_EQ(view->detail().sessions().size(), 1);
    EXPECT_EQ(sessionsAgain.listModel().rows(), view->detail().sessions());
}

TEST_F(ChecklistAndFolderTest, AFolderOfFiveThousandEntriesStandsAtItsFullHeightInOneList)
{
    // Numbers are padded to four digits, as in "file 0007.txt", so that sorting by name and by
    // number agree and row 4999 is the last file written.
    for (int i = 0; i < 5000; ++i)
        writeFile(u"Site"_s, u"file %1.txt"_s.arg(i, 4, 10, QChar(u'0')));
    openView(card);
    StackListView& list = folder().listView();
    ASSERT_EQ(list.model()->rowCount(), 5000);
    EXPECT_TRUE(list.uniformItemSizes());
    // The list asks for the height of all its rows, leaving the scrolling to the view around it.
    // Uniform item sizes let it measure one row and multiply instead of measuring 5000.
    EXPECT_EQ(list.sizeHint().height(), 5000 * list.sizeHintForRow(0));
    EXPECT_EQ(folder().listModel().row(4999).name, u"file 4999.txt"_s);
}

} // namespace
