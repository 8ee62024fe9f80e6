/*
 * Checks the state the board model holds and the signals it sends, apart from stored data: default
 * values, change notification, lookups, and the small value types around them. Most values are put
 * in through the setters and read back through the getters or lookups, without a load. The central
 * test runs a table with one row for each property and counts the signals after three assignments
 * in a fixed order. Tests that need a model in its initial state, or one that reads a changed
 * setting, build a new one with makeBoard() after preparing the data.
 */
#include "board/BoardModel.h"
#include "finder/FinderTagMirror.h"
#include "support/BoardFixture.h"
#include "support/NotificationLog.h"
#include "support/Printers.h"

#include <QCoreApplication>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace plenko;

namespace {

using Availability = CardResolution::Availability;

// Adds builders for values that are fully determined by their arguments, so two separate calls
// give equal values. The tests for unchanged assignments rely on that.
class BoardStateTest : public test::BoardFixture {
protected:
    // The identifier also serves as name and as last part of the path, which keeps cards with
    // different identifiers apart in a failure message. Nothing is stored in the database.
    static Card card(const QString& id, double sortOrder = 1)
    {
        Card made;
        made.id = id;
        made.bookmark = QByteArrayLiteral("bytes");
        made.displayPath = QStringLiteral("/work/") + id;
        made.displayName = id;
        made.sortOrder = sortOrder;
        return made;
    }
    // The location is filled in for any availability unless it is switched off, so a missing or
    // unreachable folder can carry one. The folder lookup test needs exactly that combination.
    static CardResolution resolved(const QString& id, Availability availability, bool withLocation = true)
    {
        CardResolution resolution;
        resolution.cardID = id;
        resolution.availability = availability;
        if (withLocation)
            resolution.locationURL = QUrl::fromLocalFile(QStringLiteral("/work/") + id);
        resolution.displayName = id;
        resolution.displayPath = QStringLiteral("/work/") + id;
        return resolution;
    }
};

TEST_F(BoardStateTest, AFreshBoardHoldsTheDefaultsAndStartsNothing)
{
    // A stored card gives the new board something it could load. An empty card list below then
    // shows that building the board reads nothing by itself, and not merely that the database was
    // empty.
    addCard(QStringLiteral("Stored"));
    clearPosts();
    makeBoard();
    // Gives work that was queued while the board was built a chance to run, so a delayed load
    // would show up in the checks.
    QCoreApplication::processEvents();

    EXPECT_TRUE(model->cards().isEmpty());
    EXPECT_TRUE(model->projects().isEmpty());
    EXPECT_TRUE(model->tags().isEmpty());
    EXPECT_TRUE(model->tagIDsByCard().isEmpty());
    EXPECT_TRUE(model->checklistProgress().isEmpty());
    EXPECT_TRUE(model->resolutions().isEmpty());
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_TRUE(model->filter() == BoardFilter());
    // By default the set of visible statuses is filled, with four entries; it does not start
    // empty.
    EXPECT_EQ(model->filter().visibleStatuses.size(), 4);
    EXPECT_FALSE(model->groupByProject());
    EXPECT_FALSE(model->sortByPriority());
    EXPECT_EQ(model->selectedCardID(), std::nullopt);
    EXPECT_TRUE(model->pendingFileDrops().isEmpty());
    EXPECT_EQ(model->mode(), BoardMode::board);
    EXPECT_FALSE(model->isManagingTaxonomy());
    EXPECT_EQ(model->briefingCopiedAt(), std::nullopt);
    // Compares addresses: the model must hand out the fixture's own timer and not a copy or a
    // second one.
    EXPECT_EQ(&model->timer(), timer.get());
    EXPECT_EQ(postCount(), 0);
}

TEST_F(BoardStateTest, TheTagMirrorReadsItsSwitchFromTheAppGroupSuite)
{
    EXPECT_FALSE(model->tagMirror().isEnabled());
    // The setting is written before the board is built again, so the new mirror finds it when it
    // starts. The check above shows that it is off when nothing is written.
    groupSuite->setValue(FinderTagMirror::mirrorStatusToFinderTagsKey(), true);
    makeBoard();
    EXPECT_TRUE(model->tagMirror().isEnabled());
    // The mirror must work with the same container as the rest of the fixture, or it would look
    // for its settings and data elsewhere.
    EXPECT_EQ(model->tagMirror().services().container.identifier, services().container.identifier);
}

// Each field notifies when a different value is assigned, and not when an equal one (built afresh) is.
TEST_F(BoardStateTest, AWholeFieldNotifiesOnlyWhenItsValueChanges)
{
    // These values are declared ahead of the table because its functions capture them by reference
    // and run later, in the loop; they must live at least as long as the table. This card differs
    // from the one built by card("A") only in its sort order, 2 instead of 1.
    Card moved = card(QStringLiteral("A"));
    moved.sortOrder = 2;
    Project recoloured {QStringLiteral("P"), QStringLiteral("Work"), QStringLiteral("#000000")};
    Project project {QStringLiteral("P"), QStringLiteral("Work"), QStringLiteral("#FFFFFF")};
    BoardFilter searching;
    searching.searchText = QStringLiteral("x");
    BoardFilter tagged;
    tagged.tagIDs = {QStringLiteral("a"), QStringLiteral("b")};
    BoardFilter taggedAgain;
    // The same two tags named in the other order. The filter keeps them as a set, so it equals the
    // one above and assigning it must not notify.
    taggedAgain.tagIDs = {QStringLiteral("b"), QStringLiteral("a")};
    // Equal to the plain resolution except for the failure text, so a comparison of availability
    // and location alone would miss the difference.
    CardResolution failing = resolved(QStringLiteral("A"), Availability::available);
    failing.failure = QStringLiteral("gone");
    const QDateTime instant = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    const PendingFileDrop drop {QUrl::fromLocalFile(QStringLiteral("/in")), {QStringLiteral("a.txt")}};

    // One row for each property. The three assignments build on each other and must run in this
    // order: the second is equal only to what the first left behind, and the third is a change
    // only against that same value.
    struct FieldCase {
        const char* field;
        void (BoardModel::*changed)();
        std::function<void(BoardModel&)> assign; // differs from the default
        std::function<void(BoardModel&)> assignEqual; // built apart, equal to it
        std::function<void(BoardModel&)> assignOther; // differs in one part
    };
    // The third assignment usually changes a single part and keeps the identifier, so a setter
    // that compared identifiers alone would fail here.
    const QList<FieldCase> cases {
        {"cards", &BoardModel::cardsChanged, [&](BoardModel& m) { m.setCards({card(QStringLiteral("A"))}); },
            [&](BoardModel& m) { m.setCards({card(QStringLiteral("A"))}); },
            [&](BoardModel& m) { m.setCards({moved}); }},
        {"projects", &BoardModel::projectsChanged, [&](BoardModel& m) { m.setProjects({project}); },
            [&](BoardModel& m) { m.setProjects({Project(project)}); },
            [&](BoardModel& m) { m.setProjects({recoloured}); }},
        {"tags", &BoardModel::tagsChanged,
            [&](BoardModel& m) {
                m.setTags({Tag {QStringLiteral("T"), QStringLiteral("x"), QStringLiteral("#111111")}});
            },
            [&](BoardModel& m) {
                m.setTags({Tag {QStringLiteral("T"), QStringLiteral("x"), QStringLiteral("#111111")}});
            },
            [&](BoardModel& m) {
                // Identifier and colour stay the same and the name alone goes from x to y.
                m.setTags({Tag {QStringLiteral("T"), QStringLiteral("y"), QStringLiteral("#111111")}});
            }},
        {"tagIDsByCard", &BoardModel::tagIDsByCardChanged,
            [&](BoardModel& m) {
                m.setTagIDsByCard({{QStringLiteral("A"), {QStringLiteral("1"), QStringLiteral("2")}}});
            },
            [&](BoardModel& m) {
                // The identifiers of a card's tags form a set, so 2, 1 equals 1, 2 and nothing is
                // sent.
                m.setTagIDsByCard({{QStringLiteral("A"), {QStringLiteral("2"), QStringLiteral("1")}}});
            },
            [&](BoardModel& m) {
                m.setTagIDsByCard({{QStringLiteral("A"), {QStringLiteral("1")}}});
            }},
        {"checklistProgress", &BoardModel::checklistProgressChanged,
            [&](BoardModel& m) {
                m.setChecklistProgress({{QStringLiteral("A"), ChecklistProgress {1, 2}}});
            },
            [&](BoardModel& m) {
                m.setChecklistProgress({{QStringLiteral("A"), ChecklistProgress {1, 2}}});
            },
            [&](BoardModel& m) {
                // One number differs, from 1, 2 to 2, 2, under the same card.
                m.setChecklistProgress({{QStringLiteral("A"), ChecklistProgress {2, 2}}});
            }},
        {"resolutions", &BoardModel::resolutionsChanged,
            [&](BoardModel& m) {
                m.setResolutions({{QStringLiteral("A"), resolved(QStringLiteral("A"), Availability::available)}});
            },
            [&](BoardModel& m) {
                m.setResolutions({{QStringLiteral("A"), resolved(QStringLiteral("A"), Availability::available)}});
            },
            [&](BoardModel& m) {
                // The map has the same single key as before, so the values must be compared as
                // well as the keys.
                m.setResolutions({{QStringLiteral("A"), failing}});
            }},
        {"isLoading", &BoardModel::isLoadingChanged, [](BoardModel& m) { m.setLoading(true); },
            [](BoardModel& m) { m.setLoading(true); }, [](BoardModel& m) { m.setLoading(false); }},
        {"errorMessage", &BoardModel::errorMessageChanged,
            [](BoardModel& m) { m.setErrorMessage(QStringLiteral("Broken")); },
            [](BoardModel& m) { m.setErrorMessage(QStringLiteral("Broken")); },
            [](BoardModel& m) { m.setErrorMessage(std::nullopt); }},
        {"filter", &BoardModel::filterChanged, [&](BoardModel& m) { m.setFilter(tagged); },
            [&](BoardModel& m) { m.setFilter(taggedAgain); }, [&](BoardModel& m) { m.setFilter(searching); }},
        {"groupByProject", &BoardModel::groupByProjectChanged, [](BoardModel& m) { m.setGroupByProject(true); },
            [](BoardModel& m) { m.setGroupByProject(true); }, [](BoardModel& m) { m.setGroupByProject(false); }},
        {"sortByPriority", &BoardModel::sortByPriorityChanged, [](BoardModel& m) { m.setSortByPriority(true); },
            [](BoardModel& m) { m.setSortByPriority(true); }, [](BoardModel& m) { m.setSortByPriority(false); }},
        {"selectedCardID", &BoardModel::selectedCardIDChanged,
            [](BoardModel& m) { m.setSelectedCardID(QStringLiteral("A")); },
            [](BoardModel& m) { m.setSelectedCardID(QStringLiteral("A")); },
            [](BoardModel& m) { m.setSelectedCardID(QStringLiteral("B")); }},
        {"pendingFileDrops", &BoardModel::pendingFileDropsChanged,
            [&](BoardModel& m) { m.setPendingFileDrops({drop}); },
            [&](BoardModel& m) {
                // Built again from its texts and not copied from the shared value, so equality has
                // to come from the contents.
                m.setPendingFileDrops(
                    {PendingFileDrop {QUrl::fromLocalFile(QStringLiteral("/in")), {QStringLiteral("a.txt")}}});
            },
            [&](BoardModel& m) {
                // The folder is the same and a second file name is added. As a pending drop is
                // identified by its folder, comparing identifiers would not notice this.
                m.setPendingFileDrops(
                    {PendingFileDrop {drop.folder, {QStringLiteral("a.txt"), QStringLiteral("b.txt")}}});
            }},
        {"mode", &BoardModel::modeChanged, [](BoardModel& m) { m.setMode(BoardMode::dueSoon); },
            [](BoardModel& m) { m.setMode(BoardMode::dueSoon); }, [](BoardModel& m) { m.setMode(BoardMode::board); }},
        {"isManagingTaxonomy", &BoardModel::isManagingTaxonomyChanged,
            [](BoardModel& m) { m.setManagingTaxonomy(true); }, [](BoardModel& m) { m.setManagingTaxonomy(true); },
            [](BoardModel& m) { m.setManagingTaxonomy(false); }},
        {"briefingCopiedAt", &BoardModel::briefingCopiedAtChanged,
            [&](BoardModel& m) { m.setBriefingCopiedAt(instant); },
            // The same instant, told in another zone.
            [&](BoardModel& m) { m.setBriefingCopiedAt(instant.toOffsetFromUtc(3600)); },
            [&](BoardModel& m) { m.setBriefingCopiedAt(instant.addMSecs(1)); }},
    };

    // Keeps the table complete: propertyCount() includes inherited properties, so QObject's own
    // are subtracted, and the rest must match the 16 rows. A new property without a row stops the
    // test here.
    ASSERT_EQ(cases.size(), BoardModel::staticMetaObject.propertyCount() - QObject::staticMetaObject.propertyCount());
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.field);
        // The log and the spy are new for each row, but the model is the same throughout and keeps
        // the values of earlier rows. They are set up before the first assignment, so it is
        // counted.
        test::NotificationLog log(model.get());
        QSignalSpy spy(model.get(), c.changed);
        c.assign(*model);
        EXPECT_EQ(spy.count(), 1);
        c.assignEqual(*model);
        EXPECT_EQ(spy.count(), 1);
        c.assignOther(*model);
        EXPECT_EQ(spy.count(), 2);
        // The spy sees one signal only; the log is compared as a whole. It must hold this field's
        // name twice and nothing else, so a setter that also notified another property would fail.
        EXPECT_EQ(log.names(), QStringList(2, QString::fromLatin1(c.field)));
    }
}

