/*
 * Checks the symbols at three levels: shapes painted straight into an image, icons rendered
 * through QIcon, and icons as the Fusion style draws them in a button, a menu and a list. Results
 * are judged by counting pixels, since the exact outline of a shape does not matter here, only its
 * colour and rough extent. Two tests change the application palette; they keep the earlier one and
 * set it again as their last step.
 */
#include "widgets/Symbols.h"
#include "support/ApplicationPalette.h"
#include "support/PaintedImage.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest/QTest>

#include <memory>

#include <gtest/gtest.h>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

// How many pixels of the image carry the colour (ignoring antialiased edges), and how many any ink.
struct Ink {
    int solid = 0;
    int any = 0;
};

Ink inkOf(const QImage& image, const QColor& colour)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 0)
                continue;
            ++ink.any;
            // QColor::rgb() leaves the alpha out, so opacity is tested on its own. Without that, a
            // half-transparent edge pixel of the same colour would count as solid.
            if (pixel.alpha() == 255 && pixel.rgb() == colour.rgb())
                ++ink.solid;
        }
    }
    return ink;
}

// Draws one symbol on a transparent canvas, so that whatever has alpha afterwards is the symbol's
// own ink. When known is given, it receives the result of Symbols::paint, which is false for a
// name it does not have.
QImage painted(const QString& symbol, const QColor& colour, bool* known = nullptr)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size starts with undefined contents; without this fill, leftover memory
    // would count as ink.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const bool result = Symbols::paint(painter, QRectF(0, 0, 32, 32), symbol, colour);
    if (known)
        *known = result;
    return image;
}

TEST(Symbols, EverySymbolTheViewsNameHasAPaintedShape)
{
    const QStringList used {u"arrow.down.app"_s, u"calendar"_s, u"calendar.badge.exclamationmark"_s, u"checkmark"_s,
        u"checkmark.circle.fill"_s, u"chevron.down"_s, u"circle"_s, u"circle.dotted"_s, u"circle.fill"_s,
        u"circle.lefthalf.filled"_s, u"clock.badge.exclamationmark"_s, u"doc"_s, u"doc.on.doc"_s,
        u"exclamationmark.circle.fill"_s, u"exclamationmark.triangle"_s, u"exclamationmark.triangle.fill"_s, u"flag"_s,
        u"flag.fill"_s, u"flag.slash"_s, u"folder"_s, u"hourglass"_s, u"largecircle.fill.circle"_s,
        u"line.3.horizontal.decrease"_s, u"lock.slash"_s, u"magnifyingglass"_s, u"play.circle"_s, u"play.fill"_s,
        u"plus"_s, u"questionmark.circle"_s, u"questionmark.folder"_s, u"record.circle"_s, u"rectangle.split.1x2"_s,
        u"rectangle.split.3x1"_s, u"sparkles"_s, u"stop.circle"_s, u"stop.fill"_s, u"sun.max"_s, u"timer"_s, u"trash"_s,
        u"xmark"_s, u"xmark.circle.fill"_s};
    // Compares the whole list including its order, which is alphabetical. A symbol added to or
    // dropped from names() has to be changed here too, at its sorted place.
    EXPECT_EQ(Symbols::names(), used);
    const QColor tint(0x2A, 0x6F, 0xD6);
    for (const QString& name : used) {
        SCOPED_TRACE(name.toStdString());
        bool known = false;
        const Ink ink = inkOf(painted(name, tint, &known), tint);
        EXPECT_TRUE(known);
        EXPECT_GT(ink.solid, 8) << "a shape in the colour asked for";
        // In integer arithmetic the limit is 9216 / 10 = 921, so at least 104 of the 1024 pixels
        // must stay empty.
        EXPECT_LT(ink.any, 32 * 32 * 9 / 10) << "a shape, not a filled square";
    }
}

