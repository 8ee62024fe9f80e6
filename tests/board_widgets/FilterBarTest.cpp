/*
 * Drives the filter bar against a real board model in both directions: clicks and typing must end
 * up in the model's filter, sorting, mode and grouping, and changes made on the model must show in
 * the bar. The model is the only state the two sides share, and the fixture fills it with two
 * projects and three tags. Expected chips are worked out from the model without a widget, while
 * buttons and menu entries are found by their object names. After changing the model, the tests
 * rebuild the menu before they read its entries.
 */
#include "board/widgets/FilterBar.h"

#include "app/AppearanceSetting.h"
#include "board/BoardModel.h"
#include "board/widgets/FilterChipButton.h"
#include "board/widgets/FilterMenu.h"
#include "board/widgets/FilterMenuButton.h"
#include "board/widgets/SearchField.h"
#include "support/ApplicationPalette.h"
#include "support/BoardFixture.h"
#include "support/PaintedImage.h"
#include "support/Printers.h"
#include "widgets/PlatformColors.h"
#include "widgets/SymbolButton.h"

#include <QAction>
#include <QActionGroup>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

// What a chip shows, for comparing lists of them.
struct ChipFace {
    // Also the second half of the button's object name: the chip "sort" belongs to the button
    // "chip-sort".
    QString id;
    QString label;
    // In the cases below only a project found in the model's list has one; a tag's chip has none
    // although the tag itself has a colour.
    std::optional<QString> colorHex;

    // Compares all three fields, so a chip with the right label but a wrong colour still fails.
    bool operator==(const ChipFace&) const = default;
    // GoogleTest finds this by its name and argument type and uses it in failure messages, where
    // it would otherwise print the raw bytes.
    friend void PrintTo(const ChipFace& chip, std::ostream* out)
    {
        *out << chip.id.toStdString() << " \"" << chip.label.toStdString() << '"';
        if (chip.colorHex)
            *out << ' ' << chip.colorHex->toStdString();
    }
};

// Gives each test the same projects and tags in a known order, which the expected order of the tag
// chips depends on.
class FilterBarTest : public test::BoardFixture {
protected:
    void SetUp() override
    {
        // Comes first because the model filled below belongs to the base fixture.
        BoardFixture::SetUp();
        test::setApplicationPalette(AppearanceSetting::lightPalette());
        model->setProjects({work, home});
        model->setTags({urgent, odd, client});
    }
    void TearDown() override
    {
        // The palette belongs to the application and not to the fixture, so it has to be put back
        // here or later tests would inherit it.
        test::setApplicationPalette(QPalette());
        BoardFixture::TearDown();
    }

    // Reads the chips from the model, so it works without a bar and says nothing about the buttons
    // a bar really shows.
    QList<ChipFace> faces() const
    {
        QList<ChipFace> shown;
        for (const FilterBar::Chip& chip : FilterBar::chips(*model))
            shown.append({chip.id, chip.label, chip.colorHex});
        return shown;
    }
    // Changes a copy and stores it whole, so the fields that a test does not name keep their
    // values and the model sees a single setFilter() call.
    void edit(const std::function<void(BoardFilter&)>& change)
    {
        BoardFilter filter = model->filter();
        change(filter);
        model->setFilter(filter);
    }
    // Searches the menu's children at any depth and names a missing entry in the failure. Tests
    // look entries up again after a rebuild, because building the menu anew leaves none of the
    // earlier ones in it.
    static QAction* entry(QMenu& menu, const QString& name)
    {
        QAction* action = menu.findChild<QAction*>(name);
        EXPECT_TRUE(action) << name.toStdString();
        return action;
    }

    const Project work {u"P-WORK"_s, u"Work"_s, u"#EB6834"_s};
    const Project home {u"P-HOME"_s, u"Home"_s, u"#2A78D6"_s};
    const Tag urgent {u"T-URGENT"_s, u"Urgent"_s, u"#E34948"_s};
    // Awkward on purpose: the name holds markup and an ampersand, and the colour cannot be parsed,
    // so its symbol has to fall back to the secondary text colour.
    const Tag odd {u"T-ODD"_s, u"<b>R&D</b>"_s, u"not a colour"_s};
    const Tag client {u"T-CLIENT"_s, u"Client"_s, u"#2A78D6"_s};
};

