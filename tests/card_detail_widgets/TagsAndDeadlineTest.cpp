/*
 * Drives the card detail view's tag and deadline widgets with clicks and key presses, then reads
 * back what they show and what the database and model hold. Data is prepared through the database
 * or through the widgets, and the view is opened on the card before its widgets are used. After an
 * action that writes, settle() comes before the stored result is read, and handBoardCard() follows
 * where the open view has to take in the changed card. The post counter tells a real write from a
 * mere change on screen, so it is cleared just before the actions it is to measure.
 */
#include "DetailViewFixture.h"

#include "card_detail/widgets/CardPropertiesSection.h"
#include "card_detail/widgets/DeadlineSection.h"
#include "card_detail/widgets/TagChipButton.h"
#include "card_detail/widgets/TagsBlock.h"
#include "platform/LocalizedDateFormat.h"
#include "widgets/DeadlineBadge.h"
#include "widgets/LinkButton.h"
#include "widgets/Symbols.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace plenko;
using namespace Qt::StringLiterals;
using plenko::test::await;

namespace {

class TagsAndDeadlineTest : public test::DetailViewTest {
protected:
    void SetUp() override
    {
        DetailViewTest::SetUp();
        card = addCard(u"Site"_s);
    }

    // These go through view, so use them after openView.
    TagsBlock& tags() const { return view->properties().tags(); }
    DeadlineSection& deadline() const { return view->deadline(); }
    // The tag is found or made first because colouring and attaching both go by its id. The Tag in
    // hand was fetched before the colour was set, so the colour is copied in by hand to keep the
    // returned value in step with the database.
    Tag attach(const QString& name, const QString& color)
    {
        Tag tag = await(database->findOrCreateTag(name));
        await(database->setTagColor(color, tag.id));
        await(database->attachTag(tag.id, card.id));
        tag.color = color;
        return tag;
    }
    // Names come in the order of the chips, so comparing the whole list checks the order, a
    // missing chip and a duplicate at once.
    QStringList chipNames() const
    {
        QStringList names;
        for (TagChipButton* chip : tags().chips())
            names.append(chip->tag().name);
        return names;
    }
    // The symbol each slot of a chip's "Colour" menu carries, in the menu's order.
    QStringList colourMarks(TagChipButton& chip) const
    {
        // The colour menu is a child of this local menu and goes away with it, so the symbols are
        // copied out as strings.
        QMenu menu;
        chip.fillMenu(menu);
        QStringList marks;
        for (QAction* slot : menu.findChild<QMenu*>(u"tagColourMenu"_s)->actions())
            marks.append(slot->property(Symbols::propertyName()).toString());
        return marks;
    }
    // The name must be the object name of a LinkButton inside the open view; findChild gives null
    // for one it cannot find.
    LinkButton& link(const QString& name) const { return *view->findChild<LinkButton*>(name); }

