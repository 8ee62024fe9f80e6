/*
 * Runs the analytics page against a real database: a test writes projects, cards and sessions,
 * shows the view so that the model loads them, and reads the outcome from the sections' charts,
 * row lists and texts. The rows and the model share one fixed clock, `now`, so ages in days and
 * the week a session falls in come out exact. Rows written after a load are followed by reopen(),
 * which makes the page load again. The application's palette is shared by the whole process, so
 * the fixture sets it for each test and puts it back afterwards.
 */
#include "time/widgets/AnalyticsView.h"

#include "app/AppearanceSetting.h"
#include "storage/ProjectPalette.h"
#include "support/ApplicationPalette.h"
#include "support/Printers.h"
#include "support/ServicesFixture.h"
#include "support/StoredRows.h"
#include "time/widgets/AnalyticsRowList.h"
#include "time/widgets/CompletionsSection.h"
#include "time/widgets/EmptyChartHint.h"
#include "time/widgets/ProjectTotalsSection.h"
#include "time/widgets/StuckSection.h"
#include "time/widgets/WeeklyHoursSection.h"
#include "widgets/ErrorBanner.h"
#include "widgets/HexColor.h"
#include "widgets/PlatformColors.h"

#include <QAbstractButton>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHelpEvent>
#include <QLabel>
#include <QLegend>
#include <QSignalSpy>
#include <QStackedBarSeries>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <memory>

namespace plenko {
namespace {

constexpr qint64 day = 86'400;

// The chart's bar sets, each as its label and colour.
QList<QBarSet*> barSets(const QChart& chart)
{
    QList<QBarSet*> sets;
    // The cast is unchecked, so it relies on these charts holding bar series alone.
    for (QAbstractSeries* series : chart.series())
        sets += static_cast<QAbstractBarSeries*>(series)->barSets();
    return sets;
}

// Finds the first set with exactly this label. ADD_FAILURE is used because gtest's fatal ASSERT
// macros need a function that returns void; it records the missing label and lets the test go on.
QBarSet* barSet(const QChart& chart, const QString& label)
{
    for (QBarSet* set : barSets(chart)) {
        if (set->label() == label)
            return set;
    }
    ADD_FAILURE() << "no bar set " << label.toStdString();
    return nullptr;
}

// Picks the axis by its type, not by its position. A chart without a category axis and one whose
// axis has no categories yet both give an empty list.
QStringList categories(const QChart& chart)
{
    for (QAbstractAxis* axis : chart.axes(Qt::Horizontal)) {
        if (auto* weeks = qobject_cast<QBarCategoryAxis*>(axis))
            return weeks->categories();
    }
    return {};
}

// Null when there is no vertical axis or the first one is of another type.
QValueAxis* valueAxis(const QChart& chart)
{
    const QList<QAbstractAxis*> axes = chart.axes(Qt::Vertical);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.first());
}

// For strings known to be colours, as there is no fallback for one that does not parse.
QColor colourOf(const QString& hex)
{
    return colorFromHex(hex).value();
}

// A database with the analytics model over it and its page, the clock standing still.
class AnalyticsViewTest : public test::ServicesFixture {
protected:
    // The order matters: the base comes first, as services() is needed for the model, and the old
    // palette is saved before it is replaced. The light palette is in place before the view is
    // built, so its first colours do not depend on the desktop's theme. The model gets the clock
    // as a function and reads `now` afresh on each call.
    void SetUp() override
    {
        ServicesFixture::SetUp();
        originalPalette = QApplication::palette();
        test::setApplicationPalette(AppearanceSetting::lightPalette());
        model = std::make_unique<AnalyticsModel>(services(), [this] { return now; });
        view = std::make_unique<AnalyticsView>(*model);
    }
    // The view goes before the model it was built over, and the palette is restored once no view
    // is left to react to it.
    void TearDown() override
    {
        view.reset();
        model.reset();
        test::setApplicationPalette(originalPalette);
    }

