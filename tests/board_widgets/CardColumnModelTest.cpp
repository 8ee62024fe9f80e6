/*
 * Checks how a board column is flattened into list rows and how it follows changes to the board.
 * Tests change the database or the board model, reload where needed, and compare the resulting
 * rows and the signals the column sent. A column with n cards has 2n + 2 rows: a drop target
 * before the first card and after each card, then a last target; an empty column has one target
 * and a hint. Columns made through the fixture's helper are also watched by Qt's model tester,
 * whose findings fail the test at tear-down.
 */
#include "board/widgets/CardColumnModel.h"
#include "board/BoardModel.h"
#include "support/BoardFixture.h"
#include "support/Printers.h"

#include <QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;
using Kind = CardColumnModel::RowKind;

// What QAbstractItemModelTester finds wrong, as test failures.
QStringList modelFaults;

// A message handler is a plain function without a context pointer, so the findings go into a
// namespace variable. Only messages in the model tester's category are kept; others are dropped,
// except that a fatal one ends the process.
void recordModelFaults(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QLatin1StringView(context.category) == QLatin1StringView("qt.modeltest"))
        modelFaults.append(message);
    else if (type == QtFatalMsg)
        abort();
}

class CardColumnModelTest : public test::BoardFixture {
protected:
    void SetUp() override
    {
        // The list is emptied before the handler goes in, so findings from an earlier test cannot
        // be charged to this one.
        BoardFixture::SetUp();
        modelFaults.clear();
        previousHandler = qInstallMessageHandler(recordModelFaults);
    }
    void TearDown() override
    {
        // The testers go first, while the recording handler is still in place and the board still
        // exists. The previous handler is restored before the check, so whatever the check or the
        // base tear-down logs is handled normally again.
        testers.clear();
        qInstallMessageHandler(previousHandler);
        EXPECT_EQ(modelFaults, QStringList()) << "the model tester's findings";
        BoardFixture::TearDown();
    }

    // The rows as "t0" (a drop target at position 0), "name" (a card), "hint", "last3".
    static QStringList rows(const CardColumnModel& model)
    {
        // The model parameter is the column to describe and hides the fixture's board of the same
        // name. Positions are included in the strings so that a target with a stale position shows
        // up as a difference.
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            switch (model.kind(row)) {
            case Kind::dropTarget:
                shown.append(u"t"_s + index.data(CardColumnModel::positionRole).toString());
                break;
            case Kind::card:
                shown.append(index.data().toString());
                break;
            case Kind::emptyHint:
                shown.append(u"hint"_s);
                break;
            case Kind::lastDropTarget:
                shown.append(u"last"_s + index.data(CardColumnModel::positionRole).toString());
                break;
            }
        }
        return shown;
    }

    // Makes a column on the fixture's board and attaches a tester that checks it again whenever it
    // signals a change. Warning mode makes the tester log its findings, which the handler
    // collects, instead of ending the process. The caller owns the column; the fixture keeps the
    // tester.
    std::unique_ptr<CardColumnModel> column(CardStatus status, ProjectFilter lane = ProjectFilter::any())
    {
        auto made = std::make_unique<CardColumnModel>(*model, status, std::move(lane));
        testers.push_back(std::make_unique<QAbstractItemModelTester>(
            made.get(), QAbstractItemModelTester::FailureReportingMode::Warning));
        return made;
    }

    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(CardColumnModelTest, TargetsStandAroundEveryCardAndTheHintOrALastTargetEndTheColumn)
{
    addCard(u"alpha"_s);
    addCard(u"beta"_s);
    addCard(u"gamma"_s);
    reload();
    const auto notStarted = column(CardStatus::notStarted);
    // Three cards give 2 * 3 + 2 = 8 rows. The last two rows are both targets for position 3.
    EXPECT_EQ(rows(*notStarted),
        (QStringList {u"t0"_s, u"alpha"_s, u"t1"_s, u"beta"_s, u"t2"_s, u"gamma"_s, u"t3"_s, u"last3"_s}));
    EXPECT_EQ(notStarted->cardCount(), 3);

    const auto empty = column(CardStatus::complete);
    EXPECT_EQ(rows(*empty), (QStringList {u"t0"_s, u"hint"_s}));
    EXPECT_EQ(empty->dropPosition(1), 0) << "the hint drops at 0";
    EXPECT_EQ(empty->index(1).data().toString(), u"Nothing here."_s);
    // None of the three cards has a project, so the lane for unassigned cards shows them all and
    // again has 8 rows.
    EXPECT_EQ(column(CardStatus::notStarted, ProjectFilter::unassigned())->rowCount(), 8);
    // No card belongs to this project, so the not-started column is empty here and shows its own
    // hint, which differs from that of the complete column.
    const auto notStartedEmpty
        = std::make_unique<CardColumnModel>(*model, CardStatus::notStarted, ProjectFilter::project(u"none"_s));
    EXPECT_EQ(notStartedEmpty->index(1).data().toString(), u"Drag a folder here, or press Ctrl+O."_s)
        << "in every lane";
}

