/*
 * Checks how a card's status is mirrored as a tag on its folder, in Finder's attribute and in
 * user.xdg.tags. The first group calls the tag operations on single folders with faked attributes:
 * read both, merge, write what differs. The second runs a mirror over a database, where a pass
 * compares each card's stored record with its status, tags the folder and then writes the record.
 * Staging comes before makeMirror(), which reads the switches. Two tests stop a pass between those
 * two writes by blocking the database executor, and the last uses real attributes on disk.
 */
#include "finder/FinderTagMirror.h"
#include "finder/FinderTagError.h"
#include "platform/ExtendedAttributes.h"
#include "platform/FinderTagList.h"
#include "platform/XdgTagList.h"
#include "support/MirrorFixture.h"
#include "support/Printers.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace plenko;
using Kind = FinderTagError::Kind;
using test::await;

namespace {

const QByteArray tagAttribute = finderTagAttributeName;
const QByteArray xdgAttribute = xdgTagAttributeName;
// Spelled out rather than taken from statusTag(), so that a changed title fails the comparison
// further down instead of changing both sides.
const QString notStarted = QStringLiteral("Plenko: Not Started");
const QString inProgress = QStringLiteral("Plenko: In Progress");
const QString waiting = QStringLiteral("Plenko: Waiting");
const QString complete = QStringLiteral("Plenko: Complete");

// The user.xdg.tags value that holds the names of these Finder entries, as a file manager that keeps both would.
QByteArray xdgValueOf(const QStringList& entries)
{
    // finderTagName() drops the colour after the last line feed: Red with colour 6 gives Red, and
    // that entry followed by the Waiting tag gives "Red,Plenko: Waiting".
    QStringList names;
    for (const QString& entry : entries)
        names.append(finderTagName(entry));
    return names.join(QLatin1Char(',')).toUtf8();
}

std::optional<FinderTagError> errorOf(const std::function<void()>& call)
{
    // Errors of another type are not caught here, so they fail the running test instead of passing
    // for no error.
    try {
        call();
    } catch (const FinderTagError& error) {
        return error;
    }
    return std::nullopt;
}

// Counts a signal's emissions.
struct Emissions {
    template <typename Signal>
    Emissions(FinderTagMirror* mirror, Signal signal)
    {
        // The connection captures this object's address, so the counter has to stay where it is
        // for as long as the mirror can emit.
        QObject::connect(mirror, signal, [this] { ++count; });
    }
    int count = 0;
};

// Holds the database executor on a job until opened, so that a pass can be caught half-way.
class ExecutorGate {
public:
    explicit ExecutorGate(Database& database)
    {
        // The job holds its own share of the semaphore, so that it stays valid for the executor
        // however the gate goes. While the job waits, later database work queues behind it; the
        // calling thread goes on.
        auto job = [gate = semaphore](SQLiteConnection&) { gate->acquire(); };
        task.emplace(database.run(std::move(job)));
    }
    // Opening here too means that a test which leaves early at an ASSERT does not leave the
    // executor blocked.
    ~ExecutorGate() { open(); }
    void open()
    {
        // A second call does nothing, as when the destructor follows an explicit open(); the task
        // is moved from and can be awaited once only.
        if (std::exchange(opened, true))
            return;
        // Released before the wait: the job ends only after it has acquired, so the other order
        // would wait for ever.
        semaphore->release();
        await(std::move(*task));
    }

private:
    // Starts with no permits, so the job's acquire() blocks until open().
    std::shared_ptr<QSemaphore> semaphore = std::make_shared<QSemaphore>();
    std::optional<QCoro::Task<>> task;
    bool opened = false;
};

} // namespace

// The tag operations on one folder, without a database.

TEST(FinderTagMirrorApplyTag, ReplacesOnlyItsOwnTagAndWritesOnlyWhenTheNamesChange)
{
    struct Case {
        const char* what;
        std::optional<QStringList> before; // absent: the folder has no attribute
        std::optional<QString> tag;
        std::optional<QString> replacing;
        std::optional<QStringList> after; // absent: nothing is written
    };
    const QString red = QStringLiteral("Red\n6");
    // The decision to write rests on the set of names, not on the entries. Two Waiting entries,
    // one coloured, less the first leave the name Waiting, as before, so nothing is written. After
    // a change each remaining name takes back its old entry: of Red 6, Red, Waiting, Red 2 the
    // three Reds keep 6, none and 2 in that order, and the new tag goes to the end.
    const std::vector<Case> cases = {
        {"a user entry survives with its colour, the status tag is replaced by a bare name",
            QStringList {red, notStarted}, inProgress, notStarted, QStringList {red, inProgress}},
        {"no attribute yet", std::nullopt, notStarted, std::nullopt, QStringList {notStarted}},
        {"an empty attribute is no tags", QStringList {}, waiting, std::nullopt, QStringList {waiting}},
        {"removing the last tag leaves an empty array", QStringList {complete}, std::nullopt, complete, QStringList {}},
        {"the wanted tag is already there, with a colour the user gave it",
            QStringList {red, complete + QStringLiteral("\n4")}, complete, std::nullopt, std::nullopt},
        {"the tag to replace is gone, the new one is added at the end", QStringList {red}, waiting, notStarted,
            QStringList {red, waiting}},
        {"only the first of two equal names goes, and the set of names stays the same",
            QStringList {waiting + QStringLiteral("\n1"), waiting}, std::nullopt, waiting, std::nullopt},
        {"names compare case-sensitively", QStringList {QStringLiteral("plenko: waiting")}, std::nullopt, waiting,
            std::nullopt},
        {"each occurrence of a name takes back its own entry, in order",
            QStringList {red, QStringLiteral("Red"), waiting, QStringLiteral("Red\n2")}, complete, waiting,
            QStringList {red, QStringLiteral("Red"), QStringLiteral("Red\n2"), complete}},
        {"a name holding a line feed of its own keeps its text before the last one",
            QStringList {QStringLiteral("two\nlines\n3")}, notStarted, std::nullopt,
            QStringList {QStringLiteral("two\nlines\n3"), notStarted}},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.makeFolder(QString::fromUtf8(c.what).left(40));
        test::FakeExtendedAttributes attributes;
        // user.xdg.tags holds the same names, and follows by the same rules.
        if (c.before) {
            // An empty list is stored as an attribute without tags, which is a different start
            // from having no attribute.
            attributes.setValue(folder, tagAttribute, encodeFinderTagList(*c.before));
            attributes.setValue(folder, xdgAttribute, xdgValueOf(*c.before));
        }
        const auto stored = attributes.value(folder, tagAttribute);
        const auto storedXdg = attributes.value(folder, xdgAttribute);

        const bool wrote = FinderTagMirror::applyTag(attributes, c.tag, c.replacing, QUrl::fromLocalFile(folder));

        EXPECT_EQ(wrote, c.after.has_value());
        // One write for each attribute, or none at all.
        EXPECT_EQ(attributes.writeCount(), c.after ? 2 : 0);
        if (c.after) {
            const QByteArray written = attributes.value(folder, tagAttribute).value_or(QByteArray());
            // The binary property list format opens with these bytes.
            EXPECT_TRUE(written.startsWith("bplist00"));
            EXPECT_EQ(decodeFinderTagList(written), *c.after);
            EXPECT_EQ(attributes.value(folder, xdgAttribute), xdgValueOf(*c.after));
        } else {
            EXPECT_EQ(attributes.value(folder, tagAttribute), stored);
            EXPECT_EQ(attributes.value(folder, xdgAttribute), storedXdg);
        }
    }
}

