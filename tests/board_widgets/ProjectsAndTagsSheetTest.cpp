/*
 * Drives the projects and tags sheet through its widgets, on a board model and database, and
 * checks both what is shown and what is written. Writes finish later than the calls that start
 * them, so a test acts, checks what must hold at once, then calls settle() before it reads the
 * model. Deletions wait on a fake confirmation until the test answers it. The sheet's dismiss
 * callback just adds to a counter, which tells the tests whether a key or click closed it.
 */
#include "board/widgets/ProjectsAndTagsSheet.h"

#include "app/AppearanceSetting.h"
#include "board/BoardModel.h"
#include "board/widgets/ColorChoice.h"
#include "board/widgets/Confirmation.h"
#include "board/widgets/CountLabel.h"
#include "board/widgets/ProjectRow.h"
#include "board/widgets/SubmitField.h"
#include "board/widgets/TagRow.h"
#include "support/ApplicationPalette.h"
#include "support/BoardFixture.h"
#include "support/FakeConfirmations.h"
#include "support/Printers.h"
#include "widgets/SymbolButton.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

// The first, second and last colours of the menu. On an empty board the add row starts at blue, an
// accepted add moves it on by one, and after red it wraps round to blue.
const QString blue = u"#2A78D6"_s;
const QString orange = u"#EB6834"_s;
const QString red = u"#E34948"_s;

class ProjectsAndTagsSheetTest : public test::BoardFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, and TearDown() runs the other way round.
        BoardFixture::SetUp();
        test::setApplicationPalette(AppearanceSetting::lightPalette());
    }
    void TearDown() override
    {
        // The sheet was built on *model and its callback captures this fixture, so it goes before
        // the base fixture is torn down.
        sheet.reset();
        // The palette belongs to the whole application and would otherwise carry over into the
        // tests that run next.
        test::setApplicationPalette(QPalette());
        BoardFixture::TearDown();
    }

    // A second call builds the new sheet and then destroys the old one, so pointers to the old
    // sheet's widgets must not be used afterwards. The dismissal count is left alone, so a test
    // that reopens resets it itself.
    ProjectsAndTagsSheet& open()
    {
        sheet = std::make_unique<ProjectsAndTagsSheet>(
            *model, [this] { ++dismissals; }, confirmations);
        sheet->show();
        return *sheet;
    }
    // The sheet's writes are started and left to run; a reload queued after them reads what they wrote.
    void settle() { reload(); }

    // Finds a child by both type and object name. ASSERT_TRUE cannot be used in a function that
    // returns a value, so a missing child is reported by name with EXPECT_TRUE and the null
    // pointer is still returned.
    template <typename T>
    T* child(const QString& name) const
    {
        T* found = sheet->findChild<T*>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    SubmitField* nameField() const { return child<SubmitField>(u"newProjectName"_s); }
    QPushButton* addButton() const { return child<QPushButton>(u"addProject"_s); }
    QStringList projectNames() const
    {
        QStringList names;
        for (const Project& project : model->projects())
            names.append(project.name);
        return names;
    }
    // The menu is rebuilt on each call, so the action found shows the selection as it is now. Ask
    // again after a change instead of keeping the action. The name is the colour's menu text, so
    // "Red" looks up "color-Red".
    static QAction* slot(ColorChoice& choice, const QString& name)
    {
        choice.rebuildMenu();
        return choice.menu()->findChild<QAction*>(u"color-"_s + name);
    }
    // Writes to the database directly and waits for the answer, going round the model. Tests
    // therefore call reload() afterwards, before the sheet is expected to show the tag.
    Tag addTag(const QString& name, const QList<Card>& cards = {})
    {
        const Tag tag = test::await(database->findOrCreateTag(name));
        for (const Card& card : cards)
            test::await(database->attachTag(tag.id, card.id));
        return tag;
    }

    // Shared with the sheet, so the test can read the question asked and answer it while the sheet
    // waits.
    std::shared_ptr<test::FakeConfirmations> confirmations = std::make_shared<test::FakeConfirmations>();
    std::unique_ptr<ProjectsAndTagsSheet> sheet;
    int dismissals = 0;
};

TEST_F(ProjectsAndTagsSheetTest, AnEmptyBoardShowsBothEmptyTexts)
{
    open();
    EXPECT_EQ(sheet->size(), QSize(460, 520));
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // isHidden() looks at the label's own state, so the result does not depend on whether its
    // parents are on screen.
    EXPECT_FALSE(child<QLabel>(u"noProjects"_s)->isHidden());
    EXPECT_EQ(child<QLabel>(u"noProjects"_s)->text(),
        u"No projects yet. A card can belong to one project, which is what groups the swimlanes and the analytics chart."_s);
    EXPECT_FALSE(child<QLabel>(u"noTags"_s)->isHidden());
    EXPECT_EQ(child<QLabel>(u"noTags"_s)->text(), u"No tags yet."_s);
    EXPECT_TRUE(child<QLabel>(u"unusedCount"_s)->isHidden());
    EXPECT_EQ(sheet->newProjectColor(), blue);
}

