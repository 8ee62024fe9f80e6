/*
 * Exercises the list of cards that are due soon or overdue: the badge that words and colours a
 * deadline, the list model that picks and orders the cards, and the view that shows either the
 * rows or a placeholder. The badge tests work on cards in memory with a clock of their own. The
 * list tests write cards and deadlines to the database, call reload() so that the board model
 * takes them in, and then compare what the list made of them.
 */
#include "board/widgets/DueSoonView.h"
#include "board/widgets/DueSoonListModel.h"
#include "board/widgets/DueSoonRowDelegate.h"
#include "widgets/DeadlineBadge.h"
#include "widgets/DeadlineBadgePainter.h"
#include "widgets/DeadlineText.h"

#include "app/AppearanceSetting.h"
#include "board/widgets/BoardView.h"
#include "desktop/Workspace.h"
#include "support/ApplicationPalette.h"
#include "support/BoardFixture.h"
#include "support/PaintedImage.h"
#include "support/Printers.h"
#include "widgets/ContentUnavailableView.h"
#include "widgets/PlatformColors.h"

#include <QAbstractItemModelTester>
#include <QEventLoop>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

// Leaves all but the status and the deadline at their defaults and stays out of the database,
// unlike DueSoonTest::due().
Card cardDue(const QDateTime& deadline, CardStatus status = CardStatus::inProgress)
{
    Card card;
    card.status = status;
    card.deadline = deadline;
    return card;
}

// Each row puts the deadline a whole number of days from 9:00 UTC, so the day difference and the
// status alone decide the look. Two days ahead is still orange, three days ahead is in the
// secondary text colour with a calendar, and nine days ahead has no symbol.
TEST(DeadlineBadgeLook, SymbolAndColourFollowTheUrgency)
{
    const QTimeZone utc = QTimeZone::utc();
    const QDateTime now(QDate(2024, 5, 14), QTime(9, 0), utc);
    struct Row {
        int days;
        CardStatus status;
        QString symbol;
        QString text;
        PlatformColor colour;
    };
    const Row rows[] = {
        {0, CardStatus::inProgress, u"clock.badge.exclamationmark"_s, u"Due today"_s, PlatformColor::orange},
        {2, CardStatus::waiting, u"clock.badge.exclamationmark"_s, u"Due in 2 days"_s, PlatformColor::orange},
        {3, CardStatus::notStarted, u"calendar"_s, u"Due in 3 days"_s, PlatformColor::secondaryText},
        {-1, CardStatus::inProgress, u"exclamationmark.triangle.fill"_s, u"Overdue by 1 day"_s, PlatformColor::red},
        {9, CardStatus::inProgress, QString(), u"Due in 9 days"_s, PlatformColor::secondaryText},
        // A complete card is never urgent; its text still comes from the date.
        {-2, CardStatus::complete, QString(), u"Overdue by 2 days"_s, PlatformColor::secondaryText},
    };
    // The help text spells out the weekday and month, so the locale is fixed here instead of taken
    // from the machine.
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        const auto look = DeadlineBadgeLook::of(cardDue(now.addDays(row.days), row.status), now, utc, english);
        ASSERT_TRUE(look);
        EXPECT_EQ(look->symbol, row.symbol);
        EXPECT_EQ(look->text, row.text);
        EXPECT_EQ(look->colour, row.colour);
    }
    EXPECT_EQ(DeadlineBadgeLook::of(cardDue(now), now, utc, english)->helpText, u"Tuesday, 14 May 2024"_s);
    // A card without a deadline has no look at all, which callers have to tell apart from a look
    // without a symbol.
    EXPECT_EQ(DeadlineBadgeLook::of(Card {}, now, utc), std::nullopt);
}

// The badge's clock is a callable that captures now by reference. Moving the local variable on by
// a day is therefore enough to turn "Due today" into "Overdue by 1 day" without another setCard().
TEST(DeadlineBadge, ReadsTheClockEachTimeItIsDrawn)
{
    // Colours are looked for in the drawn pixels, so the application-wide palette is pinned first.
    // The end of the test sets a default QPalette again, as the setting would otherwise reach
    // later tests.
    test::setApplicationPalette(AppearanceSetting::lightPalette());
    QDateTime now(QDate(2024, 5, 14), QTime(9, 0), QTimeZone::utc());
    DeadlineBadge badge([&now] { return now; }, [] { return QTimeZone::utc(); });
    EXPECT_EQ(badge.sizeHint(), QSize(0, 0)) << "nothing without a card";
    badge.setCard(cardDue(now));
    // No layout looks after the badge, so the test has to size it by hand whenever its content
    // changes; without a card the hint was 0 by 0.
    badge.resize(badge.sizeHint());
    EXPECT_EQ(badge.look()->text, u"Due today"_s);
    EXPECT_GT(test::pixelsOf(badge.grab().toImage(), platformColor(PlatformColor::orange, badge), {}, 12), 0);

    now = now.addDays(1);
    EXPECT_EQ(badge.look()->text, u"Overdue by 1 day"_s);
    badge.resize(badge.sizeHint());
    const QImage overdue = badge.grab().toImage();
    EXPECT_GT(test::pixelsOf(overdue, platformColor(PlatformColor::red, badge), {}, 12), 0);
    // Finding red is not enough: orange left over from the day before would mean that part of the
    // badge still followed the old date.
    EXPECT_EQ(test::pixelsOf(overdue, platformColor(PlatformColor::orange, badge), {}, 12), 0);

    badge.setCard(Card {});
    EXPECT_EQ(badge.look(), std::nullopt);
    test::setApplicationPalette(QPalette());
}