TEST(FinderTagMirrorApplyTag, KeepsTheStatusTagInUserXdgTagsBesideTheUsersOwn)
{
    struct Case {
        const char* what;
        std::optional<QByteArray> before; // absent: the folder has no user.xdg.tags
        std::optional<QString> tag;
        std::optional<QString> replacing;
        std::optional<QByteArray> after; // absent: it is not written
    };
    // A replaced tag is taken out and the new one appended: Not Started, Work, Home becomes Work,
    // Home, In Progress. A blank before a part does not keep it from matching, and empty parts
    // drop out when the value is rewritten: ",Work,," becomes "Work,Plenko: Not Started".
    const std::vector<Case> cases = {
        {"no attribute yet", std::nullopt, waiting, std::nullopt, QByteArray("Plenko: Waiting")},
        {"the status tag is replaced, the user's tags keep their order", QByteArray("Plenko: Not Started,Work,Home"),
            inProgress, notStarted, QByteArray("Work,Home,Plenko: In Progress")},
        {"blanks after the commas, as older writers put them, stay as they were", QByteArray("Work, Plenko: Waiting"),
            complete, waiting, QByteArray("Work,Plenko: Complete")},
        {"empty parts are no tags", QByteArray(",Work,,"), notStarted, std::nullopt,
            QByteArray("Work,Plenko: Not Started")},
        {"removing the last tag leaves an empty value", QByteArray("Plenko: Complete"), std::nullopt, complete,
            QByteArray()},
        {"the wanted tag is already there", QByteArray("Plenko: Waiting,Work"), waiting, std::nullopt, std::nullopt},
        {"nothing of ours to take off", QByteArray("Work"), std::nullopt, waiting, std::nullopt},
        {"names that are not ASCII", QByteArray("Rot,Wartend \xe2\x8f\xb3"), complete, std::nullopt,
            QByteArray("Rot,Wartend \xe2\x8f\xb3,Plenko: Complete")},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.makeFolder(QString::fromUtf8(c.what).left(40));
        test::FakeExtendedAttributes attributes;
        // Finder's attribute already agrees, so that only user.xdg.tags can need a write.
        attributes.setValue(
            folder, tagAttribute, encodeFinderTagList(FinderTagMirror::mergedTags({}, std::nullopt, c.tag)));
        if (c.before)
            attributes.setValue(folder, xdgAttribute, *c.before);

        const bool wrote = FinderTagMirror::applyTag(attributes, c.tag, c.replacing, QUrl::fromLocalFile(folder));

        EXPECT_EQ(wrote, c.after.has_value());
        // At most one write, because Finder's side was staged with the merge of the wanted tag
        // into no tags, which is that tag alone or an empty list.
        EXPECT_EQ(attributes.writeCount(), c.after ? 1 : 0);
        // Where no write is expected the comparison is with the old value, or with its absence.
        EXPECT_EQ(attributes.value(folder, xdgAttribute), c.after ? c.after : c.before);
    }
}

TEST(FinderTagMirrorApplyTag, AnAttributeItCannotReadLeavesBothAsTheyWere)
{
    struct Case {
        const char* what;
        QByteArray finder;
        QByteArray xdg;
    };
    // The length 9 is given because a literal converted by itself would end at the NUL after Work.
    const std::vector<Case> cases = {
        {"user.xdg.tags that is not UTF-8", encodeFinderTagList({QStringLiteral("Red\n6")}),
            QByteArray("Work,\xff\xfe")},
        {"user.xdg.tags holding a NUL", encodeFinderTagList({}), QByteArray("Work\0Home", 9)},
        {"Finder's tags that are no property list", QByteArray("Red, Green"), QByteArray("Work")},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.makeFolder(QString::fromUtf8(c.what).left(40));
        test::FakeExtendedAttributes attributes;
        attributes.setValue(folder, tagAttribute, c.finder);
        attributes.setValue(folder, xdgAttribute, c.xdg);

        const auto error = errorOf(
            [&] { FinderTagMirror::applyTag(attributes, complete, std::nullopt, QUrl::fromLocalFile(folder)); });

        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, Kind::tagsUnreadable);
        // In the first two cases Finder's attribute is readable and lacks the tag, so it would be
        // written if the other were not read first. Both have to be read before either write.
        EXPECT_EQ(attributes.writeCount(), 0);
        EXPECT_EQ(attributes.value(folder, tagAttribute), c.finder);
        EXPECT_EQ(attributes.value(folder, xdgAttribute), c.xdg);
    }
}

