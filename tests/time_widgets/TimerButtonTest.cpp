/*
 * Clicks a TimerButton bound to the fixture's timer and checks both sides: what the timer then
 * tracks and what the button then says. A button takes its timer at construction and its card
 * through setCard, and the clicks go through a helper that waits for the timer.
 */
#include "time/widgets/TimerButton.h"

#include "support/BoardFixture.h"
#include "support/Printers.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace plenko {
namespace {

class TimerButtonTest : public test::BoardFixture {
protected:
    // Clicks and waits until the timer has taken the press in.
    void press(TimerButton& button)
    {
        // The spy must exist before the click to catch the signal. wait() counts only emissions
        // that arrive while it runs, so this relies on the timer changing later, through the event
        // loop.
        QSignalSpy running(timer.get(), &TimerModel::runningChanged);
        QTest::mouseClick(&button, Qt::LeftButton);
        ASSERT_TRUE(running.wait());
    }
};

TEST_F(TimerButtonTest, StartsThenStopsItsCardWithHelpTextsToMatch)
{
    const Card report = addCard(QStringLiteral("report"));
    TimerButton button(*timer);
    button.setCard(report);
    EXPECT_EQ(button.text(), QStringLiteral("Start"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Start tracking time on this card. Any other running timer stops."));

    press(button);
    EXPECT_TRUE(timer->isTracking(report));
    EXPECT_EQ(button.text(), QStringLiteral("Stop"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Stop tracking time on this card"));

    press(button);
    EXPECT_FALSE(timer->isRunning());
    ASSERT_TRUE(timer->justStopped()) << "a stop from the button asks for a rating";
    EXPECT_EQ(button.text(), QStringLiteral("Start"));
}

TEST_F(TimerButtonTest, ACardWhoseFolderIsMissingStartsLikeAnyOtherAndSwitchesTheTimer)
{
    const Card other = addCard(QStringLiteral("other"));
    Card missing = addCard(QStringLiteral("missing"));
    // Only this local copy is marked missing, so the flag reaches the button through setCard.
    missing.isMissing = true;
    test::await(timer->start(other));

    TimerButton button(*timer);
    button.setCard(missing);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(button.text(), QStringLiteral("Start"));
    press(button);
    EXPECT_TRUE(timer->isTracking(missing));
    EXPECT_EQ(button.text(), QStringLiteral("Stop"));
}

} // namespace
} // namespace plenko