TEST_F(ProjectsAndTagsSheetTest, AddingTrimsEmptiesTheFieldAndMovesToTheNextColour)
{
    open();
    nameField()->setText(u"  Side project \t"_s);
    QTest::mouseClick(addButton(), Qt::LeftButton);
    EXPECT_EQ(nameField()->text(), QString()) << "at once, before the project exists";
    // The add row moves on at once, but the project keeps the colour that was chosen when the
    // button was pressed: blue is stored below although orange already shows.
    EXPECT_EQ(sheet->newProjectColor(), orange);
    EXPECT_EQ(child<ColorChoice>(u"newProjectColor"_s)->selection(), orange);
    settle();
    ASSERT_EQ(model->projects().size(), 1);
    EXPECT_EQ(model->projects().first().name, u"Side project"_s);
    EXPECT_EQ(model->projects().first().color, blue);
    EXPECT_TRUE(child<QLabel>(u"noProjects"_s)->isHidden());
    ASSERT_EQ(sheet->projectRowsInOrder().size(), 1);

    // Red is followed by Blue.
    auto& choice = *child<ColorChoice>(u"newProjectColor"_s);
    slot(choice, u"Red"_s)->trigger();
    EXPECT_EQ(sheet->newProjectColor(), red);
    // The one post counted is the add above.
    EXPECT_EQ(postCount(), 1) << "choosing the add row's colour writes nothing";
    nameField()->setText(u"Last"_s);
    sheet->addProject();
    EXPECT_EQ(sheet->newProjectColor(), blue);
    settle();
    // "Last" was added second but is listed first, so first() on the next line is the red project.
    EXPECT_EQ(projectNames(), (QStringList {u"Last"_s, u"Side project"_s}));
    EXPECT_EQ(model->projects().first().color, red);
}

TEST_F(ProjectsAndTagsSheetTest, BlankNamesReachNoWrite)
{
    open();
    struct Case {
        QString text;
        bool addEnabled;
    };
    // The button looks at spaces and tabs only; adding trims line breaks as well.
    for (const Case& c : {Case {QString(), false}, Case {u"   "_s, false}, Case {u" \t "_s, false},
             Case {u"\n"_s, true}, Case {u" \n\n "_s, true}}) {
        SCOPED_TRACE(c.text.toStdString());
        nameField()->setText(c.text);
        EXPECT_EQ(addButton()->isEnabled(), c.addEnabled);
        QTest::keyClick(nameField(), Qt::Key_Return);
        // Called directly as well, because a disabled button would hide whether adding itself
        // turns blank text away.
        sheet->addProject();
        // A refused blank name must not use up a colour, unlike the duplicate name in a later
        // test, which does.
        EXPECT_EQ(sheet->newProjectColor(), blue);
    }
    settle();
    EXPECT_TRUE(model->projects().isEmpty());
    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(dismissals, 0) << "Return stayed in the field";
}

