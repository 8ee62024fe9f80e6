#include "DetailViewFixture.h"

#include "card_detail/widgets/CardHeaderSection.h"
#include "card_detail/widgets/CardPropertiesSection.h"
#include "card_detail/widgets/MarkdownEditorSheet.h"
#include "card_detail/widgets/TagsBlock.h"
#include "widgets/ErrorBanner.h"
#include "widgets/LinkButton.h"

#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace plenko;
using plenko::test::await;
using namespace Qt::StringLiterals;

namespace {

class CardDetailViewTest : public test::DetailViewTest {
protected:
    void SetUp() override
    {
        DetailViewTest::SetUp();
        card = addCard(u"Site"_s);
    }

    QLineEdit& title() const { return view->header().titleField(); }
    // Types into the title field as the user would, the field holding the keyboard.
    void typeTitle(const QString& text)
    {
        title().setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(title().hasFocus());
        title().selectAll();
        QTest::keyClicks(&title(), text);
        // An empty string sends no keys and would leave the selected old text in place, so
        // Backspace deletes it.
        if (text.isEmpty())
            QTest::keyClick(&title(), Qt::Key_Backspace);
    }
    // Gives the keyboard to another field of the view, as a click elsewhere does.
    void leaveTitle() { view->properties().tags().nameField().setFocus(Qt::MouseFocusReason); }
    // Finds the button by its object name anywhere under the view. The result is dereferenced at
    // once, so the name has to belong to an existing button.
    QPushButton& button(const QString& name) const { return *view->findChild<QPushButton*>(name); }
    // Compares with the text as the menu holds it, so an ampersand in a name has to be given
    // doubled. If nothing matches, it records a failure and returns null.
    QAction* action(QMenu& menu, const QString& text) const
    {
        for (QAction* each : menu.actions()) {
            if (each->text() == text)
                return each;
        }
        ADD_FAILURE() << "no menu entry " << text.toStdString();
        return nullptr;
    }

    Card card;
};

TEST_F(CardDetailViewTest, TheTitleIsWrittenOnceWhenTheFieldIsLeftAndOnlyWhenItChanged)
{
    // One round: the title in the row beforehand, the keys typed, whether a write is expected, and
    // the title in the row afterwards.
    struct Case {
        std::optional<QString> stored;
        QString typed;
        bool writes;
        std::optional<QString> after;
    };
    // What is typed is trimmed before it is compared, and blank text means no title. So spaces
    // over no title write nothing, "  Site plan  " equals the stored "Site plan", and emptying the
    // field stores null and not an empty string.
    const Case cases[] = {
        {std::nullopt, u""_s, false, std::nullopt},
        {std::nullopt, u"   "_s, false, std::nullopt},
        {u"Site plan"_s, u"  Site plan  "_s, false, u"Site plan"_s},
        {u"Site plan"_s, u""_s, true, std::nullopt},
        {std::nullopt, u"  Launch  "_s, true, u"Launch"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        await(database->setCardText(c.stored, Database::CardTextColumn::title, card.id));
        openView(card);
        EXPECT_EQ(title().text(), c.stored.value_or(QString()));
        EXPECT_EQ(title().placeholderText(), u"Site"_s);
        // Comes after the title is set up and the view opened, so that just the commit is counted.
        clearPosts();
        typeTitle(c.typed);
        // Return leaves the field, which is one commit, not two.
        QTest::keyClick(&title(), Qt::Key_Return);
        EXPECT_FALSE(title().hasFocus());
        // The keyboard moves once more after Return, which gives a second commit the chance to
        // show up in the count.
        leaveTitle();
        settle();
        EXPECT_EQ(postCount(), c.writes ? 1 : 0);
        EXPECT_EQ(stored(card.id)->title, c.after);
        // What was typed stays in the field as typed.
        EXPECT_EQ(title().text(), c.typed);
    }
}

TEST_F(CardDetailViewTest, AReloadedCopyOfTheCardKeepsTheDraftAndAnotherCardTakesItForItsOwn)
{
    const Card other = addCard(u"Other"_s);
    await(database->setCardText(u"Theirs"_s, Database::CardTextColumn::title, other.id));
    openView(card);
    typeTitle(u"Half typed"_s);

    // The board reloads the card for another reason while the user types: the draft stays, nothing is written.
    clearPosts();
    await(database->setPriority(Priority::now, card.id));
    reload();
    handBoardCard();
    EXPECT_EQ(title().text(), u"Half typed"_s);
    EXPECT_EQ(view->card().priority, Priority::now);
    // The one post belongs to the priority change. A second would mean that taking the reloaded
    // copy had written the draft.
    EXPECT_EQ(postCount(), 1);

    // Selecting another card while the field holds the keyboard writes the draft to the card it was
    // typed for, then shows the other card's own title.
    view->setCard(boardCard(other.id));
    // Checked before settle(): the field changes over at once, while the draft's write to the
    // first card may still be running.
    EXPECT_EQ(title().text(), u"Theirs"_s);
    EXPECT_EQ(title().placeholderText(), u"Other"_s);
    settle();
    EXPECT_EQ(stored(card.id)->title, u"Half typed"_s);
    EXPECT_EQ(stored(other.id)->title, u"Theirs"_s);
    EXPECT_EQ(view->detail().card()->id, other.id);

    // Leaving the field now compares with the other card's title: nothing to write.
    clearPosts();
    leaveTitle();
    settle();
    EXPECT_EQ(postCount(), 0);
}

TEST_F(CardDetailViewTest, ALongTitleShowsItsBeginningWheneverItIsNotBeingEdited)
{
    const QString long1 = u"Prepare the numbers for the board meeting and the quarterly review of the budget"_s;
    const QString long2 = u"Plan the spring vegetable beds, the new compost corner and the greenhouse shelves"_s;
    const Card other = addCard(u"Garden"_s);
    await(database->setCardText(long1, Database::CardTextColumn::title, card.id));
    await(database->setCardText(long2, Database::CardTextColumn::title, other.id));
    // Where the field shows its cursor once painted, from its left edge: near 0 when the text is shown
    // from its beginning, near the field's width when it is scrolled to its end.
    const auto shownCursor = [this] {
        title().grab();
        return title().inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    };
    openView(card);
    ASSERT_GT(QFontMetrics(title().font()).horizontalAdvance(long1), 2 * title().width())
        << "a title that does not fit";
    EXPECT_EQ(title().cursorPosition(), 0);
    EXPECT_LT(shownCursor(), title().width() / 4);

    // While editing the field follows the cursor; leaving it shows the beginning again.
    title().setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&title(), Qt::Key_End);
    EXPECT_GT(shownCursor(), title().width() / 2);
    leaveTitle();
    EXPECT_EQ(title().cursorPosition(), 0);
    EXPECT_LT(shownCursor(), title().width() / 4);
    EXPECT_EQ(title().text(), long1);

    // Return leaves the field too; another card's title also shows from its beginning.
    title().setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&title(), Qt::Key_End);
    QTest::keyClick(&title(), Qt::Key_Return);
    EXPECT_LT(shownCursor(), title().width() / 4);
    view->setCard(boardCard(other.id));
    EXPECT_EQ(title().text(), long2);
    EXPECT_LT(shownCursor(), title().width() / 4);
}

