#include "board/widgets/CardListView.h"

#include "board/BoardModel.h"
#include "board/widgets/BoardColumnView.h"
#include "board/widgets/CardColumnModel.h"
#include "board/widgets/Confirmation.h"
#include "board/widgets/DropEventOrigin.h"
#include "support/BoardFixture.h"
#include "support/CardRows.h"
#include "support/FakeConfirmations.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <set>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

// The board's painter, telling how often it measured a card and which cards it painted.
class RecordingPainter final : public CardCellPainter {
public:
    int height(const CardFaceValues& face, int width, const QFont& font) const override
    {
        ++measured;
        return painter->height(face, width, font);
    }
    std::optional<int> estimatedHeight(const CardFaceValues& face, int width, const QFont& font) const override
    {
        return painter->estimatedHeight(face, width, font);
    }
    void paint(QPainter& into, const QRect& rect, const CardFaceValues& face, const Pointer& pointer,
        const QPalette& palette, const QFont& font) const override
    {
        painted.insert(face.card.id);
        painter->paint(into, rect, face, pointer, palette, font);
    }
    Hit hit(const CardFaceValues& face, const QRect& rect, QPoint point, const QFont& font) const override
    {
        return painter->hit(face, rect, point, font);
    }
    QRect clockArea(const CardFaceValues& face, const QRect& rect, const QFont& font) const override
    {
        return painter->clockArea(face, rect, font);
    }

    mutable int measured = 0;
    mutable std::set<QString> painted;

private:
    const std::shared_ptr<const CardCellPainter> painter = makeCardCellPainter();
};

class CardListViewTest : public test::BoardFixture {
protected:
    std::unique_ptr<BoardColumnView> column(
        QSize size = {280, 600}, std::shared_ptr<ConfirmationPresenter> presenter = nullptr)
    {
        BoardViewServices services;
        services.confirmations = presenter ? presenter : std::make_shared<test::FakeConfirmations>();
        services.cardPainter = painter;
        auto view
            = std::make_unique<BoardColumnView>(*model, CardStatus::notStarted, ProjectFilter::any(), true, services);
        view->resize(size);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        settle();
        return view;
    }

    // Until what the last change posted (layouts, repaints) has run.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    static QRect cellOf(const CardListView& list, qsizetype card)
    {
        return list.visualRect(list.columnModel().index(CardColumnModel::rowOfCard(card)));
    }

    std::shared_ptr<RecordingPainter> painter = std::make_shared<RecordingPainter>();
};

TEST_F(CardListViewTest, ATickOfTheClockOrAClickRepaintsTheCardsTheyChangeAndMeasuresNothing)
{
    addCard(u"alpha"_s);
    addCard(u"beta"_s);
    addCard(u"gamma"_s);
    reload();
    const auto view = column();
    test::await(timer->start(current(u"beta"_s)));
    settle();
    CardListView& list = view->cardList();
    const QRect strip = list.cardPainter().clockArea(list.columnModel().face(1), cellOf(list, 1), list.font());
    ASSERT_LT(strip.height(), cellOf(list, 1).height()) << "the running strip is part of the card";

    painter->measured = 0;
    painter->painted.clear();
    now = now.addSecs(61);
    ticks->fire();
    settle();
    EXPECT_EQ(list.columnModel().face(1).elapsed, 61);
    EXPECT_EQ(painter->measured, 0) << "no card is measured again for a tick";
    EXPECT_EQ(painter->painted, std::set<QString> {current(u"beta"_s).id}) << "only the running card is painted";

    // A click selects another card: the two cards whose ring changes are painted, none is measured.
    model->setSelectedCardID(current(u"alpha"_s).id);
    settle();
    model->setSelectedCardID(current(u"gamma"_s).id);
    painter->measured = 0;
    painter->painted.clear();
    settle();
    EXPECT_EQ(painter->measured, 0);
    EXPECT_EQ(painter->painted, (std::set<QString> {current(u"alpha"_s).id, current(u"gamma"_s).id}));
}

TEST_F(CardListViewTest, ALoadMeasuresTheCardsInViewAndAScrollTheCardsItBrings)
{
    const auto view = column();
    model->setLoading(true);
    model->setCards(test::columnOfCards(2000));
    model->setLoading(false);
    settle();
    CardListView& list = view->cardList();
    const int room = list.viewport()->height();
    const QRect first = cellOf(list, 0);
    ASSERT_GT(first.height(), 0);
    // The cards of the screen shown and of the one below it.
    const int inReach = 2 * room / first.height() + 2;
    EXPECT_LE(painter->measured, inReach) << "not the two thousand cards of the column";
    EXPECT_TRUE(list.verticalScrollBar()->isVisible());

    // Half way down: the cards that come into view are measured, and lie one below the other.
    painter->measured = 0;
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
    settle();
    EXPECT_GT(painter->measured, 0);
    EXPECT_LE(painter->measured, inReach);
    const CardColumnModel& rows = list.columnModel();
    const QModelIndex top = list.indexAt(QPoint(1, 1));
    for (int row = top.row(); row < rows.rowCount() && list.visualRect(rows.index(row)).top() < room; ++row) {
        EXPECT_TRUE(list.isMeasured(row)) << row;
        EXPECT_EQ(list.visualRect(rows.index(row)).bottom() + 1, list.visualRect(rows.index(row + 1)).top()) << row;
        if (const std::optional<qsizetype> card = rows.cardIndex(row)) {
            EXPECT_EQ(list.visualRect(rows.index(row)).height(),
                list.cardPainter().height(rows.face(*card), list.viewport()->width(), list.font()))
                << row;
        }
    }
}