TEST_F(BoardStateTest, InPlaceChangesNotifyWithoutComparing)
{
    const CardResolution resolution = resolved(QStringLiteral("A"), Availability::available);
    // Both starting values are assigned before the spies exist, so their notifications are not
    // counted below.
    model->setResolutions({{QStringLiteral("A"), resolution}});
    BoardFilter filter;
    filter.project = ProjectFilter::project(QStringLiteral("P"));
    filter.tagIDs = {QStringLiteral("kept")};
    model->setFilter(filter);

    QSignalSpy resolutions(model.get(), &BoardModel::resolutionsChanged);
    QSignalSpy filters(model.get(), &BoardModel::filterChanged);
    // The very value already stored. The setter for the whole map would stay silent here, but
    // replacing a single entry notifies regardless.
    model->replaceResolution(QStringLiteral("A"), resolution);
    EXPECT_EQ(resolutions.count(), 1);
    const CardResolution other = resolved(QStringLiteral("B"), Availability::missing, false);
    // An identifier without an entry is added and not ignored, so the map grows to two.
    model->replaceResolution(QStringLiteral("B"), other);
    EXPECT_EQ(resolutions.count(), 2);
    EXPECT_EQ(model->resolutions().value(QStringLiteral("B")), other);
    EXPECT_EQ(model->resolutions().size(), 2);

    // Removing a tag the filter does not hold still notifies.
    model->editFilter([](BoardFilter& f) { f.tagIDs.remove(QStringLiteral("absent")); });
    EXPECT_EQ(filters.count(), 1);
    // The edit works on the current filter in place: clearing the project must leave the tag set
    // earlier untouched, as the last check shows.
    model->editFilter([](BoardFilter& f) { f.project = ProjectFilter::any(); });
    EXPECT_EQ(filters.count(), 2);
    EXPECT_TRUE(model->filter().project == ProjectFilter::any());
    EXPECT_EQ(model->filter().tagIDs, QSet<QString> {QStringLiteral("kept")});
}