    void addProject(const QString& id, const QString& name, const QString& color)
    {
        test::await(database->insertProject({id, name, color}));
    }
    // Writes a card and waits until it is stored. The id is the name in capitals, so names within
    // a test must differ by more than case; the card "a" can be referred to as 'A' in plain SQL.
    // The title differs from the name so that a row showing the wrong one is noticed.
    Card addCard(const QString& name, CardStatus status, std::optional<QString> projectID = std::nullopt,
        qint64 daysInStatus = 0)
    {
        Card card;
        card.id = name.toUpper();
        card.bookmark = "bookmark";
        card.displayPath = u"/work/"_qs + name;
        card.displayName = name;
        card.title = QStringLiteral("A custom title");
        card.status = status;
        card.projectID = std::move(projectID);
        card.sortOrder = ++cards;
        // A hundred days back is earlier than any status change in these tests, the oldest being
        // 45 days, so no card changes status before it exists.
        card.createdAt = now.addSecs(-100 * day);
        // With the default of 0 the status changed just now, which puts a completed card into the
        // current week.
        card.statusChangedAt = now.addSecs(-daysInStatus * day);
        test::await(database->insertCard(card));
        return card;
    }
    // A session ended an hour ago, of the given length.
    void track(const Card& card, qint64 seconds)
    {
        TimeSession session;
        session.id = QStringLiteral("S%1").arg(++sessions);
        session.cardID = card.id;
        // Worked back from the fixed end: 1800 seconds start 5400 seconds before now and end 3600
        // before it. A length of 0 gives a session whose start equals its end.
        session.startedAt = now.addSecs(-3600 - seconds);
        session.endedAt = now.addSecs(-3600);
        test::await(database->insertSession(session));
    }

    // Shows the page, which loads, and waits for the load to end.
    void showAndLoad()
    {
        // The spy is created before show(), which starts the load, so it is already listening when
        // the load ends.
        QSignalSpy loading(model.get(), &AnalyticsModel::isLoadingChanged);
        view->show();
        ASSERT_TRUE(model->isLoading());
        // The signal tells of a change, not of its direction, so the flag is read again after each
        // wait. A load that never ends fails when wait() times out instead of hanging. The ASSERT
        // leaves only this helper; the calling test carries on.
        while (model->isLoading())
            ASSERT_TRUE(loading.wait());
    }
    // Showing a widget that is already visible does nothing, so it has to be hidden first for the
    // page to load again.
    void reopen()
    {
        view->hide();
        showAndLoad();
    }

    QChart& weekly() const { return view->weeklyHoursSection().chart(); }
    QChart& completed() const { return view->completionsSection().chart(); }
    AnalyticsRowList& stuckRows() const { return view->stuckSection().list(); }
    AnalyticsRowList& totalRows() const { return view->projectTotalsSection().list(); }

