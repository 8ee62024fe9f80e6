/*
 * Drives a real column view with mouse, leave and help events and checks what the painted card
 * faces do in answer. The faces are not widgets, so each test works out where a button or line
 * lies by running the face layout itself and then shifts the result into the viewport. Cards are
 * added and the board reloaded before the view is shown. Changes that finish later are awaited
 * through the event loop, and the geometry is read again afterwards.
 */
#include "board/widgets/CardFacePainter.h"

#include "board/BoardModel.h"
#include "board/widgets/BoardColumnView.h"
#include "board/widgets/CardColumnModel.h"
#include "board/widgets/CardFaceView.h"
#include "board/widgets/CardListView.h"
#include "support/BoardFixture.h"
#include "support/FakeConfirmations.h"

#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

// The board's column with its cards drawn as faces, driven with the mouse.
class CardFacePainterTest : public test::BoardFixture {
protected:
    // Events are processed once after showing, so that the list has laid out its rows before a
    // test asks for their rectangles.
    void showColumn()
    {
        BoardViewServices services;
        services.confirmations = std::make_shared<test::FakeConfirmations>();
        view = std::make_unique<BoardColumnView>(*model, CardStatus::notStarted, ProjectFilter::any(), true, services);
        view->resize(300, 600);
        view->show();
        QCoreApplication::processEvents();
    }

    CardListView& list() { return view->cardList(); }
    // The first card's row: the drop target at 0 comes before it.
    static constexpr int cardRow = 1;
    // Looked up afresh on each call, because a row's rectangle changes when its card gains a strip
    // or a row of chips.
    QRect cell() { return list().visualRect(list().columnModel().index(cardRow)); }
    // The card index is dereferenced unchecked, so the column must hold at least one card; the row
    // of a drop target has no card index to give.
    CardFaceValues face() { return list().columnModel().face(*list().columnModel().cardIndex(cardRow)); }
    // Where an element of the first card's face lies, in the viewport, with the pointer over the card.
    CardFaceLayout layout()
    {
        CardFaceLayout laid
            = layoutCardFace(face(), cell().width(), true, true, CardFaceContext::current(list().font()));
        return laid;
    }
    // Layout coordinates start at the cell's corner, while mouse and help events need viewport
    // coordinates.
    QPoint inCell(QPointF local) { return cell().topLeft() + local.toPoint(); }

    bool settled(const std::function<bool()>& condition)
    {
        // Runs the event loop for up to ten seconds. Waiting for loading to end as well keeps a
        // test from reading the board between two steps of a reload. The result is false on a
        // timeout.
        return QTest::qWaitFor([&] { return condition() && !model->isLoading(); }, 10000);
    }

    QString toolTipAt(QPoint point)
    {
        // The event is delivered synchronously, so the tooltip's text can be read at once. It is
        // read before hiding, and hiding keeps it from being taken for the answer to the next
        // call.
        QHelpEvent help(QEvent::ToolTip, point, list().viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(list().viewport(), &help);
        QTextDocument shown;
        shown.setHtml(QToolTip::text());
        QToolTip::hideText();
        return shown.toPlainText();
    }

    std::unique_ptr<BoardColumnView> view;
};

TEST_F(CardFacePainterTest, PlayAndStopToggleTheTimerOncePerClick)
{
    const Card alpha = addCard(u"alpha"_s);
    reload();
    showColumn();
    const QPoint play = inCell(layout().playButton->center());

    // A click on the card itself starts nothing.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, inCell(layout().pathLine.center()));
    EXPECT_EQ(model->selectedCardID(), alpha.id);
    EXPECT_FALSE(timer->isRunning());

    // The pointer is moved over the button first, as a user would do, and the list must report the
    // row as hovered before the click.
    QTest::mouseMove(list().viewport(), play);
    EXPECT_EQ(list().hoveredRow(), cardRow);
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, play);
    ASSERT_TRUE(settled([&] { return timer->isTracking(alpha.id); }));
    EXPECT_EQ(test::await(database->fetchSessions(alpha.id)).size(), 1) << "one start for one click";