// The card's menu or a dialog takes the pointer, and the window system tells nothing of where it goes
// meanwhile; once they close, the card under the pointer is the one the pointer rests on.
TEST_F(CardListViewTest, ThePointerIsReadAgainAsTheCardsMenuOrADialogCloses)
{
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog ? "a dialog" : "the card's menu");
        makeBoard();
        addCard(u"alpha %1"_s.arg(dialog));
        addCard(u"beta %1"_s.arg(dialog));
        reload();
        const auto view = column({280, 600}, std::make_shared<MessageBoxPresenter>());
        CardListView& list = view->cardList();
        const QRect alpha = cellOf(list, 0);
        const QPoint beta = list.viewport()->mapToGlobal(cellOf(list, 1).center());
        QTest::mouseMove(list.viewport(), alpha.center());
        ASSERT_EQ(list.hoveredRow(), CardColumnModel::rowOfCard(0));

        if (dialog) {
            view->setPendingRemoval(list.columnModel().card(0));
            settle();
            auto* box = view->findChild<QMessageBox*>();
            ASSERT_TRUE(box);
            QCursor::setPos(beta);
            settle();
            box->close();
        } else {
            // Once the menu is open, the pointer goes to beta and the menu closes, whether the menu runs in
            // a loop of its own or not.
            QTimer::singleShot(0, [&] {
                QCursor::setPos(beta);
                settle(); // the move goes to the menu
                if (QWidget* menu = QApplication::activePopupWidget())
                    menu->close();
            });
            QContextMenuEvent menu(
                QContextMenuEvent::Mouse, alpha.center(), list.viewport()->mapToGlobal(alpha.center()));
            QCoreApplication::sendEvent(list.viewport(), &menu);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.hoveredRow() == CardColumnModel::rowOfCard(1); }, 2000))
            << "the card the pointer rests on";
    }
}

TEST_F(CardListViewTest, TheCardUnderAStillPointerIsTheOneThatCameUnderIt)
{
    const Card tall = addCard(u"tall"_s);
    for (const QString& name : {u"blocked-on-legal"_s, u"client"_s, u"design review"_s, u"urgent"_s, u"invoice"_s}) {
        const Tag tag = test::await(database->findOrCreateTag(name));
        test::await(database->attachTag(tag.id, tall.id));
    }
    addCard(u"beta"_s);
    addCard(u"gamma"_s);
    addCard(u"delta"_s);
    reload();
    const auto view = column({240, 700});
    CardListView& list = view->cardList();
    QTest::mouseMove(list.viewport(), cellOf(list, 2).center());
    ASSERT_EQ(list.hoveredRow(), CardColumnModel::rowOfCard(2));

    // The tall card above leaves the column: the rows move up under the pointer.
    test::await(model->setStatus(CardStatus::inProgress, current(u"tall"_s)));
    settle();
    const QPoint pointer = list.viewport()->mapFromGlobal(QCursor::pos());
    const QModelIndex under = list.indexAt(pointer);
    const std::optional<int> expected
        = under.isValid() && list.columnModel().kind(under.row()) == CardColumnModel::RowKind::card
        ? std::optional<int>(under.row())
        : std::nullopt;
    EXPECT_NE(expected, CardColumnModel::rowOfCard(1)) << "gamma has moved away from the pointer";
    EXPECT_EQ(list.hoveredRow(), expected);
}

// A fresh board's column of a few cards: they fit, and the space after the last card gives way rather
// than bring a scroll bar for nothing but itself.
TEST_F(CardListViewTest, AColumnWhoseCardsFitShowsNoScrollBar)
{
    for (int i = 0; i < 7; ++i)
        addCard(u"Card %1"_s.arg(i));
    reload();
    const auto view = column({280, 1000});
    CardListView& list = view->cardList();
    const CardColumnModel& rows = list.columnModel();
    const QModelIndex last = rows.index(rows.rowCount() - 1);
    ASSERT_EQ(list.visualRect(last).height(), CardListView::lastDropTargetHeight + CardListView::bottomPadding);
    const int cards = list.visualRect(last).top();
    const auto viewportHeight = [&](int height) {
        view->resize(280, view->height() + height - list.viewport()->height());
        settle();
    };

    // Room for the cards, the last target and its padding, not for the whole space around the target.
    viewportHeight(cards + CardListView::dropTargetHeight + CardListView::bottomPadding + 10);
    EXPECT_FALSE(list.verticalScrollBar()->isVisible()) << "the cards fit";
    EXPECT_EQ(list.visualRect(last).bottom() + 1, list.viewport()->height()) << "the space gave way";
    const auto card = cardItemProvider(rows.card(0));
    const auto dropped
        = list.dropAt(list.receivingArea(last.row()).center(), *card, DragOrigin::thisProcess, Qt::MoveAction);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->position, 7) << "the last target still takes drops";

    // Too little room for the cards: the column scrolls, over the whole space.
    viewportHeight(cards - 20);
    EXPECT_TRUE(list.verticalScrollBar()->isVisible());
    EXPECT_EQ(list.visualRect(last).height(), CardListView::lastDropTargetHeight + CardListView::bottomPadding);

    // And back.
    viewportHeight(cards + CardListView::lastDropTargetHeight + CardListView::bottomPadding);
    EXPECT_FALSE(list.verticalScrollBar()->isVisible());
}

} // namespace
} // namespace plenko