TEST(FinderTagMirrorApplyTag, ReadsAnXmlPropertyListAndWritesItBackAsBinary)
{
    test::TempDir dir;
    const QString folder = dir.makeFolder(QStringLiteral("Folder"));
    test::FakeExtendedAttributes attributes;
    attributes.setValue(folder, tagAttribute,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><array><string>Work\n6</string><string>Plenko: Waiting</string></array></plist>\n");

    // The tags are replaced by name whatever the stored format; the coloured Work entry has to
    // survive the change from XML to binary.
    EXPECT_TRUE(FinderTagMirror::applyTag(attributes, complete, waiting, QUrl::fromLocalFile(folder)));
    const QByteArray written = attributes.value(folder, tagAttribute).value_or(QByteArray());
    EXPECT_TRUE(written.startsWith("bplist00"));
    EXPECT_EQ(decodeFinderTagList(written), (QStringList {QStringLiteral("Work\n6"), complete}));
}

TEST(FinderTagMirrorApplyTag, FailsWithoutTouchingTheFolder)
{
    using AttributeKind = ExtendedAttributeError::Kind;
    struct Case {
        const char* what;
        std::function<void(test::FakeExtendedAttributes&, const QString& folder)> stage;
        std::optional<QString> tag;
        QUrl url; // empty: the folder's own
        Kind kind;
        // Stays 0 where the failure carries no errno.
        int errorNumber = 0;
        // One is the usual count: Finder's attribute is read first, and its failure ends the call
        // before user.xdg.tags is read.
        int reads = 1;
    };
    // This helper and the next return a closure that copies its argument, since it runs later, in
    // the loop, when the argument itself is gone.
    const auto storing = [](QByteArray bytes) {
        return [bytes](test::FakeExtendedAttributes& attributes, const QString& folder) {
            attributes.setValue(folder, tagAttribute, bytes);
        };
    };
    const auto failingReads = [](AttributeKind kind) {
        return [kind](test::FakeExtendedAttributes& attributes, const QString& folder) {
            attributes.failReads(folder, kind);
        };
    };
    // Tag and path are checked before the first read, hence 0 reads. A path with a NUL must be
    // refused because the system calls take C strings and would act on /tmp/a instead. The refused
    // write comes after both attributes were read, hence 2.
    const std::vector<Case> cases = {
        {"a tag with a line break is refused before anything is read", storing(encodeFinderTagList({})),
            QStringLiteral("Plenko: Done\nred"), {}, Kind::tagContainsNewline, 0, 0},
        {"a URL that is no file-system path", storing(encodeFinderTagList({})), complete,
            QUrl(QStringLiteral("https://example.com/Folder")), Kind::pathUnrepresentable, 0, 0},
        {"a path holding a NUL", storing(encodeFinderTagList({})), complete,
            QUrl::fromLocalFile(QStringLiteral("/tmp/a") + QChar(u'\0') + QStringLiteral("b")),
            Kind::pathUnrepresentable, 0, 0},
        {"bytes that are no property list", storing("Red, Green"), complete, {}, Kind::tagsUnreadable},
        {"a property list that is not an array", storing("<plist><string>Red</string></plist>"), complete, {},
            Kind::tagsUnreadable},
        {"an array that holds more than strings",
            storing("<plist><array><string>Red</string><integer>6</integer></array></plist>"), complete, {},
            Kind::tagsUnreadable},
        {"a value that kept changing while it was read", failingReads(AttributeKind::keptChanging), complete, {},
            Kind::tagsUnreadable},
        {"a file system without user attributes", failingReads(AttributeKind::notSupported), complete, {},
            Kind::readFailed, ENOTSUP},
        {"a read refused", failingReads(AttributeKind::permissionDenied), complete, {}, Kind::readFailed, EACCES},
        {"a write refused",
            [](test::FakeExtendedAttributes& attributes, const QString& folder) {
                attributes.failWrites(folder, AttributeKind::other, EIO);
            },
            complete, {}, Kind::writeFailed, EIO, 2},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir.makeFolder(QString::fromUtf8(c.what).left(40));
        test::FakeExtendedAttributes attributes;
        c.stage(attributes, folder);
        const auto stored = attributes.value(folder, tagAttribute);
        const QUrl url = c.url.isEmpty() ? QUrl::fromLocalFile(folder) : c.url;

        const auto error = errorOf([&] { FinderTagMirror::applyTag(attributes, c.tag, notStarted, url); });

        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, c.kind);
        EXPECT_EQ(error->errorNumber, c.errorNumber);
        // Shows how far the call got before it failed.
        EXPECT_EQ(attributes.readCount(), c.reads);
        EXPECT_EQ(attributes.value(folder, tagAttribute), stored);
    }
}

TEST(FinderTagMirrorApplyTag, AValueThatKeepsChangingSizeIsUnreadableAfterThreeAttempts)
{
    // The real attribute calls, with a value that grows between each size query and its read.
    const QByteArray settled = encodeFinderTagList({QStringLiteral("Red\n6")});
    // With 2 changes the first two queries answer 1, both reads fail, and the third round
    // succeeds. With 3 changes all three rounds fail and no fourth follows. Either way three size
    // queries are made: min(3, 3) and min(4, 3).
    for (const int changes : {2, 3}) {
        SCOPED_TRACE(changes);
        int sizeQueries = 0;
        LinuxExtendedAttributes::SystemCalls calls;
        calls.get = [&](const char*, const char*, void* value, size_t size) -> ssize_t {
            // A null buffer asks for the size alone, as with getxattr.
            if (!value) {
                ++sizeQueries;
                return sizeQueries <= changes ? 1 : settled.size();
            }
            // A buffer too small for the value gives ERANGE, the sign that it grew since the size
            // query.
            if (size < size_t(settled.size())) {
                errno = ERANGE;
                return -1;
            }
            std::memcpy(value, settled.constData(), settled.size());
            return settled.size();
        };
        calls.set = [](const char*, const char*, const void*, size_t, int) { return 0; };
        const LinuxExtendedAttributes attributes(calls);

        if (changes < LinuxExtendedAttributes::maximumReadAttempts) {
            EXPECT_EQ(FinderTagMirror::readTags(attributes, QStringLiteral("/folder")),
                QStringList {QStringLiteral("Red\n6")});
        } else {
            const auto error = errorOf([&] { FinderTagMirror::readTags(attributes, QStringLiteral("/folder")); });
            ASSERT_TRUE(error);
            EXPECT_EQ(error->kind, Kind::tagsUnreadable);
        }
        EXPECT_EQ(sizeQueries, std::min(changes + 1, LinuxExtendedAttributes::maximumReadAttempts));
    }
}