TEST_F(ProjectsAndTagsSheetTest, ReturnInTheNameFieldAddsWithoutPressingDone)
{
    open();
    // Done is the sheet's default button, so a Return that the field let through could press it
    // and dismiss the sheet.
    nameField()->setFocus();
    QTest::keyClicks(nameField(), u"Typed"_s);
    QTest::keyClick(nameField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(projectNames(), QStringList {u"Typed"_s});
    EXPECT_EQ(dismissals, 0);
    EXPECT_TRUE(sheet->isVisible());
}

TEST_F(ProjectsAndTagsSheetTest, ADuplicateNameSaysSoGivesTheNameBackAndLeavesTheColourAdvanced)
{
    addProject(u"Work"_s);
    reload();
    open();
    // The trailing space is trimmed for the comparison, which makes this a duplicate of "Work",
    // yet the field later gets the text back with the space.
    nameField()->setText(u"Work "_s);
    QSignalSpy errors(model.get(), &BoardModel::errorMessageChanged);
    sheet->addProject();
    EXPECT_EQ(nameField()->text(), QString()) << "at once, before the database has answered";
    // wait() only counts signals that arrive after it starts, so this also needs the error to come
    // after addProject() has returned.
    ASSERT_TRUE(errors.wait());
    EXPECT_EQ(model->errorMessage(), u"A project named “Work” already exists."_s);
    EXPECT_EQ(projectNames(), QStringList {u"Work"_s});
    EXPECT_EQ(sheet->projectRowsInOrder().size(), 1);
    settle();
    EXPECT_EQ(nameField()->text(), u"Work "_s) << "as typed, to be put right";
    // Blue was used up by the add that failed, and the colour does not go back with the name.
    EXPECT_EQ(sheet->newProjectColor(), orange);

    // What the user has typed since stays.
    nameField()->setText(u"Work"_s);
    sheet->addProject();
    // When the second refusal arrives the field holds "Wor" and is no longer empty, so "Work" must
    // not be written over it.
    nameField()->setText(u"Wor"_s);
    settle();
    EXPECT_EQ(nameField()->text(), u"Wor"_s);

    // A project that is made does not come back.
    nameField()->setText(u"Home"_s);
    sheet->addProject();
    settle();
    EXPECT_EQ(projectNames(), (QStringList {u"Home"_s, u"Work"_s}));
    EXPECT_EQ(nameField()->text(), QString());
}

TEST_F(ProjectsAndTagsSheetTest, RenamingCommitsTheTrimmedDraftOnly)
{
    // Markup and an ampersand in the name show that the label prints it as typed instead of
    // rendering it.
    const Project project = addProject(u"<i>Old</i> & Co"_s);
    reload();
    open();
    // Posts are counted from here, so those of the set-up do not show up in the checks below.
    clearPosts();
    ProjectRow* row = sheet->projectRow(project.id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nameLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(row->nameLabel()->text(), project.name);

    QTest::mouseDClick(row->nameLabel(), Qt::LeftButton);
    ASSERT_TRUE(row->isEditing());
    EXPECT_EQ(row->draftName(), project.name);
    EXPECT_EQ(row->nameField()->placeholderText(), u"Name"_s);

    // Losing focus neither commits nor closes; a reload keeps the open field and its draft.
    row->nameField()->setText(u"  New name  "_s);
    nameField()->setFocus();
    settle();
    // The same pointer, not merely an equal row: if a reload built the row anew, the open field
    // and its draft would be lost.
    EXPECT_EQ(sheet->projectRow(project.id), row);
    EXPECT_TRUE(row->isEditing());
    EXPECT_EQ(row->draftName(), u"  New name  "_s);
    EXPECT_EQ(postCount(), 0);

    QTest::keyClick(row->nameField(), Qt::Key_Return);
    EXPECT_FALSE(row->isEditing());
    EXPECT_EQ(dismissals, 0) << "Return stayed in the field";
    settle();
    EXPECT_EQ(model->projects().first(), (Project {project.id, u"New name"_s, project.color}));
    EXPECT_EQ(row->nameLabel()->text(), u"New name"_s);

    // The same name still writes; a blank draft closes the field without a write.
    clearPosts();
    row->beginRename();
    row->commitRename();
    settle();
    EXPECT_EQ(postCount(), 1);
    row->beginRename();
    row->nameField()->setText(u" \n "_s);
    row->commitRename();
    EXPECT_FALSE(row->isEditing());
    settle();
    // Still the one post from the unchanged name; the blank draft added none.
    EXPECT_EQ(postCount(), 1);
    EXPECT_EQ(projectNames(), QStringList {u"New name"_s});
}

TEST_F(ProjectsAndTagsSheetTest, EveryColourChoiceWrites)
{
    const Project project = addProject(u"Work"_s); // Blue
    const Card card = addCard(u"Folder"_s);
    const Tag tag = addTag(u"urgent"_s, {card});
    // The database keeps the lower-case spelling as it is given, which the tag's checks below
    // depend on.
    test::await(database->setTagColor(u"#e34948"_s, tag.id)); // Red's, in other letters
    reload();
    open();
    ColorChoice& projectColor = *sheet->projectRow(project.id)->colorChoice();
    EXPECT_EQ(projectColor.toolTip(), u"Change colour"_s);
    projectColor.rebuildMenu();
    QStringList names;
    for (QAction* action : projectColor.menu()->actions())
        names.append(action->text());
    EXPECT_EQ(names,
        (QStringList {
            u"Blue"_s, u"Orange"_s, u"Aqua"_s, u"Yellow"_s, u"Magenta"_s, u"Green"_s, u"Violet"_s, u"Red"_s}));
    // The ringed symbol marks the slot that equals the current colour, here Blue, and the plain
    // filled circle marks a slot that does not.
    EXPECT_EQ(slot(projectColor, u"Blue"_s)->property("symbol").toString(), u"largecircle.fill.circle"_s);
    EXPECT_EQ(slot(projectColor, u"Orange"_s)->property("symbol").toString(), u"circle.fill"_s);

    clearPosts();
    slot(projectColor, u"Blue"_s)->trigger(); // the colour it already has
    settle();
    EXPECT_EQ(postCount(), 1);
    slot(projectColor, u"Violet"_s)->trigger();
    settle();
    EXPECT_EQ(model->projects().first(), (Project {project.id, u"Work"_s, u"#4A3AA7"_s}));

    // This reference is used again after settle(), so the tag's row and its colour choice have to
    // survive a reload.
    ColorChoice& tagColor = *sheet->tagRow(tag.id)->colorChoice();
    EXPECT_EQ(slot(tagColor, u"Red"_s)->property("symbol").toString(), u"circle.fill"_s) << "compared exactly";
    EXPECT_EQ(tagColor.selection(), u"#e34948"_s);
    // Choosing Red replaces "#e34948" with the menu's own "#E34948", after which the two compare
    // equal.
    slot(tagColor, u"Red"_s)->trigger();
    settle();
    EXPECT_EQ(model->tags().first().color, red);
    EXPECT_EQ(tagColor.selection(), red);
}

TEST_F(ProjectsAndTagsSheetTest, CountsAndUnusedTagsAreExact)
{
    const Project busy = addProject(u"Busy"_s);
    const Project idle = addProject(u"Idle"_s);
    const Card first = addCard(u"First"_s);
    const Card second = addCard(u"Second"_s);
    addCard(u"Third"_s);
    // Two of the three cards go into Busy and none into Idle. Of the three tags only "shared" is
    // on any card, which leaves two unused.
    test::await(database->setProject(busy.id, first.id));
    test::await(database->setProject(busy.id, second.id));
    const Tag shared = addTag(u"shared"_s, {first, second});
    const Tag unused = addTag(u"<b>spare</b>"_s);
    const Tag other = addTag(u"other"_s);
    reload();
    open();

    EXPECT_EQ(sheet->projectRow(busy.id)->count()->value(), 2);
    EXPECT_EQ(sheet->projectRow(busy.id)->count()->toolTip(), u"2 card(s)"_s);
    EXPECT_EQ(sheet->projectRow(idle.id)->count()->value(), 0);
    EXPECT_EQ(sheet->projectRow(idle.id)->count()->toolTip(), u"0 card(s)"_s);
    EXPECT_EQ(ProjectsAndTagsSheet::unusedTagIDs(*model), (QSet<QString> {unused.id, other.id}));
    EXPECT_EQ(child<QLabel>(u"unusedCount"_s)->text(), u"2 unused"_s);
    EXPECT_FALSE(child<QLabel>(u"unusedCount"_s)->isHidden());
    TagRow& sharedRow = *sheet->tagRow(shared.id);
    TagRow& unusedRow = *sheet->tagRow(unused.id);
    EXPECT_EQ(sharedRow.count()->value(), 2);
    EXPECT_TRUE(sharedRow.unusedLabel()->isHidden());
    // A project's count has a tooltip, while a tag's has none.
    EXPECT_TRUE(sharedRow.count()->toolTip().isEmpty());
    EXPECT_EQ(unusedRow.count()->value(), 0);
    EXPECT_FALSE(unusedRow.unusedLabel()->isHidden());
    EXPECT_EQ(unusedRow.unusedLabel()->text(), u"unused"_s);
    EXPECT_EQ(unusedRow.nameLabel()->textFormat(), Qt::PlainText);

    // Counts follow the board; the filter plays no part.
    model->setFilter(BoardFilter {ProjectFilter::unassigned(), {}, {}, BoardFilter::allStatuses(), u"zzz"_s});
    test::await(database->attachTag(other.id, first.id));
    reload();
    // Attaching "other" to a card leaves the spare tag as the only unused one.
    EXPECT_EQ(child<QLabel>(u"unusedCount"_s)->text(), u"1 unused"_s);
    EXPECT_EQ(sheet->tagRow(other.id)->count()->value(), 1);
    EXPECT_EQ(sheet->projectRow(busy.id)->count()->value(), 2);
}

TEST_F(ProjectsAndTagsSheetTest, DeletingAProjectAsksFirst)
{
    const Project project = addProject(u"Work & Play"_s);
    const Card card = addCard(u"Folder"_s);
    test::await(database->setProject(project.id, card.id));
    reload();
    // The board is filtered by the project about to go, so that the end of the test can check what
    // becomes of such a filter.
    model->setFilter(BoardFilter {ProjectFilter::project(project.id), {}, {}, BoardFilter::allStatuses(), {}});
    open();

    // Cancel, and any other way of closing, deletes nothing and clears what is pending.
    for (const std::optional<QString>& answer : {std::optional<QString>(u"Cancel"_s), std::optional<QString>()}) {
        QTest::mouseClick(sheet->projectRow(project.id)->trash(), Qt::LeftButton);
        // One question in each round, as answer() takes the previous one off the list.
        ASSERT_EQ(confirmations->asked.size(), 1);
        EXPECT_EQ(sheet->projectPendingDeletion(), project);
        confirmations->answer(answer);
        EXPECT_EQ(sheet->projectPendingDeletion(), std::nullopt);
    }
    settle();
    EXPECT_EQ(model->projects().size(), 1);

    QTest::mouseClick(sheet->projectRow(project.id)->trash(), Qt::LeftButton);
    // This refers to an entry that answer() removes, so every check on it has to come before the
    // answer.
    const Confirmation& asked = confirmations->asked.first().confirmation;
    EXPECT_EQ(asked.title, u"Delete “Work & Play”?"_s);
    EXPECT_EQ(asked.message, u"Cards in this project stay on the board and become unassigned. Nothing is removed."_s);
    EXPECT_EQ(asked.buttons,
        (QList<Confirmation::Button> {{u"Delete"_s, Confirmation::Button::Role::destructive},
            {u"Cancel"_s, Confirmation::Button::Role::cancel}}));
    confirmations->answer(u"Delete"_s);
    EXPECT_EQ(sheet->projectPendingDeletion(), std::nullopt);
    settle();
    settle();
    EXPECT_TRUE(model->projects().isEmpty());
    // The card outlives its project and merely loses the link to it.
    EXPECT_EQ(model->cards().first().projectID, std::nullopt);
    // A filter left on the deleted project would match no card, so it falls back to any project.
    EXPECT_EQ(model->filter().project, ProjectFilter::any());
    EXPECT_FALSE(child<QLabel>(u"noProjects"_s)->isHidden());
}

TEST_F(ProjectsAndTagsSheetTest, DeletingATagAsksFirst)
{
    const Card card = addCard(u"Folder"_s);
    const Tag tag = addTag(u"urgent"_s, {card});
    const Tag kept = addTag(u"kept"_s, {card});
    reload();
    // Both tags are in the filter, so the checks at the end can tell dropping the deleted one from
    // clearing the whole set.
    model->setFilter(BoardFilter {ProjectFilter::any(), {tag.id, kept.id}, {}, BoardFilter::allStatuses(), {}});
    open();

    QTest::mouseClick(sheet->tagRow(tag.id)->trash(), Qt::LeftButton);
    EXPECT_EQ(sheet->tagPendingDeletion(), tag);
    confirmations->answer(std::nullopt);
    EXPECT_EQ(sheet->tagPendingDeletion(), std::nullopt);

    QTest::mouseClick(sheet->tagRow(tag.id)->trash(), Qt::LeftButton);
    const Confirmation& asked = confirmations->asked.first().confirmation;
    EXPECT_EQ(asked.title, u"Delete the tag “urgent”?"_s);
    EXPECT_EQ(asked.message, u"It is removed from every card that carries it. The cards themselves are untouched."_s);
    confirmations->answer(u"Delete"_s);
    settle();
    settle();
    // The deleted tag has to leave three places: the tag list, the card's own tags and the filter.
    // "kept" stays in each of them.
    EXPECT_EQ(model->tags(), QList<Tag> {kept});
    EXPECT_EQ(model->tagIDsByCard().value(card.id), QSet<QString> {kept.id});
    EXPECT_EQ(model->filter().tagIDs, QSet<QString> {kept.id});
    EXPECT_EQ(sheet->tagRowsInOrder().size(), 1);
}

TEST_F(ProjectsAndTagsSheetTest, EveryWayOfClosingDismissesOnce)
{
    open();
    QTest::mouseClick(child<QPushButton>(u"done"_s), Qt::LeftButton);
    EXPECT_EQ(dismissals, 1);
    EXPECT_TRUE(child<QPushButton>(u"done"_s)->isDefault());

    open();
    // Reset after open(), so that a dismissal caused by destroying the previous sheet would not be
    // counted for this one.
    dismissals = 0;
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_EQ(dismissals, 1);

    open();
    dismissals = 0;
    // Closing the window has to go through the same callback, and once only, even though the sheet
    // also hides itself.
    sheet->close(); // the title bar's close button
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(sheet->isVisible());
}

} // namespace
} // namespace plenko