// Records what is revealed and says so, so that a test can wait for a reveal started by a click.
class SignallingWorkspace final : public Workspace {
public:
    // One entry per call, holding that call's URLs, so a test can tell two reveals of one folder
    // from one reveal of two.
    QList<QList<QUrl>> revealed;
    // May stay empty, in which case a reveal is only recorded. It runs after the append, so a test
    // woken by it already finds the URLs.
    std::function<void()> onReveal;

    void activateFileViewerSelecting(const QList<QUrl>& urls) override
    {
        revealed.append(urls);
        if (onReveal)
            onReveal();
    }
    bool open(const QUrl&) override { return true; }
};

// Runs the fixture's board with a workspace that records reveals instead of opening a file viewer.
class DueSoonTest : public test::BoardFixture {
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        BoardPlatform platform = boardPlatform();
        // Has to be in place before makeBoard(), which gets the platform as its argument.
        platform.workspace = revealing;
        makeBoard(platform);
    }

    // Negative days make the card overdue. The deadline is written to the database and also set on
    // the returned copy, because setDeadline() takes its card as const and leaves it as it was.
    Card due(const QString& name, int days, CardStatus status = CardStatus::inProgress)
    {
        Card card = addCard(name, status);
        setDeadline(card, days);
        card.deadline = now.addDays(days);
        return card;
    }
    // Waits for the write, so that a reload() after it finds the new deadline. Passing nullopt
    // takes the deadline away.
    void setDeadline(const Card& card, std::optional<int> days)
    {
        test::await(database->setDeadline(days ? std::optional<Timestamp>(now.addDays(*days)) : std::nullopt, card.id));
    }
    // Asks for the default role of data(), the display text, so it compares what a view would show
    // and not the cards behind the rows.
    static QStringList names(const DueSoonListModel& rows)
    {
        QStringList shown;
        for (int i = 0; i < rows.rowCount(); ++i)
            shown.append(rows.data(rows.index(i)).toString());
        return shown;
    }

    // Shared between the board's platform and the test, which reads the recorded reveals from it.
    // It is created along with the fixture object and so exists before SetUp() uses it.
    std::shared_ptr<SignallingWorkspace> revealing = std::make_shared<SignallingWorkspace>();
};

// Both edges of the window are covered: 7 days ahead is listed and 8 is not. Being 3 days overdue
// counts, but a complete card stays out even at 5 days overdue. The order follows the days: -3, 0,
// 7.
TEST_F(DueSoonTest, ListsCardsDueWithinSevenDaysOrOverdueEarliestFirst)
{
    due(u"In seven"_s, 7);
    due(u"In eight"_s, 8);
    due(u"Overdue"_s, -3);
    due(u"Done late"_s, -5, CardStatus::complete);
    addCard(u"No deadline"_s);
    const Card titled = due(u"folder-name"_s, 0);
    // The list goes on showing the folder's name; the custom title must not turn up among the
    // names below.
    test::await(database->setCardText(u"A custom title"_s, Database::CardTextColumn::title, titled.id));
    reload();

    DueSoonListModel rows(*model);
    // Holds the model to Qt's rules for indexes and change signals for as long as both exist; in
    // Fatal mode a breach ends the whole run.
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(names(rows), (QStringList {u"Overdue"_s, u"folder-name"_s, u"In seven"_s}));
    EXPECT_EQ(rows.row(0).project, std::nullopt);
}