TEST(FinderTagMirrorApplyTag, StatusTagsUseTheShortTitles)
{
    EXPECT_EQ(FinderTagMirror::statusTag(CardStatus::notStarted), notStarted);
    EXPECT_EQ(FinderTagMirror::statusTag(CardStatus::inProgress), inProgress);
    EXPECT_EQ(FinderTagMirror::statusTag(CardStatus::waiting), waiting);
    EXPECT_EQ(FinderTagMirror::statusTag(CardStatus::complete), complete);
}

// The mirror over a database, its switches and its passes.

class FinderTagMirrorTest : public test::MirrorFixture {
protected:
    // Has to run before the mirror is made, which takes its switch from the suite at creation.
    void switchMirroringOnBeforehand() { groupSuite->setValue(FinderTagMirror::mirrorStatusToFinderTagsKey(), true); }
};

TEST_F(FinderTagMirrorTest, CreationReadsBothSwitchesFromTheAppGroupSuite)
{
    struct Case {
        const char* what;
        std::optional<PreferenceValue> mirroring;
        std::optional<PreferenceValue> badges;
        bool isEnabled;
        bool showsBadges;
    };
    // Mirroring defaults to off and badges to on. Neither the text yes nor the number 0 is
    // converted to a Boolean; each counts as nothing stored.
    const std::vector<Case> cases = {
        {"nothing stored", std::nullopt, std::nullopt, false, true},
        {"both stored", true, false, true, false},
        {"values that are not Booleans", QStringLiteral("yes"), qint64(0), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [key, value] : {std::pair {FinderTagMirror::mirrorStatusToFinderTagsKey(), c.mirroring},
                 std::pair {PlenkoSettings::showBadgesInFinderKey(), c.badges}}) {
            // The cases share one suite, so an absent value has to be removed or the previous
            // case's would remain.
            if (value)
                groupSuite->setValue(key, *value);
            else
                groupSuite->removeValue(key);
        }
        const auto mirror = makeMirror();
        EXPECT_TRUE(mirror->settings());
        EXPECT_EQ(mirror->isEnabled(), c.isEnabled);
        EXPECT_EQ(mirror->showsBadgesInFinder(), c.showsBadges);
        EXPECT_EQ(mirror->lastError(), std::nullopt);
    }
    // Creating a mirror posts nothing and touches no folder.
    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(attributes->readCount() + attributes->writeCount(), 0);
}

TEST_F(FinderTagMirrorTest, WithoutTheSuiteTheSwitchesStillWorkButAreNotStored)
{
    // The suite holds the opposite of both defaults, so a mirror that read it after all would
    // show.
    switchMirroringOnBeforehand();
    groupSuite->setValue(PlenkoSettings::showBadgesInFinderKey(), false);
    const JsonPreferenceSuiteProvider noSuites {QString()};
    const auto mirror = makeMirror(noSuites);
    EXPECT_FALSE(mirror->settings());
    EXPECT_FALSE(mirror->isEnabled());
    EXPECT_TRUE(mirror->showsBadgesInFinder());

    const Card card = addCard(QStringLiteral("Folder"), CardStatus::waiting);
    // setEnabled() also runs the pass, so the folder is tagged once the call has been awaited.
    await(mirror->setEnabled(true, {card}, available({card})));
    EXPECT_TRUE(mirror->isEnabled());
    EXPECT_EQ(tagsOf(card), QStringList {waiting});

    mirror->setShowsBadgesInFinder(false);
    EXPECT_EQ(postCount(), 1); // the extension is told all the same
    // What the suite held is unchanged.
    EXPECT_EQ(groupSuite->boolValue(FinderTagMirror::mirrorStatusToFinderTagsKey()), true);
    EXPECT_EQ(groupSuite->boolValue(PlenkoSettings::showBadgesInFinderKey()), false);
}

TEST_F(FinderTagMirrorTest, EveryBadgeAssignmentIsStoredAndPublishedButNotifiesOnlyOnChange)
{
    const auto mirror = makeMirror();
    Emissions changes(mirror.get(), &FinderTagMirror::showsBadgesInFinderChanged);

    // True is the default already, yet assigning it stores the key and posts; only the change
    // signal is held back.
    mirror->setShowsBadgesInFinder(true);
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(postCount(), 1);
    EXPECT_EQ(groupSuite->boolValue(PlenkoSettings::showBadgesInFinderKey()), true);
    EXPECT_EQ(notifications->posts().last(), services.notifier.name);

    mirror->setShowsBadgesInFinder(false);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(postCount(), 2);
    EXPECT_EQ(groupSuite->boolValue(PlenkoSettings::showBadgesInFinderKey()), false);
    // A second mirror reads the stored value back.
    EXPECT_FALSE(makeMirror()->showsBadgesInFinder());

    // Posts again without a change of value, so the signal count stays at 1.
    mirror->publishBadgeSetting();
    EXPECT_EQ(postCount(), 3);
    EXPECT_EQ(changes.count, 1);
}