TEST_F(BoardStateTest, TheSelectedCardIsTheLoadedCardWithTheSelectedID)
{
    // The selection holds just an identifier, and the card is looked up among the loaded cards.
    // With cards loaded but nothing selected, the result is empty.
    model->setCards({card(QStringLiteral("A")), card(QStringLiteral("B"))});
    EXPECT_EQ(model->selectedCard(), std::nullopt);
    model->setSelectedCardID(QStringLiteral("B"));
    EXPECT_EQ(model->selectedCard(), card(QStringLiteral("B")));
    // A card that the last load no longer returned.
    model->setSelectedCardID(QStringLiteral("C"));
    EXPECT_EQ(model->selectedCard(), std::nullopt);
    // Identifiers are compared exactly, so a lower-case b does not find card B.
    model->setSelectedCardID(QStringLiteral("b"));
    EXPECT_EQ(model->selectedCard(), std::nullopt);
}

TEST_F(BoardStateTest, TheFolderLookupAnswersOnlyForAnAvailableResolution)
{
    // The three resolutions differ in availability and each has a location, so an empty answer for
    // two of them can only come from the availability check. A card without any resolution gets an
    // empty answer too.
    model->setResolutions({
        {QStringLiteral("available"), resolved(QStringLiteral("available"), Availability::available)},
        {QStringLiteral("missing"), resolved(QStringLiteral("missing"), Availability::missing)},
        {QStringLiteral("unreachable"), resolved(QStringLiteral("unreachable"), Availability::unreachable)},
    });
    EXPECT_EQ(
        model->resolution(card(QStringLiteral("available"))), QUrl::fromLocalFile(QStringLiteral("/work/available")));
    // Both of these carry a location, which is not given out.
    EXPECT_EQ(model->resolution(card(QStringLiteral("missing"))), std::nullopt);
    EXPECT_EQ(model->resolution(card(QStringLiteral("unreachable"))), std::nullopt);
    EXPECT_EQ(model->resolution(card(QStringLiteral("unknown"))), std::nullopt);
}