TEST(Symbols, AnUnknownNamePaintsNothing)
{
    // Starts as the opposite of the expected answer, so a value that was never written would fail
    // the check below.
    bool known = true;
    EXPECT_EQ(inkOf(painted(u"no.such.symbol"_s, Qt::black, &known), Qt::black).any, 0);
    EXPECT_FALSE(known);
}

TEST(Symbols, FilledAndOutlinedFormsDiffer)
{
    const Ink outline = inkOf(painted(u"flag"_s, Qt::black), Qt::black);
    const Ink filled = inkOf(painted(u"flag.fill"_s, Qt::black), Qt::black);
    EXPECT_GT(filled.solid, outline.solid);
    // The knocked-out mark leaves the filled triangle with a hole in the middle.
    const QImage warning = painted(u"exclamationmark.triangle.fill"_s, Qt::black);
    EXPECT_EQ(warning.pixelColor(16, 16).alpha(), 0);
    // A point low and to the left, in the body of the triangle, must be opaque. Otherwise an image
    // with nothing painted at all would pass as having the hole.
    EXPECT_EQ(warning.pixelColor(10, 24).alpha(), 255);
}

TEST(Symbols, MapToIconThemeNamesWhereTheFreedesktopNamingListHasOne)
{
    EXPECT_EQ(Symbols::themeName(u"exclamationmark.triangle"_s), u"dialog-warning"_s);
    EXPECT_EQ(Symbols::themeName(u"folder"_s), u"folder"_s);
    EXPECT_EQ(Symbols::themeName(u"trash"_s), u"user-trash"_s);
    EXPECT_EQ(Symbols::themeName(u"arrow.down.app"_s), u"system-software-install"_s);
    EXPECT_EQ(Symbols::themeName(u"largecircle.fill.circle"_s), QString()) << "no theme icon: always painted";
}

TEST(Symbols, ATintedIconIsPaintedInTheTintAndAnUntintedOneInThePaletteText)
{
    const QColor tint(0xE0, 0xA0, 0x30);
    // A folder also has a theme name, so without the tint the icon could come from the desktop's
    // theme in other colours.
    const QImage tinted = Symbols::icon(u"folder"_s, tint).pixmap(32, 32).toImage();
    EXPECT_GT(inkOf(tinted, tint).solid, 8) << "a tint wins over the theme's icon";

    QPalette palette = QApplication::palette();
    const QPalette saved = palette;
    palette.setColor(QPalette::WindowText, QColor(0x12, 0x34, 0x56));
    test::setApplicationPalette(palette);
    // This symbol has no theme name, so it is painted on every desktop and the pixel count does
    // not depend on the installed icon theme.
    const QIcon plain = Symbols::icon(u"largecircle.fill.circle"_s);
    EXPECT_GT(inkOf(plain.pixmap(32, 32).toImage(), QColor(0x12, 0x34, 0x56)).solid, 8);
    // Only the palette changes; the icon object is kept. It must therefore look up the text colour
    // when a pixmap is asked for, and neither fix it at creation nor hand out a pixmap cached
    // under the old palette.
    palette.setColor(QPalette::WindowText, QColor(0x65, 0x43, 0x21));
    test::setApplicationPalette(palette);
    EXPECT_GT(inkOf(plain.pixmap(32, 32).toImage(), QColor(0x65, 0x43, 0x21)).solid, 8)
        << "the same icon follows a palette change";
    test::setApplicationPalette(saved);
}

// A painted icon names no theme icon: the tray hands a named icon to the desktop by its name alone, and
// the desktop would look for a theme icon called "play.fill".
TEST(Symbols, APaintedIconNamesNoThemeIcon)
{
    // Covers both ways to a painted icon: a symbol without a theme name, and one that has a theme
    // name but is given a tint.
    for (const QIcon& icon : {Symbols::icon(u"largecircle.fill.circle"_s), Symbols::icon(u"folder"_s, Qt::red)}) {
        EXPECT_FALSE(icon.isNull());
        EXPECT_EQ(icon.name(), QString());
    }
}