TEST_F(FinderTagMirrorTest, APassWhileMirroringIsOffAndNotForcedDoesNothing)
{
    // The third argument is the tag the database records for the folder.
    const Card card = addCard(QStringLiteral("Folder"), CardStatus::complete, notStarted);
    // Gives the forced pass something to report; the switch itself is off here, since nothing was
    // stored.
    attributes->failReads(card.displayPath, ExtendedAttributeError::Kind::permissionDenied);
    const auto mirror = makeMirror();
    // A forced pass that fails leaves its report...
    EXPECT_FALSE(await(mirror->sync({card}, available({card}), true)));
    const auto report = mirror->lastError();
    ASSERT_TRUE(report);
    const int reads = attributes->readCount();

    // ...which a pass that does not run keeps.
    EXPECT_FALSE(await(mirror->sync({card}, available({card}), false)));
    EXPECT_EQ(mirror->lastError(), report);
    // The pass ended before it looked at a folder.
    EXPECT_EQ(attributes->readCount(), reads);
}

TEST_F(FinderTagMirrorTest, APassBringsEachStatusTagUpToDateAndKeepsTheUsersOtherTags)
{
    switchMirroringOnBeforehand();
    const QString red = QStringLiteral("Red\n6");
    // The cards cover four relations between record, folder and status: outdated record, no record
    // and no tag, matching record with the tag gone, and tag present without a record.
    const Card moved = addCard(QStringLiteral("Moved"), CardStatus::inProgress, notStarted);
    giveTags(moved, {red, notStarted});
    const Card untagged = addCard(QStringLiteral("Untagged"), CardStatus::notStarted);
    const Card removedInFinder = addCard(QStringLiteral("Removed in Finder"), CardStatus::complete, complete);
    giveTags(removedInFinder, {red});
    const Card alreadyTagged = addCard(QStringLiteral("Already tagged"), CardStatus::waiting);
    // The colour was given by the user, and the tag still counts as the Waiting tag, as names are
    // compared without it.
    giveTags(alreadyTagged, {waiting + QStringLiteral("\n2")});
    const QList<Card> cards {moved, untagged, removedInFinder, alreadyTagged};
    const auto mirror = makeMirror();
    Emissions errors(mirror.get(), &FinderTagMirror::lastErrorChanged);

    // The result tells whether the pass wrote a record; the second pass below finds each record
    // matching and gives false.
    EXPECT_TRUE(await(mirror->sync(cards, available(cards), false)));

    EXPECT_EQ(tagsOf(moved), (QStringList {red, inProgress}));
    EXPECT_EQ(storedTag(moved.id), inProgress);
    EXPECT_EQ(tagsOf(untagged), QStringList {notStarted});
    EXPECT_EQ(storedTag(untagged.id), notStarted);
    // A record that matches is trusted: the tag is not put back, and the folder is not even read.
    EXPECT_EQ(tagsOf(removedInFinder), QStringList {red});
    // The folder already carries the tag: only the record is written.
    EXPECT_EQ(tagsOf(alreadyTagged), QStringList {waiting + QStringLiteral("\n2")});
    EXPECT_EQ(storedTag(alreadyTagged.id), waiting);
    // user.xdg.tags by the same rules.
    EXPECT_EQ(xdgTagsOf(moved), "Plenko: In Progress");
    EXPECT_EQ(xdgTagsOf(untagged), "Plenko: Not Started");
    EXPECT_EQ(xdgTagsOf(removedInFinder), std::nullopt);
    EXPECT_EQ(xdgTagsOf(alreadyTagged), "Plenko: Waiting");
    // Both attributes of each processed folder are read; Finder's is written for two, user.xdg.tags for three.
    EXPECT_EQ(attributes->readCount(), 6);
    EXPECT_EQ(attributes->writeCount(), 5);

    // Each processed folder was reached inside its scope, closed again.
    EXPECT_EQ(files.bookmarks->started.size(), 3);
    // The lists are equal, so each opened scope was closed, and no other.
    EXPECT_EQ(files.bookmarks->stopped, files.bookmarks->started);
    EXPECT_EQ(postCount(), 0); // the record is written without a change notification
    EXPECT_EQ(mirror->lastError(), std::nullopt);
    EXPECT_EQ(errors.count, 0);

    // Nothing left to do.
    QList<Card> reloaded = cards;
    // The cards are copies with the old records, so the new ones are put in as a reload would.
    for (Card& card : reloaded)
        card.finderTag = storedTag(card.id);
    EXPECT_FALSE(await(mirror->sync(reloaded, available(reloaded), false)));
    EXPECT_EQ(attributes->writeCount(), 5);
}