    Card card;
};

TEST_F(TagsAndDeadlineTest, AddIsOffForBlankNamesAndASubmittedNameLeavesTheFieldAtOnce)
{
    struct Case {
        QString name;
        bool enabled;
    };
    const Case cases[] = {
        {u""_s, false},
        {u"   "_s, false},
        {u" \t "_s, false},
        {u"\n"_s, true}, // a pasted line break: "Add" is on, but submitting it does nothing
        {u" Client "_s, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TagsBlock::canSubmit(c.name), c.enabled) << c.name.toStdString();

    openView(card);
    QLineEdit& field = tags().nameField();
    QTest::keyClicks(&field, u"   "_s);
    EXPECT_FALSE(tags().addButton().isEnabled());
    // Counting starts before the blank name is submitted, so the two posts expected at the end
    // also show that pressing Return on blanks wrote nothing.
    clearPosts();
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.text(), u"   "_s) << "a blank name stays in the field";

    field.clear();
    QTest::keyClicks(&field, u"  Client  "_s);
    EXPECT_TRUE(tags().addButton().isEnabled());
    tags().addButton().click();
    EXPECT_EQ(field.text(), QString()) << "emptied before the board has answered";
    settle();
    handBoardCard();
    // The name was typed with two blanks on either side and comes back without them.
    EXPECT_EQ(chipNames(), QStringList {u"Client"_s});
    EXPECT_EQ(postCount(), 2) << "the tag is made, then attached";
}

TEST_F(TagsAndDeadlineTest, ChipsFollowTheBoardsOrderAndTheColourMenuMarksOnlyAnExactSlot)
{
    attach(u"beta"_s, u"#2a78d6"_s); // the Blue slot's colour, but in lower case
    const Tag alpha = attach(u"Alpha <b>&</b>"_s, u"#EB6834"_s); // Orange
    openView(card);
    // "beta" was attached first but stands second, so the chips do not simply follow the order of
    // attaching.
    ASSERT_EQ(chipNames(), (QStringList {u"Alpha <b>&</b>"_s, u"beta"_s}));

    TagChipButton& first = *tags().chips().at(0);
    TagChipButton& second = *tags().chips().at(1);
    EXPECT_TRUE(first.toolTip().contains(u"&lt;b&gt;&amp;&lt;/b&gt;"_s)) << "the name is no markup";
    // Eight slots, one mark: #EB6834 equals the colour of the slot at index 1, and the other seven
    // keep the plain circle.
    EXPECT_EQ(colourMarks(first),
        (QStringList {u"circle.fill"_s, u"largecircle.fill.circle"_s, u"circle.fill"_s, u"circle.fill"_s,
            u"circle.fill"_s, u"circle.fill"_s, u"circle.fill"_s, u"circle.fill"_s}));
    // #2a78d6 differs from the Blue slot's value in letter case alone, and that is enough to leave
    // every slot unmarked.
    EXPECT_EQ(colourMarks(second), QStringList(8, u"circle.fill"_s));

    // A slot recolours the tag itself; "Remove from Card" takes it off the card only.
    QMenu menu;
    first.fillMenu(menu);
    menu.findChild<QMenu*>(u"tagColourMenu"_s)->actions().at(5)->trigger(); // Green
    settle();
    EXPECT_EQ(model->tagsForCard(card).first().color, u"#008300"_s);
    // The chips are made again from the reloaded tags.
    QMenu again;
    // The chip is fetched anew because the references taken before the recolouring belong to chips
    // that have since been replaced.
    tags().chips().at(0)->fillMenu(again);
    again.findChild<QAction*>(u"removeFromCard"_s)->trigger();
    settle();
    handBoardCard();
    EXPECT_EQ(chipNames(), QStringList {u"beta"_s});
    // The chip's own button is the second way off the card; the menu action above was the first.
    // With the other tag gone, "beta" has moved up to index 0.
    tags().chips().at(0)->findChild<QAbstractButton*>(u"removeTag"_s)->click();
    settle();
    handBoardCard();
    EXPECT_TRUE(chipNames().isEmpty());
    // Both tags outlive their removal from the card: the count is still two, and the first one is
    // looked up by id because its colour has changed since it was attached.
    EXPECT_EQ(model->tags().size(), 2);
    EXPECT_NE(std::find_if(model->tags().cbegin(), model->tags().cend(),
                  [&alpha](const Tag& tag) { return tag.id == alpha.id; }),
        model->tags().cend());
}

TEST_F(TagsAndDeadlineTest, AddingADeadlineKeepsTheWallClockSevenCalendarDaysOnAcrossDaylightSaving)
{
    timeZone = QTimeZone("Europe/Berlin");
    makeBoard();
    // 16:45:30 on 25 March, four days before the clocks go forward.
    now = QDateTime(QDate(2026, 3, 25), QTime(16, 45, 30), timeZone);
    openView(card);
    EXPECT_FALSE(link(u"addDeadline"_s).isHidden());
    EXPECT_TRUE(deadline().datePicker().isHidden());
    EXPECT_TRUE(link(u"clearDeadline"_s).isHidden());

    link(u"addDeadline"_s).click();
    settle();
    const QDateTime expected(QDate(2026, 4, 1), QTime(16, 45, 30), timeZone);
    ASSERT_TRUE(stored(card.id)->deadline);
    EXPECT_EQ(stored(card.id)->deadline->toDateTime(), expected);
    // Seven days of 86400 seconds are 604800, but the night of 29 March is an hour short, so just
    // 601200 pass. Adding a fixed 604800 seconds would give 17:45:30 instead of 16:45:30.
    EXPECT_EQ(expected.toSecsSinceEpoch() - now.toSecsSinceEpoch(), 7 * 86400 - 3600);

    handBoardCard();
    EXPECT_TRUE(link(u"addDeadline"_s).isHidden());
    EXPECT_FALSE(deadline().datePicker().isHidden());
    EXPECT_EQ(deadline().datePicker().date(), QDate(2026, 4, 1));
    // The badge counts calendar days. Only 167 hours lie between now and the deadline, so whole
    // 24-hour spans would give 6.
    EXPECT_EQ(view->findChild<DeadlineBadge*>()->look()->text, u"Due in 7 days"_s);

    link(u"clearDeadline"_s).click();
    settle();
    handBoardCard();
    EXPECT_EQ(stored(card.id)->deadline, std::nullopt);
    EXPECT_FALSE(link(u"addDeadline"_s).isHidden());
    EXPECT_TRUE(deadline().datePicker().isHidden());
}

TEST_F(TagsAndDeadlineTest, APickedDateKeepsTheTimeOfDayAndNeitherTypingNorAReloadWrites)
{
    timeZone = QTimeZone("Europe/Berlin");
    makeBoard();
    // The deadline is stored with a time of 09:30, which the date picker does not edit. A write
    // that took its time from anywhere else would show up in the comparison further down.
    await(database->setDeadline(Timestamp(QDateTime(QDate(2026, 4, 1), QTime(9, 30), timeZone)), card.id));
    openView(card);
    QDateEdit& picker = deadline().datePicker();
    EXPECT_EQ(picker.date(), QDate(2026, 4, 1));

    clearPosts();
    // The arrow key steps the shown date as the user would; nothing is chosen yet.
    picker.setFocus(Qt::MouseFocusReason);
    // The arrow key changes the current section, so the day has to be selected first; two steps
    // then lead from 1 to 3 April.
    picker.setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&picker, Qt::Key_Up);
    QTest::keyClick(&picker, Qt::Key_Up);
    EXPECT_EQ(picker.date(), QDate(2026, 4, 3));
    settle();
    EXPECT_EQ(postCount(), 0);

