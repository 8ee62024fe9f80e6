/*
 * Drives the text sheet in two settings. First the sheet stands alone, its save and dismiss
 * actions replaced by lambdas that write to one list, so a check can compare which ran and in what
 * order. Then it is reached through a card detail view over the board fixture, where a click on
 * the goal box opens it and a save has to arrive in the database. Those tests call settle()
 * between the save and the look at the stored card, because the write may still be running when
 * the click returns.
 */
#include "DetailViewFixture.h"

#include "card_detail/widgets/GoalBox.h"
#include "card_detail/widgets/MarkdownEditorSheet.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace plenko;
using namespace Qt::StringLiterals;
using plenko::test::await;

namespace {

// A sheet on its own, with every call of its two actions recorded in order.
class MarkdownEditorSheetTest : public ::testing::Test {
protected:
    MarkdownEditorSheet& open(const QString& text)
    {
        // The list is emptied before the assignment below destroys the previous sheet, so a call
        // made during that destruction would count against the new sheet.
        calls.clear();
        sheet = std::make_unique<MarkdownEditorSheet>(
            u"Goal — Site"_s, u"Sub"_s, u"What?"_s, text,
            [this](const QString& saved) { calls.append(u"save "_s + saved); }, [this] { calls.append(u"dismiss"_s); });
        sheet->show();
        sheet->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
        return *sheet;
    }
    QPlainTextEdit& editor() const { return *sheet->findChild<QPlainTextEdit*>(u"markdownEditor"_s); }
    QPushButton& save() const { return *sheet->findChild<QPushButton*>(u"save"_s); }

    // Replaced by each open(), so a reference from editor() or save() holds only until the next
    // one.
    std::unique_ptr<MarkdownEditorSheet> sheet;
    QStringList calls;
};

TEST_F(MarkdownEditorSheetTest, SaveIsOffWhileTheTrimmedDraftEqualsTheTrimmedOriginal)
{
    struct Case {
        QString original;
        QString edited;
        bool enabled;
    };
    // Both sides are trimmed before they are compared: "  Ship it\n" equals "Ship it" and leaves
    // Save off. Emptying "Ship it" is a real change and can be saved, which is how a text is
    // cleared.
    const Case cases[] = {
        {u""_s, u""_s, false},
        {u""_s, u" "_s, false},
        {u""_s, u"\n\n"_s, false},
        {u"Ship it"_s, u"  Ship it\n"_s, false},
        {u"  Ship it \n"_s, u"Ship it"_s, false},
        {u"Ship it"_s, u"Ship it!"_s, true},
        {u"Ship it"_s, u""_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.original.toStdString() + " -> " + c.edited.toStdString());
        open(c.original);
        EXPECT_FALSE(save().isEnabled()) << "unchanged as opened";
        editor().setPlainText(c.edited);
        EXPECT_EQ(save().isEnabled(), c.enabled);
        EXPECT_EQ(editor().placeholderText(), u"What?"_s);
        // Going back turns Save off again, so the button follows the comparison and not the mere
        // fact that something was typed.
        editor().setPlainText(c.original);
        EXPECT_FALSE(save().isEnabled()) << "edited back to the original";
    }
}

TEST_F(MarkdownEditorSheetTest, ReturnBreaksTheLineAndCtrlReturnSavesTheTextAsTyped)
{
    open(QString());
    EXPECT_TRUE(editor().hasFocus()) << "the user can type at once";
    QTest::keyClicks(&editor(), u"Ship it"_s);
    QTest::keyClick(&editor(), Qt::Key_Return);
    // The line break at the end is kept. Trimming serves only the comparison behind the Save
    // button; the text handed on is the one typed.
    EXPECT_EQ(sheet->draft(), u"Ship it\n"_s);
    EXPECT_TRUE(calls.isEmpty());
    QTest::keyClick(&editor(), Qt::Key_Return, Qt::ControlModifier);
    // The text is handed over before the sheet asks to be dismissed, so the order in the list
    // matters as well as its content.
    EXPECT_EQ(calls, (QStringList {u"save Ship it\n"_s, u"dismiss"_s}));
    // Once saved, nothing saves again.
    save().click();
    EXPECT_EQ(calls.size(), 2);
}

TEST_F(MarkdownEditorSheetTest, EveryOtherWayOutDismissesWithoutSaving)
{
    // The lambdas look the sheet up through the fixture when they run, so the same three work on
    // the new sheet of each round.
    const std::function<void()> ways[] = {
        [this] { sheet->findChild<QPushButton*>(u"cancel"_s)->click(); },
        [this] { QTest::keyClick(&editor(), Qt::Key_Escape); },
        [this] { sheet->close(); },
    };
    for (const auto& leave : ways) {
        open(u"Ship it"_s);
        // With a changed draft there is something to save, so a way out that saved would add a
        // second entry to the list.
        editor().setPlainText(u"Changed"_s);
        leave();
        EXPECT_EQ(calls, QStringList {u"dismiss"_s});
    }
}

class GoalEditingTest : public test::DetailViewTest {
protected:
    void SetUp() override
    {
        DetailViewTest::SetUp();
        card = addCard(u"Site"_s);
    }
    Card card;
};

TEST_F(GoalEditingTest, TheGoalBoxOpensAWindowModalEditorThatStoresTheTrimmedGoal)
{
    openView(card);
    auto* box = view->findChild<GoalBox*>();
    // Without a goal the box holds no value at all; the line it shows is a prompt and must not be
    // taken for a goal.
    EXPECT_EQ(box->goal(), std::nullopt);
    EXPECT_EQ(box->shownLines(300), QStringList {u"What would finishing this mean?"_s});
    box->click();
    MarkdownEditorSheet* sheet = view->goalEditor();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->findChild<QLabel*>(u"sheetTitle"_s)->text(), u"Goal — Site"_s);
    EXPECT_EQ(sheet->findChild<QPlainTextEdit*>()->placeholderText(),
        u"What would finishing this mean?\n\nConstraints, decisions already made, what to avoid."_s);

