/*
 * Checks the parts that views are built from: colours that follow the appearance, the placeholder
 * with its texts and buttons, and the font helper. The palette belongs to the whole application,
 * so the fixture sets a default one after each test to keep a dark appearance out of the next.
 * Positions and sizes are read only once the view has been shown, because the layout has not
 * settled before that.
 */
#include "app/AppearanceSetting.h"
#include "support/ApplicationPalette.h"
#include "widgets/ColouredLabel.h"
#include "widgets/ContentUnavailableView.h"
#include "widgets/StatusPalette.h"
#include "widgets/SymbolView.h"
#include "widgets/ViewFont.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

class ViewFoundationTest : public ::testing::Test {
protected:
    void TearDown() override { test::setApplicationPalette(QPalette()); }
};

TEST_F(ViewFoundationTest, ColoursFollowTheAppearanceWithoutRebuildingTheView)
{
    test::setApplicationPalette(AppearanceSetting::lightPalette());
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The value for the dark appearance comes first: #EFECE6 is expected under the dark palette
    // and #1A1917 under the light one.
    auto* label = new ColouredLabel(StatusPalette::dynamicColor(u"#EFECE6"_s, u"#1A1917"_s), u"Complete"_s);
    auto* symbol = new SymbolView(u"circle.fill"_s, StatusPalette::accent(CardStatus::waiting), 24);
    // Adding the widgets to the window's layout makes them its children, so the window on the
    // stack deletes them.
    layout->addWidget(label);
    layout->addWidget(symbol);
    window.show();
    EXPECT_EQ(label->colour(), QColor(0x1A, 0x19, 0x17));
    // The point (12, 12) is the centre of the 24-pixel symbol, well inside the filled circle and
    // away from its antialiased edge.
    EXPECT_EQ(symbol->grab().toImage().pixelColor(12, 12), QColor(0x2A, 0x6F, 0xD6));

    test::setApplicationPalette(AppearanceSetting::darkPalette());
    EXPECT_EQ(label->colour(), QColor(0xEF, 0xEC, 0xE6));
    EXPECT_EQ(symbol->grab().toImage().pixelColor(12, 12), QColor(0x5B, 0x9C, 0xE8));
    // The label's own text colour is not taken for the appearance: it stays dark the next time round.
    test::setApplicationPalette(AppearanceSetting::darkPalette());
    EXPECT_EQ(label->colour(), QColor(0xEF, 0xEC, 0xE6));
}

TEST_F(ViewFoundationTest, ThePlaceholderShowsItsTextsAsPlainText)
{
    // Tags and an ampersand would be swallowed or changed if a label read them as rich text.
    ContentUnavailableView view(u"hourglass"_s, u"<b>Not</b> available & yet"_s, u"<i>x</i>"_s);
    // The labels are found by object name, so renaming them in the view breaks these lookups.
    auto* title = view.findChild<QLabel*>(u"title"_s);
    auto* description = view.findChild<QLabel*>(u"description"_s);
    ASSERT_TRUE(title && description);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(description->textFormat(), Qt::PlainText);
    EXPECT_EQ(view.title(), u"<b>Not</b> available & yet"_s);
    EXPECT_EQ(view.symbol(), u"hourglass"_s);
    EXPECT_FALSE(description->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    view.setDescriptionSelectable(true);
    EXPECT_TRUE(description->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));

    QPushButton* first = view.addButton(u"Try again"_s);
    QPushButton* second = view.addButton(u"Quit Plenko"_s);
    const auto buttons = view.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    view.resize(600, 400);
    view.show();
    EXPECT_LT(first->x(), second->x()) << "in the order added";
    // QRect::right() is the last column inside the rectangle, hence the extra 1. In a view 600
    // wide, a second button ending at column 399 leaves 600 - 399 - 1 = 200 columns, which the
    // first button's left edge should match.
    EXPECT_NEAR(first->geometry().left() - 0, view.width() - second->geometry().right() - 1, 2) << "the row is centred";
}

TEST_F(ViewFoundationTest, ThePlaceholdersTextsWrapWithoutBeingCut)
{
    // Only the path is repeated, which leaves a long run without spaces at the end: the hard case
    // for wrapping.
    const QString longText = u"SQLite error 5 (database is locked) while executing BEGIN IMMEDIATE in "_s
        + u"/home/ana/.local/share/K4T7Q2WZ8N.group.io.fennimark.Plenko/Plenko.sqlite"_s.repeated(3);
    ContentUnavailableView view(u"exclamationmark.triangle"_s, u"Plenko could not start"_s, longText);
    view.resize(900, 460);
    view.show();
    // Lets pending layout events run, so that the labels have their final sizes when they are
    // measured.
    QCoreApplication::processEvents();
    for (const auto* label : {view.findChild<QLabel*>(u"title"_s), view.findChild<QLabel*>(u"description"_s)}) {
        SCOPED_TRACE(label->objectName().toStdString());
        // heightForWidth is the height the wrapped text needs at the label's present width;
        // anything less would cut off lines.
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "every line shows";
        EXPECT_LE(label->width(), 900);
    }
    EXPECT_LE(view.findChild<QLabel*>(u"description"_s)->width(), 560) << "a readable measure";
    // Taller than two lines, so the text has really wrapped within the narrower width.
    EXPECT_GT(view.findChild<QLabel*>(u"description"_s)->height(),
        2 * view.findChild<QLabel*>(u"description"_s)->fontMetrics().height());
}

TEST_F(ViewFoundationTest, FontSizesArePixels)
{
    EXPECT_EQ(viewFont(13, QFont::DemiBold).pixelSize(), 13);
    EXPECT_EQ(viewFont(13, QFont::DemiBold).weight(), QFont::DemiBold);
    // QFont holds pixel sizes as whole numbers, so 11.5 has to be rounded, here up to 12.
    EXPECT_EQ(viewFont(11.5).pixelSize(), 12);
    const QFont kerned = viewFont(12.5, QFont::DemiBold, 0.15);
    EXPECT_EQ(kerned.letterSpacingType(), QFont::AbsoluteSpacing);
    // 0.15 falls between 9/64 (about 0.141) and 10/64 (about 0.156), and the tolerance of one step
    // accepts either.
    EXPECT_NEAR(kerned.letterSpacing(), 0.15, 1.0 / 64) << "kept in 1/64 pixel steps";
}

} // namespace
} // namespace plenko