TEST_F(CardDetailViewTest, ClosingTheInspectorWhileTypingKeepsTheTitle)
{
    openView(card);
    typeTitle(u"Kept"_s);
    // The window is destroyed while the field still holds the keyboard, so the draft has to be
    // written on the way down.
    window.reset();
    // The view goes with its window, so the pointer is cleared before anything can use it.
    view = nullptr;
    settle();
    EXPECT_EQ(stored(card.id)->title, u"Kept"_s);
}

TEST_F(CardDetailViewTest, TheStatusPickerWritesOnlyAnotherStatusAndPutsTheCardFirstThere)
{
    // Already in the target column, so the moved card has to pass it to come first.
    const Card ahead = addCard(u"Ahead"_s, CardStatus::inProgress);
    openView(card);
    QComboBox& status = view->properties().statusPicker();
    EXPECT_EQ(status.currentText(), u"Not Started"_s);
    ASSERT_EQ(status.count(), 4);
    EXPECT_EQ(status.itemText(2), u"Waiting on Others"_s);

    clearPosts();
    // Emitting the signal runs the view's handler but does not move the box's current index. Entry
    // 0 is the status the card already has, so nothing is written.
    Q_EMIT status.activated(0);
    settle();
    EXPECT_EQ(postCount(), 0);

    // Moves the clock on, so that the time of the status change differs from the moment the card
    // was added.
    now = now.addSecs(60);
    Q_EMIT status.activated(1);
    settle();
    EXPECT_EQ(stored(card.id)->status, CardStatus::inProgress);
    EXPECT_EQ(stored(card.id)->statusChangedAt, Timestamp(now));
    const QList<Card> column = model->cardsInColumn(CardStatus::inProgress);
    ASSERT_EQ(column.size(), 2);
    EXPECT_EQ(column.first().id, card.id);
    EXPECT_EQ(column.last().id, ahead.id);

    // The picker shows the card as the view holds it until the window hands over the reloaded one, and
    // taking that copy writes nothing.
    EXPECT_EQ(status.currentIndex(), 0);
    clearPosts();
    handBoardCard();
    EXPECT_EQ(status.currentIndex(), 1);
    settle();
    EXPECT_EQ(postCount(), 0);
}