TEST_F(CardColumnModelTest, FollowsTheBoardByCardWithoutAReset)
{
    const Card alpha = addCard(u"alpha"_s);
    addCard(u"beta"_s);
    const Card gamma = addCard(u"gamma"_s);
    reload();
    const auto notStarted = column(CardStatus::notStarted);
    // Both spies live until the end of the test, so their final counts cover the move, the change
    // of status, the reload and all three filter changes.
    QSignalSpy resets(notStarted.get(), &QAbstractItemModel::modelReset);
    QSignalSpy layouts(notStarted.get(), &QAbstractItemModel::layoutChanged);
    // Card 2 stands at row 5, since card i has row 2i + 1. The persistent index must be carried
    // along by the model's move signals to end at row 1.
    QPersistentModelIndex gammaRow = notStarted->index(CardColumnModel::rowOfCard(2));

    // A move within the column: gamma to the top.
    test::await(model->move(current(u"gamma"_s), BoardModel::CardMove::top));
    EXPECT_EQ(rows(*notStarted),
        (QStringList {u"t0"_s, u"gamma"_s, u"t1"_s, u"alpha"_s, u"t2"_s, u"beta"_s, u"t3"_s, u"last3"_s}));
    EXPECT_EQ(gammaRow.row(), 1) << "the row followed its card";

    // A card leaves for another column, another comes in.
    test::await(model->setStatus(CardStatus::inProgress, current(u"alpha"_s)));
    addCard(u"delta"_s);
    reload();
    EXPECT_EQ(rows(*notStarted),
        (QStringList {u"t0"_s, u"gamma"_s, u"t1"_s, u"beta"_s, u"t2"_s, u"delta"_s, u"t3"_s, u"last3"_s}));
    const auto inProgress = column(CardStatus::inProgress);
    EXPECT_EQ(inProgress->card(0).id, alpha.id);

    // The filter hides all but one, then every one, then none.
    BoardFilter filter;
    filter.searchText = u"gamma"_s;
    model->setFilter(filter);
    // One visible card leaves 2 * 1 + 2 = 4 rows, and the positions are counted among the visible
    // cards only.
    EXPECT_EQ(rows(*notStarted), (QStringList {u"t0"_s, u"gamma"_s, u"t1"_s, u"last1"_s}));
    filter.searchText = u"nothing like it"_s;
    model->setFilter(filter);
    EXPECT_EQ(rows(*notStarted), (QStringList {u"t0"_s, u"hint"_s}));
    model->setFilter(BoardFilter {});
    EXPECT_EQ(rows(*notStarted).size(), 8);
    EXPECT_EQ(notStarted->card(0).id, gamma.id);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(layouts.count(), 0) << "a few moves are told as moves";
}

TEST_F(CardColumnModelTest, AReorderOfManyCardsIsOneLayoutChangeThatKeepsEachRowOnItsCard)
{
    // The numbers are padded to two digits, giving "card 00" to "card 39".
    for (int i = 0; i < 40; ++i)
        addCard(u"card %1"_s.arg(i, 2, 10, QLatin1Char('0')));
    reload();
    // Every other card becomes urgent: sorting by priority brings twenty of them to the top.
    for (int i = 0; i < 40; i += 2)
        test::await(database->setPriority(Priority::now, model->cards().at(i).id));
    reload();
    const auto notStarted = column(CardStatus::notStarted);
    QSignalSpy layouts(notStarted.get(), &QAbstractItemModel::layoutChanged);
    QSignalSpy moves(notStarted.get(), &QAbstractItemModel::rowsMoved);
    // Card 01 keeps its priority, so it falls behind the twenty urgent cards: from card 1, row 3,
    // to card 20, row 41. The index must follow the card, while the one on the first drop target
    // must stay at row 0.
    const QPersistentModelIndex oneRow = notStarted->index(CardColumnModel::rowOfCard(1));
    const QPersistentModelIndex firstTarget = notStarted->index(0);
    ASSERT_EQ(oneRow.data().toString(), u"card 01"_s);

    model->setSortByPriority(true);
    // With this many cards changing places the column reports a single layout change and no moves
    // at all, in contrast to the small changes in the test above.
    EXPECT_EQ(layouts.count(), 1);
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(oneRow.data().toString(), u"card 01"_s);
    EXPECT_EQ(oneRow.row(), CardColumnModel::rowOfCard(20)) << "first of the cards of priority later";
    EXPECT_EQ(firstTarget.row(), 0);
    // The urgent cards are the even ones, so they fill positions 0 to 19 in their former order,
    // from card 00 to card 38.
    EXPECT_EQ(notStarted->card(0).displayName, u"card 00"_s);
    EXPECT_EQ(notStarted->card(19).displayName, u"card 38"_s);
}