    // Return takes the choice.
    QTest::keyClick(&picker, Qt::Key_Return);
    settle();
    // Two steps and one Return make a single write, holding the last date shown.
    EXPECT_EQ(postCount(), 1);
    EXPECT_EQ(stored(card.id)->deadline->toDateTime(), QDateTime(QDate(2026, 4, 3), QTime(9, 30), timeZone));

    // Leaving the field reports the same choice again, and the reloaded card goes into the picker
    // unannounced: neither writes.
    clearPosts();
    // Moving the focus to another field makes the picker lose it, and a Qt date edit signals the
    // end of editing then just as it does on Return.
    view->properties().tags().nameField().setFocus(Qt::MouseFocusReason);
    handBoardCard();
    // A write set off by the lost focus or by the reload gets time to happen here, so the zero
    // count below means something.
    settle();
    handBoardCard();
    EXPECT_EQ(picker.date(), QDate(2026, 4, 3));
    EXPECT_EQ(postCount(), 0);
}

// The picker writes its date as the rest of the window writes dates, in the user's locale.
TEST_F(TagsAndDeadlineTest, ThePickerShowsTheDateInTheLocalesOwnForm)
{
    // The default locale belongs to the whole process, so it is put back however the test ends;
    // later tests would otherwise run in German.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    const QDateTime due(QDate(2027, 1, 10), QTime(9, 30), timeZone);
    await(database->setDeadline(Timestamp(due), card.id));
    struct Case {
        const char* locale;
        QString text;
    };
    const Case cases[] = {{"en_US", u"Jan 10, 2027"_s}, {"en_GB", u"10 Jan 2027"_s}, {"de_DE", u"10. Jan. 2027"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        // The view is opened again for each locale, after the default has changed, so that the
        // picker is set up under the new one.
        openView(card);
        QDateEdit& picker = deadline().datePicker();
        EXPECT_EQ(picker.text(), c.text);
        // The fixed text pins the exact form, and this comparison ties the picker to the
        // formatter, so the two cannot drift apart unnoticed.
        EXPECT_EQ(picker.text(),
            LocalizedDateFormat(QLocale(), QString::fromUtf16(LocalizedDateFormat::date), timeZone).format(due));
    }
    // Still a date the arrow keys step, in the last locale's order.
    QDateEdit& picker = deadline().datePicker();
    picker.setFocus(Qt::MouseFocusReason);
    picker.setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&picker, Qt::Key_Up);
    EXPECT_EQ(picker.date(), QDate(2027, 1, 11));
    // Stepping the day must leave the rest of the German form alone, including the dots after the
    // day and the short month.
    EXPECT_EQ(picker.text(), u"11. Jan. 2027"_s);
}

} // namespace