TEST_F(CardDetailViewTest, PriorityAndProjectAreWrittenOnEveryChoiceTheCurrentOneToo)
{
    // The ampersand is there to test escaping: Qt reads a single one in menu and button text as a
    // shortcut mark, so it has to appear doubled.
    const Project alpha = addProject(u"R&D"_s);
    addProject(u"Beta"_s);
    openView(card);

    clearPosts();
    // Unlike the status picker, choosing the value the card already has is written again, which
    // gives one post.
    Q_EMIT view->properties().priorityPicker().activated(4); // "Later", the current one
    settle();
    EXPECT_EQ(postCount(), 1);

    QToolButton& project = view->properties().projectButton();
    EXPECT_EQ(project.text(), u"None"_s);
    QMenu menu;
    view->properties().fillProjectMenu(menu);
    QStringList texts;
    for (QAction* each : menu.actions())
        texts.append(each->isSeparator() ? u"—"_s : each->text());
    // Projects are listed by name, Beta ahead of R&D although it was added later, between None and
    // the entry for a new one.
    EXPECT_EQ(texts, (QStringList {u"None"_s, u"Beta"_s, u"R&&D"_s, u"—"_s, u"New Project…"_s}));
    EXPECT_TRUE(action(menu, u"None"_s)->isChecked());
    // One exclusive group: choosing one entry unmarks the others.
    ASSERT_TRUE(action(menu, u"Beta"_s)->actionGroup());
    EXPECT_TRUE(action(menu, u"Beta"_s)->actionGroup()->isExclusive());
    EXPECT_EQ(action(menu, u"Beta"_s)->actionGroup(), action(menu, u"R&&D"_s)->actionGroup());

    action(menu, u"R&&D"_s)->trigger();
    settle();
    EXPECT_EQ(stored(card.id)->projectID, alpha.id);
    handBoardCard();
    EXPECT_EQ(project.text(), u"R&&D"_s);

    // Filled anew after the view got the reloaded card, because the check mark follows the project
    // in the view's copy.
    QMenu again;
    view->properties().fillProjectMenu(again);
    EXPECT_TRUE(action(again, u"R&&D"_s)->isChecked());
    clearPosts();
    // Choosing the project that is already set still writes once.
    action(again, u"R&&D"_s)->trigger();
    settle();
    EXPECT_EQ(postCount(), 1);
    action(again, u"None"_s)->trigger();
    settle();
    EXPECT_EQ(stored(card.id)->projectID, std::nullopt);

    // "New Project…" opens the projects-and-tags sheet and leaves the card's project alone.
    clearPosts();
    action(again, u"New Project…"_s)->trigger();
    EXPECT_TRUE(model->isManagingTaxonomy());
    settle();
    EXPECT_EQ(postCount(), 0);
}

// Names from data beside other text are isolated runs, so that a direction override in one reorders
// nothing after it, and a line break in a folder's name never breaks a line of its own.
TEST_F(CardDetailViewTest, NamesBesideOtherTextAreIsolatedRunsOnOneLine)
{
    const Project project = addProject(u"\u202Egpj.exe"_s);
    const Card odd = addCard(u"rtl\u202Eevil\nmore"_s);
    await(database->setProject(project.id, odd.id));
    openView(odd);
    const QString isolatedProject = u"\u2068\u202Egpj.exe\u2069"_s;
    EXPECT_EQ(view->properties().projectButton().text(), isolatedProject);
    QMenu menu;
    view->properties().fillProjectMenu(menu);
    EXPECT_EQ(menu.actions().at(1)->text(), isolatedProject);
    EXPECT_EQ(title().placeholderText(), u"\u2068rtl\u202Eevil more\u2069"_s);

    view->editGoal();
    ASSERT_TRUE(view->goalEditor());
    EXPECT_EQ(
        view->goalEditor()->findChild<QLabel*>(u"sheetTitle"_s)->text(), u"Goal — \u2068rtl\u202Eevil more\u2069"_s);
    EXPECT_TRUE(view->goalEditor()->windowTitle().contains(u"Goal — \u2068rtl\u202Eevil more\u2069"_s));
}

TEST_F(CardDetailViewTest, LocateShowsOnlyForAStrandedCard)
{
    openView(card);
    // isHidden() reports whether the button itself was hidden, whether or not its window is on
    // screen, as isVisible() would not.
    EXPECT_TRUE(button(u"locate"_s).isHidden());
    // Removing the folder changes nothing in the view by itself. The board has to notice it in
    // reload() and then hand its card over.
    QDir(folderOf(u"Site"_s)).removeRecursively();
    reload();
    handBoardCard();
    EXPECT_TRUE(model->isStranded(view->card()));
    EXPECT_FALSE(button(u"locate"_s).isHidden());
    EXPECT_EQ(button(u"locate"_s).text(), u"Locate…"_s);
}