TEST_F(FinderTagMirrorTest, SwitchingOffTakesTheStatusTagsOffAndClearsTheRecords)
{
    switchMirroringOnBeforehand();
    const QString work = QStringLiteral("Work\n4");
    const Card shared = addCard(QStringLiteral("Shared"), CardStatus::complete, complete);
    // The status tag stands between two of the user's, so the check sees whether their order
    // survives its removal.
    giveTags(shared, {work, complete, QStringLiteral("Home")});
    giveXdgTags(shared, "Work,Plenko: Complete,Home");
    const Card onlyStatus = addCard(QStringLiteral("Only status"), CardStatus::waiting, waiting);
    giveTags(onlyStatus, {waiting});
    // No record and no status tag on the folder, so there is nothing to take off and the user's
    // tag must stay.
    const Card unrecorded = addCard(QStringLiteral("Unrecorded"), CardStatus::waiting);
    giveTags(unrecorded, {work});
    const Card gone = addCard(QStringLiteral("Gone"), CardStatus::waiting, waiting);
    giveTags(gone, {waiting});
    const QList<Card> cards {shared, onlyStatus, unrecorded, gone};
    auto resolutions = available(cards);
    // The folder exists and has its tag, but the resolution says it is missing, and the pass goes
    // by the resolution.
    resolutions[gone.id].availability = CardResolution::Availability::missing;
    const auto mirror = makeMirror();
    Emissions switches(mirror.get(), &FinderTagMirror::isEnabledChanged);

    await(mirror->setEnabled(false, cards, resolutions));

    EXPECT_FALSE(mirror->isEnabled());
    EXPECT_EQ(switches.count, 1);
    EXPECT_EQ(groupSuite->boolValue(FinderTagMirror::mirrorStatusToFinderTagsKey()), false);
    EXPECT_EQ(tagsOf(shared), (QStringList {work, QStringLiteral("Home")}));
    EXPECT_EQ(xdgTagsOf(shared), "Work,Home");
    EXPECT_EQ(storedTag(shared.id), std::nullopt);
    EXPECT_EQ(tagsOf(onlyStatus), QStringList {}); // an empty array: the attribute stays
    EXPECT_EQ(storedTag(onlyStatus.id), std::nullopt);
    EXPECT_EQ(tagsOf(unrecorded), QStringList {work});
    // A folder that could not be reached keeps its tag and its record.
    EXPECT_EQ(tagsOf(gone), QStringList {waiting});
    EXPECT_EQ(storedTag(gone.id), waiting);
    EXPECT_EQ(mirror->lastError(), std::nullopt);

    // Switching on again tags every folder whose record differs.
    QList<Card> reloaded {shared, onlyStatus, unrecorded};
    // The records were cleared in the database, and these copies have to agree.
    for (Card& card : reloaded)
        card.finderTag.reset();
    await(mirror->setEnabled(true, reloaded, available(reloaded)));
    EXPECT_EQ(switches.count, 2);
    EXPECT_EQ(groupSuite->boolValue(FinderTagMirror::mirrorStatusToFinderTagsKey()), true);
    // The tag stood between the two user tags before; put back, it goes to the end.
    EXPECT_EQ(tagsOf(shared), (QStringList {work, QStringLiteral("Home"), complete}));
    EXPECT_EQ(tagsOf(onlyStatus), QStringList {waiting});
    EXPECT_EQ(tagsOf(unrecorded), (QStringList {work, waiting}));
}

TEST_F(FinderTagMirrorTest, FailingFoldersAreReportedAndTheOthersAreStillTagged)
{
    switchMirroringOnBeforehand();
    const Card first = addCard(QStringLiteral("First"), CardStatus::inProgress);
    const Card garbled = addCard(QStringLiteral("Garbled"), CardStatus::inProgress, notStarted);
    const QByteArray garbage = "not a property list";
    attributes->setValue(garbled.displayPath, tagAttribute, garbage);
    const Card middle = addCard(QStringLiteral("Middle"), CardStatus::complete);
    const Card noAttributes = addCard(QStringLiteral("On a plain file system"), CardStatus::waiting);
    attributes->failReads(noAttributes.displayPath, ExtendedAttributeError::Kind::notSupported);
    const Card last = addCard(QStringLiteral("Last"), CardStatus::notStarted);
    // The working folders stand before, between and after the two failing ones, so a pass that
    // stopped at a failure would leave one untagged.
    const QList<Card> cards {first, garbled, middle, noAttributes, last};
    const auto mirror = makeMirror();
    Emissions errors(mirror.get(), &FinderTagMirror::lastErrorChanged);

    EXPECT_TRUE(await(mirror->sync(cards, available(cards), false)));

    // A heading, then one line for each failure in card order: the title, a colon and the error's
    // description.
    const QString twoFailures
        = QStringLiteral("Some folders could not be tagged:\n"
                         "Garbled: the folder tags could not be read, so they were left alone rather than overwritten\n"
                         "On a plain file system: getxattr failed: Operation not supported (errno 95)");
    EXPECT_EQ(mirror->lastError(), twoFailures);
    // Two failures, one signal: the report is put together for the whole pass.
    EXPECT_EQ(errors.count, 1);
    // The unreadable value is never overwritten, and its record stays.
    EXPECT_EQ(attributes->value(garbled.displayPath, tagAttribute), garbage);
    EXPECT_EQ(storedTag(garbled.id), notStarted);
    EXPECT_EQ(storedTag(noAttributes.id), std::nullopt);
    for (const Card& tagged : {first, middle, last}) {
        EXPECT_EQ(tagsOf(tagged), QStringList {FinderTagMirror::statusTag(tagged.status)});
        EXPECT_EQ(storedTag(tagged.id), FinderTagMirror::statusTag(tagged.status));
    }
    EXPECT_EQ(files.openScopes(), 0);

    // The same failures again: no change to notify.
    EXPECT_FALSE(await(mirror->sync(cards, available(cards), false)));
    EXPECT_EQ(errors.count, 1);

    // One failure keeps the heading.
    attributes->clearFailures(noAttributes.displayPath);
    await(mirror->sync(cards, available(cards), false));
    EXPECT_EQ(mirror->lastError(),
        QStringLiteral("Some folders could not be tagged:\nGarbled: the folder tags could not be read, so "
                       "they were left alone rather than overwritten"));

    // Every folder fine again: the report goes.
    attributes->setValue(garbled.displayPath, tagAttribute, {});
    await(mirror->sync(cards, available(cards), false));
    EXPECT_EQ(mirror->lastError(), std::nullopt);
    // Three changes of the report in four passes: two failures, then one, then none; the repeated
    // pass added nothing.
    EXPECT_EQ(errors.count, 3);
}