TEST_F(BoardStateTest, ProjectAndTagLookupsFollowTheLoadedLists)
{
    const Project work {QStringLiteral("P1"), QStringLiteral("Work"), QStringLiteral("#FF0000")};
    model->setProjects({work});
    const Tag alpha {QStringLiteral("T2"), QStringLiteral("alpha"), QStringLiteral("#000001")};
    const Tag beta {QStringLiteral("T1"), QStringLiteral("beta"), QStringLiteral("#000002")};
    const Tag gamma {QStringLiteral("T3"), QStringLiteral("gamma"), QStringLiteral("#000003")};
    model->setTags({alpha, beta, gamma});
    // T9 belongs to none of the tags set above and must be dropped from the result. T3 and T2 are
    // attached, and the answer lists T2 first because alpha comes before gamma in the tag list.
    model->setTagIDsByCard({{QStringLiteral("A"), {QStringLiteral("T3"), QStringLiteral("T2"), QStringLiteral("T9")}}});

    Card inProject = card(QStringLiteral("A"));
    inProject.projectID = QStringLiteral("P1");
    Card inDeletedProject = card(QStringLiteral("B"));
    // A card can still name a project that is not in the loaded list. The lookup then answers as
    // for a card without a project, and the card itself is not changed.
    inDeletedProject.projectID = QStringLiteral("P-gone");
    EXPECT_EQ(model->project(inProject), work);
    EXPECT_EQ(model->project(inDeletedProject), std::nullopt);
    EXPECT_EQ(model->project(card(QStringLiteral("C"))), std::nullopt);

    // In the order of tags, whatever order they were attached in; unknown identifiers are left out.
    EXPECT_EQ(model->tagsForCard(inProject), (QList<Tag> {alpha, gamma}));
    // This card has no entry in the tag map, which counts as having no tags.
    EXPECT_TRUE(model->tagsForCard(inDeletedProject).isEmpty());
}