    QPalette originalPalette;
    std::unique_ptr<AnalyticsModel> model;
    std::unique_ptr<AnalyticsView> view;
    // Gtest builds a new fixture object for each test, so both counters start from 0 and ids such
    // as S1 repeat between tests without clashing within one.
    int cards = 0;
    int sessions = 0;
};

TEST_F(AnalyticsViewTest, BeforeTheFirstLoadEverySectionSaysItIsEmpty)
{
    EXPECT_GE(view->minimumWidth(), 620);
    EXPECT_GE(view->minimumHeight(), 560);
    // isHidden() is asked rather than isVisible() because the page has not been shown yet: a child
    // of an unshown window is not visible whatever its own state, while isHidden() tells whether
    // it was itself hidden.
    EXPECT_TRUE(view->banner().isHidden());
    EXPECT_EQ(
        view->stuckSection().emptyText().text(), QStringLiteral("Nothing has been waiting more than seven days."));
    EXPECT_FALSE(view->stuckSection().emptyText().isHidden());
    EXPECT_FALSE(view->weeklyHoursSection().hint().isHidden());
    EXPECT_TRUE(view->weeklyHoursSection().chartView().isHidden());
    EXPECT_EQ(view->weeklyHoursSection().hint().message(),
        QStringLiteral("No time has been tracked yet. Start a timer on a card and this fills in."));
    EXPECT_TRUE(categories(completed()).isEmpty());
    EXPECT_EQ(view->projectTotalsSection().emptyText().text(), QStringLiteral("Nothing tracked yet."));
    EXPECT_FALSE(view->projectTotalsSection().emptyText().isHidden());
}

TEST_F(AnalyticsViewTest, ShowingLoadsStuckCardsChartsAndTotals)
{
    addProject(QStringLiteral("PA"), QStringLiteral("Alpha"), QStringLiteral("#2A78D6"));
    addProject(QStringLiteral("PB"), QStringLiteral("Beta & Co"), QStringLiteral("#123456"));
    addProject(QStringLiteral("PQ"), QStringLiteral("Quiet"), QStringLiteral("#EB6834")); // no sessions
    const Card alpha = addCard(QStringLiteral("alpha work"), CardStatus::inProgress, QStringLiteral("PA"));
    const Card beta = addCard(QStringLiteral("beta work"), CardStatus::complete, QStringLiteral("PB"));
    // The waiting cards are added from the shortest wait to the longest, while the rows are
    // expected the other way round, so the order in the list cannot come from insertion. The two
    // cards above them are not waiting and must not appear.
    addCard(QStringLiteral("twenty-nine"), CardStatus::waiting, std::nullopt, 29);
    addCard(QStringLiteral("thirty"), CardStatus::waiting, QStringLiteral("PQ"), 30);
    const QString longName = QStringLiteral("A folder name far too long for one line of the analytics window, which"
                                            " goes on and on about what is in it and why it waits so long");
    addCard(longName, CardStatus::waiting, std::nullopt, 45);
    track(alpha, 3 * 3600);
    track(beta, 1800);
    showAndLoad();

    const QList<AnalyticsRow> stuck = stuckRows().rows();
    ASSERT_EQ(stuck.size(), 3);
    EXPECT_EQ(stuck[0].name, longName) << "the folder's name, not the card's title";
    EXPECT_EQ(stuck[0].figure, QStringLiteral("45 days"));
    // Comparing the whole row also checks that a stuck card has no dot colour and that its
    // project's name stands beside it. 30 days is the first figure in orange; the row of 29 days
    // below keeps the secondary text colour.
    EXPECT_EQ(stuck[1],
        (AnalyticsRow {std::nullopt, QStringLiteral("thirty"), QStringLiteral("Quiet"), QStringLiteral("30 days"),
            PlatformColor::orange}));
    EXPECT_EQ(stuck[2].figure, QStringLiteral("29 days"));
    EXPECT_EQ(stuckRows().figureColour(1), platformColor(PlatformColor::orange, stuckRows()));
    EXPECT_EQ(stuckRows().figureColour(2), platformColor(PlatformColor::secondaryText, stuckRows()));
    EXPECT_TRUE(view->stuckSection().emptyText().isHidden());

    // A long name stays on one line, its middle left out.
    stuckRows().resize(400, stuckRows().height());
    const QString shown = stuckRows().shownName(0);
    EXPECT_LT(shown.size(), longName.size());
    EXPECT_TRUE(shown.contains(QStringLiteral("…")));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("A folder")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("so long")));
    // Its tooltip is the whole name, as plain text; a name that fits has none.
    const auto toolTipAt = [&](qsizetype row) {
        // A point two pixels below the row's upper edge: for row 1 that is one row height plus 2.
        // The rows therefore have to be of equal height and start at the top of the widget.
        const QPoint at(10, static_cast<int>(row) * stuckRows().rowHeight() + 2);
        QHelpEvent help(QEvent::ToolTip, at, stuckRows().mapToGlobal(at));
        QCoreApplication::sendEvent(&stuckRows(), &help);
        // The tooltip's text may be HTML with escaped characters, so it is rendered to plain text
        // to compare what a reader would see.
        QTextDocument document;
        document.setHtml(QToolTip::text());
        return document.toPlainText();
    };
    // The fitting row first: a hidden tooltip keeps its text until its fade-out ends.
    EXPECT_EQ(toolTipAt(1), QString());
    EXPECT_EQ(toolTipAt(0), longName);
    // There is one tooltip for the whole application, so it is not left showing for whatever runs
    // next.
    QToolTip::hideText();

    // All eight weeks, one stacked bar set per series, a legend for two.
    EXPECT_EQ(categories(weekly()), model->weekLabels());
    EXPECT_EQ(categories(weekly()).size(), 8);
    ASSERT_EQ(barSets(weekly()).size(), 2);
    // Index 7 is the current week and index 0 the oldest. The values are hours: 3 * 3600 seconds
    // give 3.0 and 1800 give 0.5, both exact as doubles, so plain equality works.
    EXPECT_EQ(barSet(weekly(), QStringLiteral("Alpha"))->at(7), 3.0);
    EXPECT_EQ(barSet(weekly(), QStringLiteral("Beta & Co"))->at(7), 0.5);
    EXPECT_EQ(barSet(weekly(), QStringLiteral("Alpha"))->at(0), 0.0);
    EXPECT_TRUE(weekly().legend()->isVisible());
    EXPECT_EQ(valueAxis(weekly())->titleText(), QStringLiteral("Hours"));
    // Only a lower bound, as the axis may round its end up beyond the tallest bar.
    EXPECT_GE(valueAxis(weekly())->max(), 3.0);
    EXPECT_EQ(barSet(weekly(), QStringLiteral("Alpha"))->color(), colourOf(QStringLiteral("#2A78D6")));

    EXPECT_EQ(categories(completed()), model->weekLabels());
    EXPECT_EQ(barSet(completed(), QStringLiteral("Cards"))->at(7), 1.0);
    EXPECT_FALSE(completed().legend()->isVisible());

    // The largest total comes first, the dot carries the project's own hex colour, and "Quiet" is
    // left out because nothing was tracked for it.
    EXPECT_EQ(totalRows().rows(),
        (QList<AnalyticsRow> {{QStringLiteral("#2A78D6"), QStringLiteral("Alpha"), std::nullopt, QStringLiteral("3h")},
            {QStringLiteral("#123456"), QStringLiteral("Beta & Co"), std::nullopt, QStringLiteral("30m")}}));
}