TEST_F(FinderTagMirrorTest, FoldersThatCannotBeReachedAreNeitherTaggedNorReported)
{
    switchMirroringOnBeforehand();
    const Card missing = addCard(QStringLiteral("Missing"), CardStatus::inProgress);
    const Card unreachable = addCard(QStringLiteral("Unreachable"), CardStatus::inProgress);
    const Card noLocation = addCard(QStringLiteral("No location"), CardStatus::inProgress);
    const Card unresolved = addCard(QStringLiteral("Unresolved"), CardStatus::inProgress);
    const QList<Card> cards {missing, unreachable, noLocation, unresolved};
    // Each card starts as reachable and then loses something different: two their availability,
    // one its location, one its whole entry.
    auto resolutions = available(cards);
    resolutions[missing.id].availability = CardResolution::Availability::missing;
    resolutions[unreachable.id].availability = CardResolution::Availability::unreachable;
    resolutions[noLocation.id].locationURL.reset();
    resolutions.remove(unresolved.id);
    const auto mirror = makeMirror();

    EXPECT_FALSE(await(mirror->sync(cards, resolutions, false)));
    EXPECT_EQ(attributes->readCount(), 0);
    EXPECT_EQ(mirror->lastError(), std::nullopt);
    for (const Card& card : cards)
        EXPECT_EQ(storedTag(card.id), std::nullopt);
}

TEST_F(FinderTagMirrorTest, AFolderWhoseAccessDoesNotStartIsStillTagged)
{
    switchMirroringOnBeforehand();
    // Starting access is refused, yet the attributes can still be written, so the refusal alone
    // must not end the work on the folder.
    files.bookmarks->refusesAccess = true;
    const Card card = addCard(QStringLiteral("Folder"), CardStatus::complete);
    const auto mirror = makeMirror();

    EXPECT_TRUE(await(mirror->sync({card}, available({card}), false)));
    EXPECT_EQ(tagsOf(card), QStringList {complete});
    EXPECT_TRUE(files.bookmarks->stopped.isEmpty()); // nothing to stop
}