TEST_F(BoardStateTest, APanelRequestChoosesOneFolderAndOpensWhereAsked)
{
    // The request is built by a static function and compared as a plain value, so no model is
    // involved. Without a start folder the directory stays unset, not an empty URL.
    const OpenPanel::Request plain = BoardModel::makeOpenPanel(QStringLiteral("Add"), QStringLiteral("Choose."));
    EXPECT_EQ(plain.prompt, QStringLiteral("Add"));
    EXPECT_EQ(plain.message, QStringLiteral("Choose."));
    EXPECT_EQ(plain.directoryURL, std::nullopt);
    EXPECT_FALSE(plain.allowsMultipleSelection);

    const QUrl start = QUrl::fromLocalFile(dir.path());
    EXPECT_EQ(BoardModel::makeOpenPanel(QStringLiteral("Locate"), QString(), start).directoryURL, start);
}

TEST_F(BoardStateTest, ABoardModeIsBuiltOnlyFromItsExactRawText)
{
    EXPECT_EQ(fromRawValue<BoardMode>(QStringLiteral("dueSoon")), BoardMode::dueSoon);
    EXPECT_EQ(fromRawValue<BoardMode>(QStringLiteral("board")), BoardMode::board);
    // Other capitals, the empty text and a spelling with an underscore are refused instead of
    // falling back to a default mode. The text is added to the message, as the loop has no trace
    // of its own.
    for (const char* text : {"DueSoon", "duesoon", "Board", "BOARD", "", "due_soon"})
        EXPECT_EQ(fromRawValue<BoardMode>(QString::fromLatin1(text)), std::nullopt) << text;
    EXPECT_EQ(rawValue(BoardMode::dueSoon), QStringLiteral("dueSoon"));
    // The board mode must stay first in the list of cases, so the order of the enumeration matters
    // to its users.
    EXPECT_EQ(allCases<BoardMode>()[0], BoardMode::board);
}