    // The running strip now holds the stop button.
    ASSERT_TRUE(settled([&] { return face().isTimerRunning; }));
    const CardFaceLayout running = layout();
    ASSERT_TRUE(running.runningStrip);
    EXPECT_FALSE(running.playButton);
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, inCell(running.stopButton.center()));
    ASSERT_TRUE(settled([&] { return !timer->isRunning(); }));
    const QList<TimeSession> sessions = test::await(database->fetchSessions(alpha.id));
    // Still one session, now with an end: the click closed the running session and did not also
    // count as a click on play.
    ASSERT_EQ(sessions.size(), 1) << "the stop started nothing new";
    EXPECT_TRUE(sessions.front().endedAt);
    EXPECT_TRUE(timer->justStopped()) << "a stop by hand asks for a rating";
}

TEST_F(CardFacePainterTest, ThePlayButtonFollowsThePointer)
{
    addCard(u"alpha"_s);
    reload();
    showColumn();
    // The button's rectangle is rounded outwards to whole pixels and moved into the viewport. The
    // same area is then grabbed three times, so the images can be compared directly.
    const QRect button = layout().playButton->toAlignedRect().translated(cell().topLeft());
    const auto buttonPixels = [&] { return list().viewport()->grab(button).toImage(); };

    const QImage resting = buttonPixels();
    QTest::mouseMove(list().viewport(), cell().center());
    const QImage hovered = buttonPixels();
    EXPECT_NE(hovered, resting) << "the button shows under the pointer";
    // The leave event goes to the list itself and not to its viewport. It must clear the hovered
    // row and bring back exactly the resting picture.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&list(), &leave);
    EXPECT_EQ(list().hoveredRow(), std::nullopt);
    EXPECT_EQ(buttonPixels(), resting) << "and goes with it";
}

TEST_F(CardFacePainterTest, HelpTextsShowAsTheirPlainText)
{
    // The name contains an ampersand and a tag. If the tooltip took it as markup, the plain text
    // read back would lose characters and differ from the path.
    const Card card = addCard(u"A & <b>B"_s);
    test::await(model->setPriority(Priority::next, card));
    reload();
    showColumn();
    const CardFaceLayout laid = layout();
    EXPECT_EQ(toolTipAt(inCell(laid.pathLine.center())), card.displayPath);
    EXPECT_EQ(toolTipAt(inCell(laid.badgeRect.center())), u"Priority: Next"_s);
    EXPECT_EQ(toolTipAt(inCell(laid.playButton->center())), u"Start tracking time on this card"_s);
    const QPoint title = laid.title.center().toPoint();
    EXPECT_EQ(list().cardPainter().helpText(face(), cell(), title, list().font()), QString())
        << "the title has no help of its own";
}

TEST_F(CardFacePainterTest, RowsTakeTheHeightOfTheirFaces)
{
    const Card alpha = addCard(u"alpha"_s);
    reload();
    showColumn();
    const int width = list().viewport()->width();
    // The row's height must equal what the face view computes for the same values, width and font,
    // so that the painted list and the standalone face agree.
    EXPECT_EQ(cell().height(), CardFaceView::height(face(), width, CardFaceContext::current(list().font())));
    const int plain = cell().height();

    test::await(model->addTag(u"design"_s, alpha));
    ASSERT_TRUE(settled([&] { return face().tags.size() == 1; }));
    // The face already has the tag here, but the list may not have laid out its rows again yet;
    // processing events lets it do so before the height is measured.
    QCoreApplication::processEvents();
    EXPECT_GT(cell().height(), plain) << "a chip row comes with the tag";
    EXPECT_EQ(cell().height(), CardFaceView::height(face(), width, CardFaceContext::current(list().font())));

    // The running clock changes every second and leaves the height alone.
    CardFacePainter painter;
    CardFaceValues ticking = face();
    const int before = painter.height(ticking, width, list().font());
    // Elapsed time and selection change while the timer is still marked as stopped, so neither may
    // affect the height. Marking it as running afterwards is what adds the strip.
    ticking.elapsed = 3599;
    ticking.isSelected = true;
    EXPECT_EQ(painter.height(ticking, width, list().font()), before);
    ticking.isTimerRunning = true;
    EXPECT_GT(painter.height(ticking, width, list().font()), before) << "the running strip is a row of its own";
}

} // namespace
} // namespace plenko