// Fusion asks for a focused button's icon in its active form, and for a highlighted menu entry's as well;
// a selected row asks for the selected form. The button's symbol keeps the text colour on its own face,
// and only what stands on the accent turns light.
TEST(Symbols, AButtonsSymbolKeepsItsColourWhileOnlyRowsOnTheAccentTurnLight)
{
    const QColor ink(0x1A, 0x19, 0x17);
    const QColor light(0xFF, 0xFF, 0xFF);
    const QPalette saved = QApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::ButtonText, ink);
    palette.setColor(QPalette::Highlight, QColor(0x2A, 0x6F, 0xD6));
    palette.setColor(QPalette::HighlightedText, light);
    test::setApplicationPalette(palette);
    // QWidget::setStyle does not take ownership. The style is declared before the widgets that use
    // it, so it is destroyed after them.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_s));
    constexpr int shape = 20; // pixels of a 16-point symbol, at the least

    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        // No text: whatever is drawn in the text colour is the symbol.
        QPushButton button(Symbols::icon(u"play.fill"_s), QString());
        button.setStyle(fusion.get());
        // NoFocus keeps the first pass from picking up focus when its window appears, so that the
        // two passes really differ.
        button.setFocusPolicy(focused ? Qt::StrongFocus : Qt::NoFocus);
        button.resize(60, 32);
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
        if (focused) {
            button.activateWindow();
            button.setFocus();
            // Activation and focus arrive through the event loop, so the grab has to wait until
            // the button reports them.
            ASSERT_TRUE(QTest::qWaitFor([&] { return button.hasFocus(); }));
        }
        const QImage face = button.grab().toImage();
        EXPECT_GE(test::pixelsOf(face, ink), shape);
        // The rectangle is the middle 20 by 16 of the 60 by 32 button, where an icon without text
        // sits. Light pixels elsewhere on the face, such as the frame's, are not counted.
        EXPECT_EQ(test::pixelsOf(face, light, QRect(20, 8, 20, 16), 0), 0);
    }

    QMenu menu;
    menu.setStyle(fusion.get());
    QAction* entry = menu.addAction(u"Later"_s);
    Symbols::apply(*entry, u"stop.fill"_s);
    menu.addAction(u"Next"_s);
    // The menu is never shown, so it gets its size by hand before its cells are measured and it is
    // grabbed.
    menu.resize(menu.sizeHint());
    menu.setActiveAction(entry);
    const QRect entryCell = menu.actionGeometry(entry);
    // The highlighted text is light as well, so the count is limited to the icon's end of the
    // cell: a square at the left, as wide as the entry is high.
    const QRect entrySymbol(entryCell.left(), entryCell.top(), entryCell.height(), entryCell.height());
    EXPECT_GE(test::pixelsOf(menu.grab().toImage(), light, entrySymbol), shape) << "a highlighted menu entry";

    QListWidget list;
    list.setStyle(fusion.get());
    // The list given as parent takes ownership of the item, so it is not deleted here.
    auto* row = new QListWidgetItem(Symbols::icon(u"stop.fill"_s), u"notes.txt"_s, &list);
    list.resize(200, 80);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    row->setSelected(true);
    const QRect rowCell = list.visualItemRect(row);
    const QRect rowSymbol(rowCell.left(), rowCell.top(), rowCell.height(), rowCell.height());
    // visualItemRect answers in viewport coordinates. Grabbing the list itself would include its
    // frame and shift the rectangle.
    EXPECT_GE(test::pixelsOf(list.viewport()->grab().toImage(), light, rowSymbol), shape) << "a selected row";

    test::setApplicationPalette(saved);
}

TEST(Symbols, AnActionRemembersItsSymbol)
{
    QAction action;
    Symbols::apply(action, u"hourglass"_s);
    // The name is kept as a dynamic property beside the icon, so code that holds only the action
    // can read back which symbol it shows.
    EXPECT_EQ(action.property(Symbols::propertyName()).toString(), u"hourglass"_s);
    EXPECT_FALSE(action.icon().isNull());
}

} // namespace
} // namespace plenko