TEST_F(AnalyticsViewTest, ThePaletteRecoloursBarsAndDotsWithoutALoad)
{
    // Stored in lower case while the checks below use capitals, so finding the dark variant must
    // not depend on the case of the hex digits. The other two projects have a colour outside the
    // palette and a text that is no colour at all.
    addProject(QStringLiteral("PA"), QStringLiteral("Alpha"), QStringLiteral("#2a78d6"));
    addProject(QStringLiteral("PC"), QStringLiteral("Custom"), QStringLiteral("#123456"));
    addProject(QStringLiteral("PX"), QStringLiteral("Broken"), QStringLiteral("not a colour"));
    // 3, 2 and 1 hours fix the order of the totals, so row 0 is Alpha and row 1 is Custom in the
    // checks of the dots.
    track(addCard(QStringLiteral("a"), CardStatus::inProgress, QStringLiteral("PA")), 3 * 3600);
    track(addCard(QStringLiteral("c"), CardStatus::inProgress, QStringLiteral("PC")), 2 * 3600);
    track(addCard(QStringLiteral("x"), CardStatus::inProgress, QStringLiteral("PX")), 3600);
    showAndLoad();
    EXPECT_EQ(barSet(weekly(), QStringLiteral("Broken"))->color(),
        platformColor(PlatformColor::secondaryText, view->weeklyHoursSection()));
    EXPECT_EQ(totalRows().dotColour(0), colourOf(QStringLiteral("#2A78D6")));

    // Created after the first load has ended, so anything it counts comes from the change of
    // palette.
    QSignalSpy loads(model.get(), &AnalyticsModel::isLoadingChanged);
    test::setApplicationPalette(AppearanceSetting::darkPalette());
    const QColor darkAlpha = colourOf(ProjectPalette::darkHex(QStringLiteral("#2A78D6")));
    // If the dark variant equalled the light one, the checks below would pass without any
    // recolouring.
    ASSERT_NE(darkAlpha, colourOf(QStringLiteral("#2A78D6")));
    EXPECT_EQ(barSet(weekly(), QStringLiteral("Alpha"))->color(), darkAlpha);
    EXPECT_EQ(barSet(weekly(), QStringLiteral("Custom"))->color(), colourOf(QStringLiteral("#123456")));
    EXPECT_EQ(barSet(weekly(), QStringLiteral("Broken"))->color(),
        platformColor(PlatformColor::secondaryText, view->weeklyHoursSection()));
    EXPECT_EQ(totalRows().dotColour(0), darkAlpha);
    EXPECT_EQ(totalRows().dotColour(1), colourOf(QStringLiteral("#123456")));
    EXPECT_EQ(barSet(completed(), QStringLiteral("Cards"))->color(),
        AppearanceSetting::darkPalette().color(QPalette::Highlight));
    EXPECT_EQ(weekly().axes().first()->labelsColor(),
        platformColor(PlatformColor::secondaryText, AppearanceSetting::darkPalette()));
    EXPECT_EQ(loads.count(), 0);
}