TEST_F(CardDetailViewTest, CopiedTurnsBackIntoCopyBriefingTwoAndAHalfSecondsAfterTheCopy)
{
    openView(card);
    QPushButton& briefing = button(u"copyBriefing"_s);
    EXPECT_EQ(briefing.text(), u"Copy Briefing"_s);
    briefing.click();
    // The briefing is gathered in the background.
    ASSERT_TRUE(eventually([this] { return !pasteboard->contents.isEmpty(); }));
    settle();
    EXPECT_EQ(briefing.text(), u"Copied"_s);
    QTimer& reverts = view->header().briefingTimer();
    EXPECT_TRUE(reverts.isActive());
    EXPECT_EQ(reverts.interval(), 2500);

    // The button's own timer is not waited for: the clock is moved and the update called directly.
    // After 2400 of the 2500 ms the text stays, and the timer is set to the 100 that remain.
    now = now.addMSecs(2400);
    view->header().updateBriefingButton();
    EXPECT_EQ(briefing.text(), u"Copied"_s);
    EXPECT_EQ(reverts.interval(), 100);
    // At exactly 2500 ms the time is up, so the text turns back and the timer stops.
    now = now.addMSecs(100);
    view->header().updateBriefingButton();
    EXPECT_EQ(briefing.text(), u"Copy Briefing"_s);
    EXPECT_FALSE(reverts.isActive());
}

TEST_F(CardDetailViewTest, TheNewFileNoteCountsTheFilesAddedSinceTheLastOpening)
{
    // No recorded count differs from a count of 0: without one there is nothing to compare with,
    // so the three files give no note. With 2 the difference is 3 - 2 = 1, in the singular, and
    // with 0 it is 3.
    struct Case {
        std::optional<qint64> lastSeen;
        int files;
        QString note; // empty: no note
    };
    const Case cases[] = {
        {std::nullopt, 3, QString()},
        {2, 3, u"1 new file since you last opened this"_s},
        {0, 3, u"3 new files since you last opened this"_s},
    };
    for (int i = 0; i < 3; ++i)
        writeFile(u"Site"_s, QString::number(i) + u".txt"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note.toStdString());
        // Set in the row before the view opens in each round, since the note depends on the count
        // as it was before that opening.
        inspect()->execute(
            u"UPDATE cards SET last_seen_file_count = %1"_s.arg(c.lastSeen ? QString::number(*c.lastSeen) : u"NULL"_s));
        openView(card);
        QWidget* note = view->findChild<QWidget*>(u"newFiles"_s);
        EXPECT_EQ(note->isHidden(), c.note.isEmpty());
        if (!c.note.isEmpty()) {
            EXPECT_EQ(view->findChild<QLabel*>(u"newFilesText"_s)->text(), c.note);
        }
    }
}

TEST_F(CardDetailViewTest, TheDetailsErrorShowsAsPlainTextUntilDismissed)
{
    // Removed before the view opens, so that loading the card is what produces the error.
    QDir(folderOf(u"Site"_s)).removeRecursively();
    openView(card);
    auto* banner = view->findChild<ErrorBanner*>();
    ASSERT_TRUE(banner);
    EXPECT_FALSE(banner->isHidden());
    EXPECT_EQ(banner->message(), u"The folder is no longer at this location."_s);
    // As plain text, a message that contains markup characters is shown as it stands and not
    // rendered.
    EXPECT_EQ(banner->messageLabel()->textFormat(), Qt::PlainText);
    banner->dismissButton()->click();
    EXPECT_TRUE(banner->isHidden());
    // Dismissing has to clear the model's message too, not just hide the banner.
    EXPECT_EQ(view->detail().errorMessage(), std::nullopt);
}

TEST_F(CardDetailViewTest, TheFolderActionsActOnTheShownCard)
{
    openView(card);
    button(u"openInFileManager"_s).click();
    // The folder is resolved in the background.
    ASSERT_TRUE(eventually([this] { return !workspace->revealed.isEmpty(); }));
    // One click reveals one thing, the card's own folder, and first() below needs the list not to
    // be empty.
    ASSERT_EQ(workspace->revealed.size(), 1);
    EXPECT_EQ(workspace->revealed.first(), QList<QUrl> {urlOf(u"Site"_s)});
    EXPECT_EQ(view->minimumWidth(), 280);
}

} // namespace