TEST_F(FilterBarTest, TheSearchTextAloneGivesNoChip)
{
    FilterBar bar(*model);
    auto* chipsRow = bar.findChild<QWidget*>(u"chipsRow"_s);
    auto* button = bar.findChild<FilterMenuButton*>(u"filterButton"_s);
    ASSERT_TRUE(chipsRow && button);
    // Nothing, blanks only and a real word: none of them may add a chip or raise the number on the
    // filter button, since the search field already shows its own text.
    for (const QString& text : {QString(), u"   "_s, u"report"_s}) {
        edit([&](BoardFilter& f) { f.searchText = text; });
        EXPECT_TRUE(faces().isEmpty());
        EXPECT_TRUE(chipsRow->isHidden());
        EXPECT_EQ(button->badgeCount(), 0);
    }
}

TEST_F(FilterBarTest, EachFilterHasItsChip)
{
    // The change is applied to a default filter, and the chips are the complete list expected
    // afterwards, so an extra chip fails the case too.
    struct Case {
        const char* name;
        std::function<void(BoardFilter&)> change;
        QList<ChipFace> chips;
    };
    const QList<Case> cases {
        {"no project", [](BoardFilter& f) { f.project = ProjectFilter::unassigned(); },
            {{u"project"_s, u"No Project"_s, std::nullopt}}},
        {"unknown project", [](BoardFilter& f) { f.project = ProjectFilter::project(u"GONE"_s); },
            {{u"project"_s, u"Project"_s, std::nullopt}}},
        {"listed project", [&](BoardFilter& f) { f.project = ProjectFilter::project(work.id); },
            {{u"project"_s, u"Work"_s, u"#EB6834"_s}}},
        {"priorities in rank order",
            [](BoardFilter& f) {
                // The priorities are a set and keep no order, so Now, Today, Later can only come
                // from the ranking.
                f.priorities = {Priority::later, Priority::now, Priority::today};
            },
            {{u"priority-now"_s, u"Priority: Now"_s, std::nullopt},
                {u"priority-today"_s, u"Priority: Today"_s, std::nullopt},
                {u"priority-later"_s, u"Priority: Later"_s, std::nullopt}}},
        {"this week", [](BoardFilter& f) { f.priorities = {Priority::thisWeek}; },
            {{u"priority-this_week"_s, u"Priority: This Week"_s, std::nullopt}}},
        {"tags in list order, unknown ones left out",
            [&](BoardFilter& f) {
                // The chips follow the model's tag list, where Urgent stands before Client. The id
                // that matches no tag gets no chip, unlike an unknown project, which still gets
                // one with a general label.
                f.tagIDs = {client.id, u"GONE"_s, urgent.id};
            },
            {{u"tag-T-URGENT"_s, u"Urgent"_s, std::nullopt}, {u"tag-T-CLIENT"_s, u"Client"_s, std::nullopt}}},
        {"one hidden", [](BoardFilter& f) { f.visibleStatuses.remove(CardStatus::waiting); },
            {{u"columns"_s, u"1 column hidden"_s, std::nullopt}}},
        {"two hidden",
            [](BoardFilter& f) {
                // Names the columns that stay visible; with four statuses in all, two visible ones
                // make "2 columns hidden".
                f.visibleStatuses = {CardStatus::notStarted, CardStatus::complete};
            },
            {{u"columns"_s, u"2 columns hidden"_s, std::nullopt}}},
        {"three hidden", [](BoardFilter& f) { f.visibleStatuses = {CardStatus::inProgress}; },
            {{u"columns"_s, u"3 columns hidden"_s, std::nullopt}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from the default filter, or the chips of the case before would still be
        // there.
        model->setFilter(BoardFilter {});
        edit(c.change);
        EXPECT_EQ(faces(), c.chips);
    }
    model->setFilter(BoardFilter {});
    // Sorting is kept on the model beside the filter, so resetting the filter would not undo it;
    // that is why it comes after the loop.
    model->setSortByPriority(true);
    EXPECT_EQ(faces(), (QList<ChipFace> {{u"sort"_s, u"Sorted by priority"_s, std::nullopt}}));
}

TEST_F(FilterBarTest, AllFiltersTogetherMakeSixChipsAndEachClearsItsOwn)
{
    const auto setAll = [&] {
        // The values stand for project, tags, priorities, visible statuses and search text. With
        // the sorting they make 1 + 2 + 1 + 1 + 1 = 6 chips, as the search text gives none.
        model->setFilter(BoardFilter {ProjectFilter::project(home.id), {urgent.id}, {Priority::next, Priority::now},
            {CardStatus::inProgress, CardStatus::waiting}, u"typed"_s});
        model->setSortByPriority(true);
    };
    setAll();
    FilterBar bar(*model);
    EXPECT_EQ(faces(),
        (QList<ChipFace> {{u"project"_s, u"Home"_s, u"#2A78D6"_s},
            {u"priority-now"_s, u"Priority: Now"_s, std::nullopt},
            {u"priority-next"_s, u"Priority: Next"_s, std::nullopt}, {u"tag-T-URGENT"_s, u"Urgent"_s, std::nullopt},
            {u"columns"_s, u"2 columns hidden"_s, std::nullopt}, {u"sort"_s, u"Sorted by priority"_s, std::nullopt}}));
    EXPECT_EQ(bar.findChild<FilterMenuButton*>(u"filterButton"_s)->badgeCount(), 6);
    EXPECT_FALSE(bar.findChild<QWidget*>(u"chipsRow"_s)->isHidden());

    // Clicking a chip removes exactly its filter; the others keep their order.
    const QList<ChipFace> all = faces();
    for (qsizetype i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all.at(i).id.toStdString());
        // Brings back the filter that the previous round removed, so each chip is clicked with all
        // six present.
        setAll();
        // Fetched again in each round, because the buttons change with the model.
        const QList<FilterChipButton*> buttons = bar.chipButtons();
        ASSERT_EQ(buttons.size(), all.size());
        EXPECT_EQ(buttons.at(i)->objectName(), u"chip-"_s + all.at(i).id);
        // Clicks 2 pixels from the chip's left edge, so the chip has to react at its edge as well.
        QTest::mouseClick(buttons.at(i), Qt::LeftButton, {}, QPoint(2, buttons.at(i)->height() / 2));
        QList<ChipFace> rest = all;
        rest.removeAt(i);
        EXPECT_EQ(faces(), rest);
        EXPECT_EQ(model->filter().searchText, u"typed"_s);
        QStringList names;
        // faces() only proves that the model changed; the labels of the buttons show that the bar
        // has followed.
        for (FilterChipButton* button : bar.chipButtons())
            names.append(button->label());
        QStringList expected;
        for (const ChipFace& face : rest)
            expected.append(face.label);
        EXPECT_EQ(names, expected);
    }
    // Only the project differs from a default filter here, so clearing its chip must give back
    // exactly BoardFilter {}. The chip is cleared directly, without a button.
    model->setFilter(BoardFilter {ProjectFilter::project(home.id), {}, {}, BoardFilter::allStatuses(), {}});
    FilterBar::chips(*model).first().clear();
    EXPECT_EQ(model->filter(), BoardFilter {});
}

TEST_F(FilterBarTest, ClearAllResetsFilterAndSortingAndKeepsModeAndGrouping)
{
    // Every field differs from its default, so a field that Clear All forgot would show in the
    // comparison below.
    model->setFilter(
        BoardFilter {ProjectFilter::unassigned(), {urgent.id}, {Priority::today}, {CardStatus::complete}, u"draft"_s});
    model->setSortByPriority(true);
    model->setGroupByProject(true);
    model->setMode(BoardMode::dueSoon);
    FilterBar bar(*model);
    bar.show();
    auto* search = bar.findChild<QLineEdit*>(u"search"_s);
    EXPECT_EQ(search->text(), u"draft"_s);

    QTest::mouseClick(bar.findChild<QAbstractButton*>(u"clearAll"_s), Qt::LeftButton);
    EXPECT_EQ(model->filter(), BoardFilter {});
    EXPECT_FALSE(model->sortByPriority());
    // Grouping and mode were both set away from their defaults, so a reset that went too far would
    // be noticed here.
    EXPECT_TRUE(model->groupByProject());
    EXPECT_EQ(model->mode(), BoardMode::dueSoon);
    // The field keeps a text of its own, which an empty filter in the model does not prove to be
    // gone.
    EXPECT_EQ(search->text(), QString());
    EXPECT_TRUE(bar.findChild<QWidget*>(u"chipsRow"_s)->isHidden());
    EXPECT_EQ(bar.findChild<FilterMenuButton*>(u"filterButton"_s)->badgeCount(), 0);
}

TEST_F(FilterBarTest, TypingStoresTheFilterAndKeepsTheCursor)
{
    FilterBar bar(*model);
    bar.show();
    auto* search = bar.findChild<QLineEdit*>(u"search"_s);
    auto* clear = bar.findChild<SymbolButton*>(u"clearSearch"_s);
    ASSERT_TRUE(search && clear);
    EXPECT_EQ(search->placeholderText(), u"Search folders"_s);
    EXPECT_TRUE(clear->isHidden());
    model->setSortByPriority(true); // other fields of the filter stay as they are
    edit([](BoardFilter& f) { f.priorities = {Priority::now}; });

    QSignalSpy changes(model.get(), &BoardModel::filterChanged);
    QTest::keyClicks(search, u"plan"_s);
    EXPECT_EQ(model->filter().searchText, u"plan"_s);
    EXPECT_EQ(model->filter().priorities, QSet<Priority> {Priority::now});
    // One change for each of the four keys: the text is stored while typing and not only when it
    // is finished.
    EXPECT_EQ(changes.count(), 4);
    EXPECT_FALSE(clear->isHidden());

    // Typing in the middle is the telling case. QLineEdit::setText() moves the cursor to the end,
    // so if the bar wrote the stored text back after each key, the cursor would land at 5 and not
    // at 2.
    search->setCursorPosition(1);
    QTest::keyClicks(search, u"x"_s);
    EXPECT_EQ(model->filter().searchText, u"pxlan"_s);
    EXPECT_EQ(search->cursorPosition(), 2);
    edit([](BoardFilter& f) { f.tagIDs = {u"T-URGENT"_s}; }); // a change from elsewhere, same text
    EXPECT_EQ(search->cursorPosition(), 2);
    edit([](BoardFilter& f) { f.searchText = u"  "_s; }); // from elsewhere, another text
    EXPECT_EQ(search->text(), u"  "_s);
    EXPECT_FALSE(clear->isHidden()) << "blanks are something to clear";

    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(model->filter().searchText, QString());
    EXPECT_EQ(search->text(), QString());
    EXPECT_TRUE(clear->isHidden());
}

TEST_F(FilterBarTest, TheMenuShowsTheBoardAsItIsAtEachOpening)
{
    FilterBar bar(*model);
    // The menu object stays the same through the rebuilds below; only its entries are replaced.
    QMenu& menu = *bar.filterMenu();
    bar.rebuildFilterMenu();
    EXPECT_TRUE(entry(menu, u"project-any"_s)->isChecked());
    EXPECT_FALSE(entry(menu, u"sortByPriority"_s)->isChecked());

    edit([&](BoardFilter& f) {
        f.project = ProjectFilter::project(work.id);
        f.priorities = {Priority::today};
        f.tagIDs = {odd.id};
        f.visibleStatuses.remove(CardStatus::complete);
    });
    model->setSortByPriority(true);
    bar.rebuildFilterMenu();
    EXPECT_FALSE(entry(menu, u"project-any"_s)->isChecked());
    EXPECT_TRUE(entry(menu, u"project-P-WORK"_s)->isChecked());
    // The entries for projects exclude each other, since the filter holds one project, while
    // priorities, tags and columns are switched one by one.
    EXPECT_TRUE(entry(menu, u"project-P-WORK"_s)->actionGroup()->isExclusive());
    EXPECT_TRUE(entry(menu, u"priority-today"_s)->isChecked());
    EXPECT_FALSE(entry(menu, u"priority-now"_s)->isChecked());
    EXPECT_TRUE(entry(menu, u"sortByPriority"_s)->isChecked());
    EXPECT_TRUE(entry(menu, u"tag-T-ODD"_s)->isChecked());
    EXPECT_FALSE(entry(menu, u"status-complete"_s)->isChecked());
    EXPECT_TRUE(entry(menu, u"status-waiting"_s)->isChecked());
    EXPECT_EQ(entry(menu, u"status-waiting"_s)->text(), u"Waiting on Others"_s);
    EXPECT_EQ(entry(menu, u"priority-this_week"_s)->property("symbol").toString(), u"calendar"_s);
    // Names are shown as they are: the ampersand is no shortcut mark, the markup no markup.
    EXPECT_EQ(entry(menu, u"tag-T-ODD"_s)->text(), u"<b>R&&D</b>"_s);
    EXPECT_TRUE(entry(menu, u"project-P-WORK"_s)->icon().isNull()) << "project entries show no colour";

    // Building again leaves no entry of the last time behind.
    const qsizetype count = menu.actions().size();
    bar.rebuildFilterMenu();
    EXPECT_EQ(menu.actions().size(), count);
    // Action groups are children of the menu and are not among its actions, so one left over from
    // an earlier build would escape the count above.
    EXPECT_EQ(menu.findChildren<QActionGroup*>().size(), 1);
    EXPECT_EQ(menu.actions().last()->text(), u"Manage Projects && Tags…"_s);
}

TEST_F(FilterBarTest, MenuEntriesEditTheBoard)
{
    FilterBar bar(*model);
    QMenu& menu = *bar.filterMenu();
    bar.rebuildFilterMenu();

    entry(menu, u"project-unassigned"_s)->trigger();
    EXPECT_EQ(model->filter().project, ProjectFilter::unassigned());
    // Choosing an entry again switches it off: Next goes on, Later goes on, Next goes off, and
    // Later alone is left.
    entry(menu, u"priority-next"_s)->trigger();
    entry(menu, u"priority-later"_s)->trigger();
    entry(menu, u"priority-next"_s)->trigger();
    EXPECT_EQ(model->filter().priorities, QSet<Priority> {Priority::later});
    entry(menu, u"tag-T-CLIENT"_s)->trigger();
    EXPECT_EQ(model->filter().tagIDs, QSet<QString> {client.id});
    entry(menu, u"sortByPriority"_s)->trigger();
    EXPECT_TRUE(model->sortByPriority());

    // Every column but the last can be hidden; unchecking the last leaves it checked and shown.
    for (CardStatus status : {CardStatus::notStarted, CardStatus::inProgress, CardStatus::complete})
        entry(menu, u"status-"_s + rawValue(status))->trigger();
    EXPECT_EQ(model->filter().visibleStatuses, QSet<CardStatus> {CardStatus::waiting});
    QAction* last = entry(menu, u"status-waiting"_s);
    // Triggering a checkable action flips its check mark before any handler runs. Refusing to hide
    // the last column therefore also means setting the mark again, not just leaving the filter
    // alone.
    last->trigger();
    EXPECT_TRUE(last->isChecked());
    EXPECT_EQ(model->filter().visibleStatuses, QSet<CardStatus> {CardStatus::waiting});
    // With one column visible, the others can still be brought back.
    entry(menu, u"status-complete"_s)->trigger();
    EXPECT_EQ(model->filter().visibleStatuses, (QSet<CardStatus> {CardStatus::waiting, CardStatus::complete}));

    // The choice stores the whole filter, which tells only of a change.
    QSignalSpy changes(model.get(), &BoardModel::filterChanged);
    entry(menu, u"project-unassigned"_s)->trigger();
    EXPECT_EQ(changes.count(), 0);

    // Only the model's flag is checked, since the entry's effect on the board is to switch that
    // on.
    entry(menu, u"manageTaxonomy"_s)->trigger();
    EXPECT_TRUE(model->isManagingTaxonomy());
}

TEST_F(FilterBarTest, TagSymbolsTakeTheTagColourOfTheAppearance)
{
    FilterBar bar(*model);
    QMenu& menu = *bar.filterMenu();
    // Draws the entry's icon at 16 by 16 and looks for a pixel close to the colour. It finds the
    // entry on each call and so sees the icon of the latest build.
    const auto symbolHas = [&](const QString& tagID, const QColor& colour) {
        return test::pixelsOf(entry(menu, u"tag-"_s + tagID)->icon().pixmap(16, 16).toImage(), colour, {}, 6) > 0;
    };
    bar.rebuildFilterMenu();
    EXPECT_TRUE(symbolHas(client.id, QColor(0x2A, 0x78, 0xD6)));
    test::setApplicationPalette(AppearanceSetting::darkPalette());
    // The symbols are compared after a new build, which is when they are made for the palette now
    // in force.
    bar.rebuildFilterMenu();
    EXPECT_TRUE(symbolHas(client.id, QColor(0x39, 0x87, 0xE5))) << "the dark partner";
    const QColor secondary = platformColor(PlatformColor::secondaryText, bar);
    const QImage invalid = entry(menu, u"tag-T-ODD"_s)->icon().pixmap(16, 16).toImage();
    // The pixel in the middle of the icon must match exactly, so the symbol has to cover its
    // centre.
    EXPECT_EQ(invalid.pixelColor(8, 8), secondary);

    model->setTags({});
    bar.rebuildFilterMenu();
    // Stands in for the missing tag entries. It can be neither chosen nor checked, so it cannot
    // alter the filter.
    QAction* none = entry(menu, u"noTags"_s);
    EXPECT_EQ(none->text(), u"No tags yet"_s);
    EXPECT_FALSE(none->isEnabled());
    EXPECT_FALSE(none->isCheckable());
}

TEST_F(FilterBarTest, ModeGroupingAndAddFolderDriveTheBoard)
{
    // Set before the bar exists, so the bar has to take its first state from the model and not
    // from a change signal.
    model->setMode(BoardMode::dueSoon);
    FilterBar bar(*model);
    bar.show();
    auto* boardMode = bar.findChild<QAbstractButton*>(u"modeBoard"_s);
    auto* dueSoonMode = bar.findChild<QAbstractButton*>(u"modeDueSoon"_s);
    auto* group = bar.findChild<QAbstractButton*>(u"groupByProject"_s);
    auto* addFolder = bar.findChild<QAbstractButton*>(u"addFolder"_s);
    ASSERT_TRUE(boardMode && dueSoonMode && group && addFolder);
    EXPECT_TRUE(dueSoonMode->isChecked());
    EXPECT_FALSE(boardMode->isChecked());

    QTest::mouseClick(boardMode, Qt::LeftButton);
    EXPECT_EQ(model->mode(), BoardMode::board);
    // A plain checkable button would switch itself off on this second click and leave neither mode
    // chosen.
    QTest::mouseClick(boardMode, Qt::LeftButton);
    EXPECT_TRUE(boardMode->isChecked()) << "the picker always has one mode on";
    model->setMode(BoardMode::dueSoon);
    EXPECT_TRUE(dueSoonMode->isChecked());

    EXPECT_EQ(group->toolTip(), u"Group the board into a row of columns per project"_s);
    QTest::mouseClick(group, Qt::LeftButton);
    EXPECT_TRUE(model->groupByProject());
    // Here the change comes from the model, and the button that the click had switched on has to
    // follow it back.
    model->setGroupByProject(false);
    EXPECT_FALSE(group->isChecked());

    EXPECT_EQ(addFolder->toolTip(), u"Add a folder to the board (Ctrl+O)"_s);
    QTest::mouseClick(addFolder, Qt::LeftButton);
    // Stops the test if nothing was requested, because first() must not be called on an empty
    // list.
    ASSERT_EQ(openPanel->requests.size(), 1);
    EXPECT_EQ(openPanel->requests.first().prompt, u"Add"_s);
}

} // namespace
} // namespace plenko