TEST_F(AnalyticsViewTest, OneSeriesHasNoLegendAndProjectsBeyondEightShareAGreyOther)
{
    track(addCard(QStringLiteral("loose"), CardStatus::inProgress), 3600);
    showAndLoad();
    ASSERT_EQ(barSets(weekly()).size(), 1);
    EXPECT_EQ(barSets(weekly()).first()->label(), QStringLiteral("No Project"));
    EXPECT_FALSE(weekly().legend()->isVisible());

    // Project k gets k + 1 hours, so the projects run from 2 to 10 hours without a tie. With the
    // loose hour from above that makes ten series: the top eight keep their own bars and the
    // remaining two are merged, which gives nine sets.
    for (int k = 1; k <= 9; ++k) {
        const QString id = QStringLiteral("P%1").arg(k);
        addProject(id, QStringLiteral("Project %1").arg(k), QStringLiteral("#2A78D6"));
        track(addCard(QStringLiteral("card %1").arg(k), CardStatus::inProgress, id), 3600 * (k + 1));
    }
    reopen();
    ASSERT_EQ(barSets(weekly()).size(), 9);
    EXPECT_TRUE(weekly().legend()->isVisible());
    // The projects all have the same blue, so a grey bar cannot have taken its colour from one of
    // them.
    const QColor grey = colourOf(QStringLiteral("#8E8E93"));
    EXPECT_EQ(barSet(weekly(), QStringLiteral("Other"))->color(), grey);
    // Project 1 (2h) and No Project (1h) rank last and share "Other".
    EXPECT_EQ(barSet(weekly(), QStringLiteral("Other"))->at(7), 3.0);
}

TEST_F(AnalyticsViewTest, ZeroLengthSessionsShowEightEmptyWeeksOnASaneAxis)
{
    // A session exists, so the hint that nothing was tracked is gone, yet it adds no hours. The
    // chart thus has its weeks but no bars, and the totals still say they are empty.
    track(addCard(QStringLiteral("a"), CardStatus::inProgress), 0);
    showAndLoad();
    EXPECT_TRUE(view->weeklyHoursSection().hint().isHidden());
    EXPECT_FALSE(view->weeklyHoursSection().chartView().isHidden());
    EXPECT_EQ(categories(weekly()).size(), 8);
    EXPECT_TRUE(barSets(weekly()).isEmpty());
    ASSERT_NE(valueAxis(weekly()), nullptr);
    EXPECT_EQ(valueAxis(weekly())->min(), 0.0);
    // With nothing to measure the upper end must still lie above 0, or the axis would have no
    // extent.
    EXPECT_GT(valueAxis(weekly())->max(), 0.0);
    EXPECT_FALSE(view->projectTotalsSection().emptyText().isHidden());
}