TEST_F(DueSoonTest, FollowsTheBoardByCardWithOneUpdatePerLoad)
{
    const Card first = due(u"First"_s, 1);
    const Card second = due(u"Second"_s, 2);
    const Card third = due(u"Third"_s, 3);
    reload();
    DueSoonListModel rows(*model);
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(names(rows), (QStringList {u"First"_s, u"Second"_s, u"Third"_s}));

    // A persistent index is carried along when the model announces its moves properly; a reset
    // would lose it.
    const QPersistentModelIndex thirdRow = rows.index(2);
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy moved(&rows, &QAbstractItemModel::rowsMoved);
    QList<bool> loadingAtChange;
    // Samples the loading state during each signal. Asking after reload() has returned would not
    // show whether a row had changed in the middle of the load.
    const auto noteLoading = [&] { loadingAtChange.append(model->isLoading()); };
    QObject::connect(&rows, &QAbstractItemModel::rowsRemoved, &rows, noteLoading);
    QObject::connect(&rows, &QAbstractItemModel::rowsInserted, &rows, noteLoading);
    QObject::connect(&rows, &QAbstractItemModel::rowsMoved, &rows, noteLoading);

    setDeadline(first, 6); // now after the third
    setDeadline(second, std::nullopt); // leaves
    due(u"New"_s, -1); // comes first
    const Project project = addProject(u"Work"_s);
    test::await(database->setProject(project.id, third.id));
    reload();

    EXPECT_EQ(names(rows), (QStringList {u"New"_s, u"Third"_s, u"First"_s}));
    // The days go from 1, 2, 3 to 6, none, 3, with a new card at -1. That is one row gone, one
    // inserted and one moved, with First passing Third; a reset would make a view drop its
    // selection.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(loadingAtChange, QList<bool>(3, false)) << "taken once the load has ended";
    EXPECT_EQ(thirdRow.data(DueSoonListModel::cardIDRole).toString(), third.id) << "a row follows its card";
    EXPECT_EQ(rows.row(1).project, project);
}

// Card i starts at -i days, so Card 19 leads and row 3 holds Card 16. The new deadlines of i - 19
// days run from -19 to 0, so no card leaves the window, the order is exactly reversed, and the
// tracked card ends up in row 16.
TEST_F(DueSoonTest, ALargeReorderKeepsEveryRowWithItsCard)
{
    QList<Card> cards;
    for (int i = 0; i < 20; ++i)
        cards.append(due(u"Card %1"_s.arg(i, 2, 10, QChar(u'0')), -i));
    reload();
    DueSoonListModel rows(*model);
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(rows.row(0).card.id, cards.last().id);
    const QPersistentModelIndex tracked = rows.index(3);
    const QString trackedID = tracked.data(DueSoonListModel::cardIDRole).toString();

    for (int i = 0; i < 20; ++i)
        setDeadline(cards.at(i), i - 19); // the order turns round
    reload();
    ASSERT_EQ(rows.rowCount(), 20);
    EXPECT_EQ(rows.row(0).card.id, cards.first().id);
    EXPECT_EQ(rows.row(19).card.id, cards.last().id);
    EXPECT_EQ(tracked.data(DueSoonListModel::cardIDRole).toString(), trackedID);
    // The lookup by id has to agree with the index that Qt itself kept up to date through the
    // moves.
    EXPECT_EQ(rows.rowOf(trackedID), tracked.row());
}