TEST_F(BoardStateTest, PendingDropsAndLanesAreIdentifiedByPlainTexts)
{
    const PendingFileDrop drop {QUrl::fromLocalFile(QStringLiteral("/Work/Q1 Reports")), {QStringLiteral("a")}};
    // The identifier is the local path as plain text, with the space kept: neither a file scheme
    // nor percent encoding appears in it. Two drops into one folder therefore share an identifier
    // and yet are unequal when their file names differ.
    EXPECT_EQ(drop.id(), QStringLiteral("/Work/Q1 Reports"));
    EXPECT_FALSE(drop == (PendingFileDrop {drop.folder, {QStringLiteral("a"), QStringLiteral("b")}}));

    const Project work {QStringLiteral("P1"), QStringLiteral("Work"), QStringLiteral("#FF0000")};
    EXPECT_EQ(Swimlane {work}.id(), QStringLiteral("P1"));
    // The lane without a project has a fixed text as its identifier, so it can be told apart from
    // a lane named after a project's identifier.
    EXPECT_EQ(Swimlane {}.id(), QStringLiteral("__unassigned__"));
    EXPECT_TRUE(Swimlane {} == Swimlane {});
    // Same identifier, other name: lanes compare the whole project, so a renamed project makes a
    // different lane value although id() still gives P1.
    Project renamed = work;
    renamed.name = QStringLiteral("Play");
    EXPECT_FALSE(Swimlane {work} == Swimlane {renamed});
}

} // namespace