TEST_F(AnalyticsViewTest, CompletionsStandOnAboutFourWholeNumberTicks)
{
    for (int i = 0; i < 6; ++i)
        addCard(QStringLiteral("done %1").arg(i), CardStatus::complete);
    showAndLoad();
    QValueAxis* counts = valueAxis(completed());
    ASSERT_NE(counts, nullptr);
    EXPECT_EQ(counts->min(), 0.0);
    // Six completions are rounded up to 8, and five ticks split that into steps of 2: 0, 2, 4, 6,
    // 8. A maximum of 6 on five ticks would need steps of 1.5, which "%d" cannot show.
    EXPECT_EQ(counts->max(), 8.0);
    EXPECT_EQ(counts->tickCount(), 5);
    EXPECT_EQ(counts->labelFormat(), QStringLiteral("%d"));
    EXPECT_EQ(barSet(completed(), QStringLiteral("Cards"))->at(7), 6.0);
    EXPECT_EQ(barSet(completed(), QStringLiteral("Cards"))->color(),
        AppearanceSetting::lightPalette().color(QPalette::Highlight));

    // With no completions the axis still counts to four.
    inspect()->execute(QStringLiteral("DELETE FROM cards"));
    // The rows were deleted directly in the database, so the page has to load again to notice.
    // Five ticks over a maximum of 4 would be the steps 0 to 4.
    reopen();
    EXPECT_EQ(valueAxis(completed())->max(), 4.0);
}

TEST_F(AnalyticsViewTest, AFailedLoadShowsTheBannerOverTheLastFiguresUntilDismissedOrReloaded)
{
    track(addCard(QStringLiteral("a"), CardStatus::inProgress), 3600);
    showAndLoad();
    ASSERT_EQ(totalRows().rows().size(), 1);

    auto connection = inspect();
    test::relaxTable(*connection, QStringLiteral("time_sessions"),
        QStringLiteral("id, card_id, started_at, ended_at, source, confidence, note, target_seconds, mood"));
    // 'A' is the id that addCard() made from "a". The source 'guessed' is what the load refuses,
    // and the banner's message names both the row and this value.
    connection->execute(QStringLiteral("INSERT INTO time_sessions (id, card_id, started_at, ended_at, source)"
                                       " VALUES ('BAD', 'A', 0, 10, 'guessed')"));
    // A failed load also ends by clearing isLoading, which is why the same helper can wait for it.
    reopen();
    EXPECT_FALSE(view->banner().isHidden());
    EXPECT_EQ(view->banner().message(),
        QStringLiteral("Row BAD in time_sessions could not be read: unknown source 'guessed'"));
    EXPECT_EQ(totalRows().rows().size(), 1) << "the last figures stay";

    QSignalSpy loads(model.get(), &AnalyticsModel::isLoadingChanged);
    // The button is found by its object name, so renaming it in the banner breaks this test.
    QTest::mouseClick(view->banner().findChild<QAbstractButton*>(QStringLiteral("dismiss")), Qt::LeftButton);
    EXPECT_TRUE(view->banner().isHidden());
    EXPECT_EQ(loads.count(), 0) << "dismissing does not reload";

    // With the bad row gone the load succeeds, and the banner dismissed above must not come back.
    connection->execute(QStringLiteral("DELETE FROM time_sessions WHERE id = 'BAD'"));
    reopen();
    EXPECT_TRUE(view->banner().isHidden());
}

TEST_F(AnalyticsViewTest, ClosingThePageWhileItLoadsIsSafe)
{
    track(addCard(QStringLiteral("a"), CardStatus::inProgress), 3600);
    // Watches the model, which outlives the view here. showAndLoad() would not do, as it returns
    // only after the load has ended.
    QSignalSpy loading(model.get(), &AnalyticsModel::isLoadingChanged);
    view->show();
    ASSERT_TRUE(model->isLoading());
    // Destroys the page in the middle of the load. The model must finish on its own and still hold
    // the one total; the reset in TearDown() then finds an empty pointer and does nothing.
    view.reset();
    while (model->isLoading())
        ASSERT_TRUE(loading.wait());
    EXPECT_EQ(model->projectTotals().size(), 1);
}

} // namespace
} // namespace plenko