    // The blanks in front and the two line breaks at the end are dropped on the way to the
    // database, while the tags are kept as plain characters.
    sheet->findChild<QPlainTextEdit*>()->setPlainText(u"  Ship <b>it</b>\n\n"_s);
    sheet->findChild<QPushButton*>(u"save"_s)->click();
    EXPECT_EQ(view->goalEditor(), nullptr);
    settle();
    EXPECT_EQ(stored(card.id)->goal, u"Ship <b>it</b>"_s);
    // settle() has reloaded the board, but the view is still to be given the new copy of its card,
    // which the window would do outside a test.
    handBoardCard();
    EXPECT_EQ(box->shownLines(300), QStringList {u"Ship <b>it</b>"_s}) << "shown as typed, never as markup";

    // A goal of blanks only clears it.
    view->editGoal();
    view->goalEditor()->findChild<QPlainTextEdit*>()->setPlainText(u"  \n "_s);
    view->goalEditor()->findChild<QPushButton*>(u"save"_s)->click();
    settle();
    // Trimmed to nothing, the goal is stored as no value, not as an empty text.
    EXPECT_EQ(stored(card.id)->goal, std::nullopt);
}

TEST_F(GoalEditingTest, AskingToEditTheGoalTwiceLeavesOneSheetWithItsDraft)
{
    openView(card);
    auto* box = view->findChild<GoalBox*>();
    box->click();
    // A QPointer turns null when its sheet is destroyed, so the comparison below also fails for a
    // replacement that happens to get the same address.
    QPointer<MarkdownEditorSheet> first = view->goalEditor();
    ASSERT_TRUE(first);
    first->findChild<QPlainTextEdit*>()->setPlainText(u"Half typed"_s);
    box->click();
    view->editGoal();
    EXPECT_EQ(view->goalEditor(), first.data());
    // The search covers the whole window, so a second sheet would be found wherever in it the
    // sheet was parented.
    EXPECT_EQ(window->findChildren<MarkdownEditorSheet*>().size(), 1);
    EXPECT_EQ(first->findChild<QPlainTextEdit*>()->toPlainText(), u"Half typed"_s);
}

TEST_F(GoalEditingTest, ALongGoalShowsEightLinesEndingInAnEllipsis)
{
    GoalBox box;
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines.append(u"Line %1"_s.arg(i));
    box.setGoal(lines.join(u'\n'));
    const QStringList shown = box.shownLines(300);
    ASSERT_EQ(shown.size(), GoalBox::mostLines);
    EXPECT_EQ(shown.first(), u"Line 1"_s);
    EXPECT_EQ(shown.last(), u"Line 8…"_s);
    // Exactly eight lines leave nothing out, so the last one carries no ellipsis. This is the
    // boundary of the case above, where four of twelve lines are missing.
    box.setGoal(lines.mid(0, 8).join(u'\n'));
    EXPECT_EQ(box.shownLines(300).last(), u"Line 8"_s);
}

} // namespace