TEST_F(DueSoonTest, TheSelectedCardIsMarked)
{
    const Card first = due(u"First"_s, 1);
    const Card second = due(u"Second"_s, 2);
    reload();
    model->setSelectedCardID(second.id); // selected on the board, before the list exists
    DueSoonListModel rows(*model);
    EXPECT_FALSE(rows.row(0).isSelected);
    EXPECT_TRUE(rows.row(1).isSelected);

    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    model->setSelectedCardID(first.id);
    EXPECT_TRUE(rows.row(0).isSelected);
    EXPECT_FALSE(rows.row(1).isSelected);
    // Two rows change, the one that gains the mark and the one that loses it. If either went
    // unannounced, a view could keep painting its old state.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(DueSoonTest, ShowsThePlaceholderWhileNothingIsDue)
{
    DueSoonView view(*model);
    EXPECT_EQ(view.placeholder()->title(), u"Nothing due soon"_s);
    EXPECT_EQ(view.placeholder()->symbol(), u"calendar"_s);
    EXPECT_EQ(view.placeholder()->description(),
        u"Cards with a deadline in the next seven days, or already overdue, appear here."_s);
    // The view is never shown here, so isVisible() would be false for both children; isHidden()
    // tells which one was switched off.
    EXPECT_FALSE(view.placeholder()->isHidden());
    EXPECT_TRUE(view.list()->isHidden());

    const Card card = due(u"Soon"_s, 2);
    reload();
    EXPECT_TRUE(view.placeholder()->isHidden());
    EXPECT_FALSE(view.list()->isHidden());

    // At 30 days the card is still on the board but outside the window, so the placeholder depends
    // on the list's rows and not on whether the board has cards.
    setDeadline(card, 30);
    reload();
    EXPECT_FALSE(view.placeholder()->isHidden());
}

TEST_F(DueSoonTest, ThePlaceholderShowsItsWholeDescription)
{
    DueSoonView view(*model);
    auto* description = view.placeholder()->findChild<QLabel*>(u"description"_s);
    ASSERT_TRUE(description);
    // From the board's narrowest on.
    for (int width : {BoardView::minimumBoardSize.width(), 1400}) {
        SCOPED_TRACE(width);
        view.resize(width, 400);
        view.show();
        // Delivers the layout requests that resizing and showing have posted; the geometry read
        // below could otherwise be out of date.
        QCoreApplication::sendPostedEvents();
        EXPECT_LE(description->width(), 560);
        // The label wraps its text, so the height it needs depends on the width it got; anything
        // lower would cut off lines.
        EXPECT_GE(description->height(), description->heightForWidth(description->width()));
        EXPECT_NEAR(description->geometry().center().x(), view.placeholder()->width() / 2, 2);
    }
}

TEST_F(DueSoonTest, AClickSelectsAndADoubleClickReveals)
{
    due(u"First"_s, 1);
    const Card second = due(u"Second"_s, 2);
    reload();
    DueSoonView view(*model);
    view.resize(700, 300);
    view.show();
    const QRect row = view.list()->visualRect(view.listModel()->index(1));

    // The row's margins take clicks as well as its contents.
    QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 2, row.center().y()));
    EXPECT_EQ(model->selectedCardID(), second.id);
    EXPECT_TRUE(revealing->revealed.isEmpty());

    QEventLoop loop;
    revealing->onReveal = [&loop] { loop.quit(); };
    QTest::mouseDClick(view.list()->viewport(), Qt::LeftButton, {}, row.center());
    // The reveal may already have happened during the click. A quit() before exec() has no effect,
    // so the loop is entered only while nothing has been recorded; otherwise it would run until
    // the timer.
    if (revealing->revealed.isEmpty()) {
        QTimer::singleShot(20000, &loop, &QEventLoop::quit); // only a failing reveal waits this long
        loop.exec();
    }
    EXPECT_EQ(revealing->revealed, QList<QList<QUrl>> {{urlOf(u"Second"_s)}});
}

TEST_F(DueSoonTest, RowsShowTheDotOnlyWithAProjectAndCutLongNamesInTheMiddle)
{
    test::setApplicationPalette(AppearanceSetting::lightPalette());
    const Project project = addProject(u"<b>Client</b> & Co"_s);
    const Card withProject = due(u"Short"_s, 0);
    test::await(database->setProject(project.id, withProject.id));
    // Far too long for a row 640 wide, with two recognisable ends that must both survive the cut.
    const QString longName = u"Beginning-"_s + QString(200, u'x') + u"-End"_s;
    due(longName, 1);
    reload();
    model->setSelectedCardID(withProject.id);

    DueSoonView view(*model);
    view.resize(640, 300);
    view.show();
    const DueSoonListModel& rows = *view.listModel();
    // The cast is unchecked and relies on the list using a DueSoonRowDelegate.
    const auto* delegate = static_cast<DueSoonRowDelegate*>(view.list()->itemDelegate());
    const QRect first = view.list()->visualRect(rows.index(0));
    const QRect second = view.list()->visualRect(rows.index(1));

    const auto dotted = delegate->geometry(first, rows.row(0));
    const auto plain = delegate->geometry(second, rows.row(1));
    ASSERT_TRUE(dotted.dot);
    EXPECT_EQ(plain.dot, std::nullopt);
    // QRect::right() is the last column inside the rectangle, hence the + 1 before the gap of 10.
    EXPECT_EQ(plain.name.left(), plain.badge.right() + 1 + 10) << "the name follows the badge's column directly";
    EXPECT_GT(dotted.name.left(), dotted.dot->right());

    // The markup and the ampersand in the project's name have to reach the help text unchanged.
    EXPECT_EQ(delegate->helpText(first, rows.row(0), dotted.dot->center()), project.name);
    EXPECT_EQ(
        delegate->helpText(first, rows.row(0), dotted.badge.topLeft() + QPoint(2, 2)), deadlineHelpText(now, timeZone));

    const QString shown = delegate->nameText(second, rows.row(1));
    EXPECT_TRUE(shown.startsWith(u"Beginning"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(u"-End"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u'…'));
    EXPECT_LE(plain.name.right(), plain.status.left() - 12);

    // The selected row is tinted in its margin; the other is not.
    const QImage image = view.list()->viewport()->grab().toImage();
    const QPoint margin(2, 0);
    // Two pixels in from the left edge lies within the margin, so the two rows can differ there
    // only by their background.
    EXPECT_NE(image.pixelColor(first.left() + margin.x(), first.center().y()),
        image.pixelColor(second.left() + margin.x(), second.center().y()));
    test::setApplicationPalette(QPalette());
}

} // namespace
} // namespace plenko