TEST_F(CardColumnModelTest, TheAssignmentsOfOneLoadArriveAsOneUpdate)
{
    addCard(u"alpha"_s);
    reload();
    const auto notStarted = column(CardStatus::notStarted);
    // The spies start after the column has its first card, so they record only what the second
    // load causes.
    QSignalSpy inserted(notStarted.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(notStarted.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy counted(notStarted.get(), &CardColumnModel::cardCountChanged);
    addCard(u"beta"_s);
    addCard(u"gamma"_s);
    const Project project = addProject(u"Launch"_s);
    test::await(database->setProject(project.id, model->cards().first().id));

    // The load assigns the cards twice, the resolutions, the projects and the rest, one after another.
    reload();
    // The column grows from 4 rows to 8. The new cards and their targets are neighbours, which
    // lets them arrive as one block.
    EXPECT_EQ(inserted.count(), 1) << "both new cards in one insertion";
    EXPECT_EQ(counted.count(), 1);
    // Only signals whose first and last index are the same count as a change to one card; those
    // spanning several rows are left out.
    const int cardChanges = static_cast<int>(std::count_if(changed.cbegin(), changed.cend(),
        [](const auto& signal) { return signal.at(0).toModelIndex() == signal.at(1).toModelIndex(); }));
    EXPECT_EQ(cardChanges, 1) << "alpha's project, told once";
    EXPECT_EQ(notStarted->face(0).project, project);

    // Outside a load a change is taken at once.
    inserted.clear();
    // The face is read straight after the call, with no waiting in between, so the column has to
    // take the selection synchronously.
    model->setSelectedCardID(model->cards().at(1).id);
    EXPECT_TRUE(notStarted->face(1).isSelected);
    EXPECT_FALSE(notStarted->face(0).isSelected);
}

TEST_F(CardColumnModelTest, AFaceCarriesWhatTheCardIsDrawnFrom)
{
    const Card alpha = addCard(u"alpha"_s);
    const Card beta = addCard(u"beta"_s);
    // Only beta gets an item, and it is not done, so beta's progress is 0 of 1 while alpha has no
    // progress value at all.
    test::await(database->insertChecklistItem(ChecklistItem {u"I1"_s, beta.id, {}, u"a.txt"_s, false, false, 1}));
    reload();
    const auto notStarted = column(CardStatus::notStarted);
    EXPECT_EQ(notStarted->face(0).progress, std::nullopt) << "no checklist, no progress";
    EXPECT_EQ(notStarted->face(1).progress, (ChecklistProgress {0, 1}));
    ASSERT_TRUE(notStarted->face(0).resolution);
    EXPECT_EQ(notStarted->face(0).resolution->availability, CardResolution::Availability::available);

    QSignalSpy changed(notStarted.get(), &QAbstractItemModel::dataChanged);
    test::await(timer->start(alpha));
    EXPECT_TRUE(notStarted->face(0).isTimerRunning);
    EXPECT_FALSE(notStarted->face(1).isTimerRunning);
    // Starting the timer must touch alpha's row alone. A second signal would mean a needless
    // repaint or a change told twice.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), CardColumnModel::rowOfCard(0));

    // Each tick repaints only the tracked card, and every face reads the same elapsed time.
    changed.clear();
    // The clock is moved before the tick is fired by hand, so the tick finds five more seconds
    // elapsed without the test waiting for them.
    now = now.addSecs(5);
    ticks->fire();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), CardColumnModel::rowOfCard(0));
    EXPECT_DOUBLE_EQ(notStarted->face(1).elapsed, timer->elapsed());
}

} // namespace
} // namespace plenko