TEST_F(FinderTagMirrorTest, WhenTheRecordCannotBeWrittenTheNextPassTriesAgain)
{
    switchMirroringOnBeforehand();
    const Card card = addCard(QStringLiteral("Folder"), CardStatus::inProgress, notStarted);
    giveTags(card, {notStarted});
    // The trigger refuses updates of the one column, which separates the two halves of the work:
    // the tag on the folder is written, its record is not. SQLite reports RAISE(ABORT) as a
    // constraint failure, number 19.
    inspect()->execute(QStringLiteral("CREATE TRIGGER refuse_finder_tag BEFORE UPDATE OF finder_tag ON cards\n"
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const auto mirror = makeMirror();

    // False although the folder was changed, because no record was written.
    EXPECT_FALSE(await(mirror->sync({card}, available({card}), false)));
    ASSERT_TRUE(mirror->lastError());
    EXPECT_TRUE(mirror->lastError()->startsWith(
        QStringLiteral("Some folders could not be tagged:\nFolder: SQLite error 19 (refused) while ")))
        << mirror->lastError()->toStdString();
    // The folder carries the new tag, the record still names the old one.
    EXPECT_EQ(tagsOf(card), QStringList {inProgress});
    EXPECT_EQ(storedTag(card.id), notStarted);

    inspect()->execute(QStringLiteral("DROP TRIGGER refuse_finder_tag"));
    // The folder already has the new tag, so this pass writes the record alone, and its success
    // clears the report.
    EXPECT_TRUE(await(mirror->sync({card}, available({card}), false)));
    EXPECT_EQ(storedTag(card.id), inProgress);
    EXPECT_EQ(tagsOf(card), QStringList {inProgress});
    EXPECT_EQ(attributes->writeCount(), 2); // once each attribute, in the first pass
    EXPECT_EQ(mirror->lastError(), std::nullopt);
}

TEST_F(FinderTagMirrorTest, ARepointedCardsNewFolderIsTaggedAtTheNextPass)
{
    switchMirroringOnBeforehand();
    const Card card = addCard(QStringLiteral("Old place"), CardStatus::waiting);
    const auto mirror = makeMirror();
    // The first pass leaves a matching record, the state in which a new folder could go unnoticed.
    ASSERT_TRUE(await(mirror->sync({card}, available({card}), false)));
    ASSERT_EQ(tagsOf(card), QStringList {waiting});

    // The board points the card at another folder and clears its record, which described the old one.
    Card repointed = card;
    repointed.displayPath = dir.makeFolder(QStringLiteral("New place"));
    repointed.finderTag.reset();
    await(database->relinkCard(card.id, QUrl::fromLocalFile(repointed.displayPath), card.bookmark));
    // Without this the record would still say Waiting and match the status, and the new folder
    // would be skipped as up to date.
    await(database->setFinderTag(std::nullopt, card.id));

    EXPECT_TRUE(await(mirror->sync({repointed}, available({repointed}), false)));
    EXPECT_EQ(tagsOf(repointed), QStringList {waiting});
    EXPECT_EQ(storedTag(card.id), waiting);
}

TEST_F(FinderTagMirrorTest, ASwitchPassWaitsForAPassUnderWayAndDecidesByTheStoredRecords)
{
    switchMirroringOnBeforehand();
    const Card first = addCard(QStringLiteral("First"), CardStatus::inProgress);
    const Card second = addCard(QStringLiteral("Second"), CardStatus::complete);
    const QList<Card> cards {first, second}; // as the board holds them: no records yet
    const auto mirror = makeMirror();

    // The load's pass is caught after it tagged the first folder, while its record waits for the executor.
    std::optional<ExecutorGate> gate;
    // Processes events until the hook has caught the pass; the test cannot await the pass itself,
    // which is about to be held back.
    QEventLoop caught;
    // The gate's job is queued at the first folder's write, ahead of the record that follows it,
    // so that record waits behind the job.
    layer->beforeWrite = [&](const QString& path) {
        if (path == first.displayPath && !gate) {
            gate.emplace(*database);
            caught.quit();
        }
    };
    auto load = mirror->sync(cards, available(cards), false);
    QTimer::singleShot(10'000, &caught, &QEventLoop::quit); // fails rather than hangs
    // The pass may reach the hook before sync() returns. quit() then came before exec() and would
    // be lost, so the loop is entered only if the gate is not there yet.
    if (!gate)
        caught.exec();
    ASSERT_TRUE(gate);
    // The hook refers to locals of this test and has done its work; the switch's own writes need
    // no catching.
    layer->beforeWrite = nullptr;

    // The user switches mirroring off with the board's cards as they were.
    auto switchOff = mirror->setEnabled(false, cards, available(cards));
    // The switch changes at once; only its pass has to wait.
    EXPECT_FALSE(mirror->isEnabled());
    const int readsSoFar = attributes->readCount();
    // Gives a pass that did not wait the chance to begin, so that the unchanged read count means
    // something.
    QCoreApplication::processEvents();
    EXPECT_EQ(attributes->readCount(), readsSoFar); // the switch's pass has not begun

    gate->open();
    EXPECT_TRUE(await(std::move(load)));
    await(std::move(switchOff));

    // No folder keeps a tag that contradicts the stored switch.
    for (const Card& card : cards) {
        // The cards passed in carry no records, so the tags can be found only through the records
        // in the database. An empty list, unlike no attribute, shows that the first pass did tag
        // the second folder before the switch's pass took the tag off.
        EXPECT_EQ(tagsOf(card), QStringList {});
        EXPECT_EQ(storedTag(card.id), std::nullopt);
    }
    EXPECT_EQ(mirror->lastError(), std::nullopt);
}

TEST_F(FinderTagMirrorTest, PassesEndQuietlyWhenTheMirrorGoesMidWay)
{
    switchMirroringOnBeforehand();
    const Card first = addCard(QStringLiteral("First"), CardStatus::inProgress);
    const Card second = addCard(QStringLiteral("Second"), CardStatus::complete);
    const QList<Card> cards {first, second};
    auto mirror = makeMirror();

    std::optional<ExecutorGate> gate;
    QEventLoop caught;
    // Whichever folder is written first will do here; the check for a gate keeps later writes from
    // making another.
    layer->beforeWrite = [&](const QString&) {
        if (!gate) {
            gate.emplace(*database);
            caught.quit();
        }
    };
    auto running = mirror->sync(cards, available(cards), false);
    // Forced, so the switch would not hold it back, and queued behind the first.
    auto queued = mirror->sync(cards, available(cards), true);
    QTimer::singleShot(10'000, &caught, &QEventLoop::quit);
    if (!gate)
        caught.exec();
    ASSERT_TRUE(gate);

    // The mirror goes while one pass waits for its record and the other for its turn; both have to
    // end without using it.
    mirror.reset();
    gate->open();
    EXPECT_TRUE(await(std::move(running))); // the write under way is finished
    EXPECT_FALSE(await(std::move(queued)));
    // The tag was on the folder already, so its record is still written and the two agree.
    EXPECT_EQ(storedTag(first.id), inProgress);
    EXPECT_EQ(tagsOf(second), std::nullopt);
    // Both attributes of the first folder; the second was not reached.
    EXPECT_EQ(attributes->writeCount(), 2);
}

TEST_F(FinderTagMirrorTest, TheSystemSeesTheTagsWrittenOnTheFolder)
{
    const QString getfattr = QStandardPaths::findExecutable(QStringLiteral("getfattr"));
    const QString setfattr = QStandardPaths::findExecutable(QStringLiteral("setfattr"));
    // Fails rather than skips where the tool is absent.
    ASSERT_FALSE(getfattr.isEmpty()) << "the attr package is needed";
    switchMirroringOnBeforehand();
    const Card card = addCard(QStringLiteral("On disk"), CardStatus::inProgress, notStarted);

    // Finder's tags, staged from outside as an XML property list.
    const QByteArray staged = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<plist version=\"1.0\"><array><string>Work\n6</string>"
                              "<string>Plenko: Not Started</string><string>Home</string></array></plist>\n";
    // And KDE's, with the same status tag among the user's own.
    for (const auto& [name, value] :
        {std::pair {tagAttribute, staged}, std::pair {xdgAttribute, QByteArray("Work,Plenko: Not Started,Home")}}) {
        QProcess stage;
        // The value goes over in hexadecimal, which setfattr decodes, so the line feed and the
        // markup need no quoting.
        stage.start(setfattr,
            {QStringLiteral("-n"), QString::fromLatin1(name), QStringLiteral("-v"),
                QStringLiteral("0x") + QString::fromLatin1(value.toHex()), card.displayPath});
        ASSERT_TRUE(stage.waitForFinished());
        ASSERT_EQ(stage.exitCode(), 0) << stage.readAllStandardError().toStdString();
    }

    // Built directly instead of by makeMirror(), to give it the real attribute calls.
    FinderTagMirror mirror(services, preferences, std::make_shared<LinuxExtendedAttributes>(), files.platform());
    EXPECT_TRUE(await(mirror.sync({card}, available({card}), false)));
    EXPECT_EQ(mirror.lastError(), std::nullopt);

    const auto onDisk = [&](const QByteArray& name) {
        QProcess read;
        // Prints the raw value, so the binary list can be decoded as it is; absolute names keep
        // getfattr from stripping the leading slash and remarking on it.
        read.start(getfattr,
            {QStringLiteral("--only-values"), QStringLiteral("--absolute-names"), QStringLiteral("-n"),
                QString::fromLatin1(name), card.displayPath});
        EXPECT_TRUE(read.waitForFinished());
        EXPECT_EQ(read.exitCode(), 0) << read.readAllStandardError().toStdString();
        return read.readAllStandardOutput();
    };
    const QByteArray finderTags = onDisk(tagAttribute);
    EXPECT_TRUE(finderTags.startsWith("bplist00"));
    // Same outcome as with the fakes: Work keeps its colour and the new tag goes to the end.
    EXPECT_EQ(
        decodeFinderTagList(finderTags), (QStringList {QStringLiteral("Work\n6"), QStringLiteral("Home"), inProgress}));
    EXPECT_EQ(onDisk(xdgAttribute), "Work,Home,Plenko: In Progress");
    EXPECT_EQ(storedTag(card.id), inProgress);
}
