/*
 * Covers the places that show the timer outside its menu: the tray icon and the button in the
 * corner of a window's menu bar. Both are built over the same label and menu, so a test starts the
 * timer, moves the clock and reads what they have taken from the label. Starting and stopping
 * change the symbol, while ticks move the clock text. The last test stands alone and checks that
 * raising the windows touches only those already open.
 */
#include "time/widgets/TimerLabelButton.h"
#include "time/widgets/TimerMenuContent.h"
#include "time/widgets/TimerMenuLabel.h"
#include "time/widgets/TimerTrayItem.h"

#include "support/BoardFixture.h"
#include "support/PaintedImage.h"
#include "support/Printers.h"
#include "widgets/PlatformColors.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QWidget>

#include <gtest/gtest.h>

namespace plenko {
namespace {

class TimerTrayTest : public test::BoardFixture {
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        label.setTimer(timer.get());
    }
    // The clock must move before the tick, as the label works out its text from `now` when it is
    // told of the tick.
    void advance(qint64 seconds)
    {
        now = now.addSecs(seconds);
        ticks->fire();
    }

    QMenu menu;
    TimerMenuLabel label;
};

TEST_F(TimerTrayTest, TheTrayIconAndTooltipFollowTheTimer)
{
    // Lives inside the test body, so it is gone before the label and the menu of the fixture that
    // it refers to.
    TimerTrayItem item(label, menu);
    EXPECT_EQ(item.symbol(), QStringLiteral("timer"));
    EXPECT_EQ(item.trayIcon().toolTip(), QStringLiteral("Plenko"));
    EXPECT_EQ(item.trayIcon().contextMenu(), &menu);

    test::await(timer->start(addCard(QStringLiteral("A <i>long</i> name with more than 22"))));
    advance(65);
    EXPECT_EQ(item.symbol(), QStringLiteral("record.circle"));
    // The name is shortened first and escaped second: the cut leaves the 21 characters "A
    // <i>long</i> name wi" and an ellipsis, and only then do the brackets become entities. The
    // other way round the entities would count towards the length and might be cut apart.
    EXPECT_EQ(item.trayIcon().toolTip(), QStringLiteral("1:05 A &lt;i&gt;long&lt;/i&gt; name wi…"));

    test::await(timer->stop(false));
    EXPECT_EQ(item.symbol(), QStringLiteral("timer"));
    EXPECT_EQ(item.trayIcon().toolTip(), QStringLiteral("Plenko"));
}

// The tray holds no clock and no name: the icon alone says that a session runs, with the record symbol in
// red, whatever the panel's colour; the clock and the name stay in the tooltip.
TEST_F(TimerTrayTest, WhileASessionRunsTheTrayIconIsARedRecordSymbol)
{
    TimerTrayItem item(label, menu);
    const QColor red = platformColor(PlatformColor::red, QApplication::palette());
    // Fetches the icon anew on each call, because an image taken earlier would not show a change
    // of symbol.
    const auto redPixels = [&] { return test::pixelsOf(item.trayIcon().icon().pixmap(QSize(22, 22)).toImage(), red); };
    EXPECT_EQ(redPixels(), 0) << "the timer symbol while nothing runs";

    test::await(timer->start(addCard(QStringLiteral("Thesis"))));
    const QImage running = item.trayIcon().icon().pixmap(QSize(22, 22)).toImage();
    EXPECT_GT(redPixels(), 40);
    // The middle of the 22 by 22 image, which must be fully opaque.
    EXPECT_EQ(running.pixelColor(11, 11).alpha(), 255) << "the record symbol's dot";
    EXPECT_EQ(item.trayIcon().toolTip(), QStringLiteral("0:00 Thesis"));

    test::await(timer->stop(false));
    EXPECT_EQ(redPixels(), 0);
}

TEST_F(TimerTrayTest, TheMenuBarButtonShowsTheClockAndNameAndOpensTheMenu)
{
    QMainWindow window;
    auto* bar = window.menuBar();
    bar->addMenu(QStringLiteral("File"));
    // The menu bar becomes the button's parent and deletes it along with the window, so nothing
    // here has to.
    auto& button = *new TimerLabelButton(label, menu, bar);
    bar->setCornerWidget(&button);
    window.resize(600, 200);
    window.show();
    EXPECT_EQ(button.shownText(), QString());
    const int idleWidth = button.sizeHint().width();

    test::await(timer->start(addCard(QStringLiteral("Fix & ship"))));
    advance(7);
    EXPECT_EQ(button.shownText(), QStringLiteral("0:07 Fix & ship"));
    const int runningWidth = button.sizeHint().width();
    EXPECT_GT(runningWidth, idleWidth);
    // The hint alone would not show that the bar laid itself out again when the text appeared, so
    // the actual width is compared too.
    EXPECT_EQ(button.width(), runningWidth) << "the menu bar makes room for the clock and the name";
    EXPECT_LE(button.geometry().right(), bar->width());
    advance(1);
    EXPECT_EQ(button.sizeHint().width(), runningWidth) << "digits of equal width keep the button still";
    EXPECT_EQ(button.menu(), &menu);
    // With this mode a press on the button opens the menu at once.
    EXPECT_EQ(button.popupMode(), QToolButton::InstantPopup);
}

TEST(RaiseOpenWindows, ActivatesTheOpenWindowsAndOpensNone)
{
    QWidget open;
    open.setWindowTitle(QStringLiteral("open"));
    QWidget closed;
    closed.setWindowTitle(QStringLiteral("closed"));
    QWidget minimised;
    open.show();
    minimised.showMinimized();

    raiseOpenWindows();
    // Lets the pending window events through, so that the states checked below are up to date.
    QCoreApplication::processEvents();
    EXPECT_FALSE(closed.isVisible());
    EXPECT_TRUE(open.isVisible());
    EXPECT_FALSE(minimised.isMinimized());
    // Two windows are raised and only one can be active in the end; which one is left open.
    EXPECT_TRUE(QApplication::activeWindow() == &open || QApplication::activeWindow() == &minimised);
}

} // namespace
} // namespace plenko
