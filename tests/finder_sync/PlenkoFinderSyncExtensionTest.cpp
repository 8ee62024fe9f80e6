/*
 * Runs the extension inside the test process against a real SQLite file, with a recording
 * controller and a fake notification center in place of the file manager and the system. A test
 * writes card rows through cards, constructs the extension with start, which loads at once, and
 * then changes rows or the preference and calls notify to cause a reload. The outcome is read from
 * the recorded controller calls and from statuses. The last two tests cover path normalization and
 * color parsing without the fixture.
 */
#include "finder_sync/PlenkoFinderSyncExtension.h"

#include "CardTable.h"
#include "platform/JsonPreferenceSuite.h"
#include "storage/PlenkoSettings.h"
#include "support/FakeAppGroupPlatform.h"
#include "support/FakeNotificationCenter.h"
#include "support/LogCapture.h"
#include "support/RecordingFinderSyncController.h"
#include "support/SQLiteFixtures.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace plenko {
namespace {

// One identifier names the container folder, the preference suite and the notification. They must
// agree, or the extension would look at another database or miss the notification.
const QString identifier = QStringLiteral("TEAM.group.test.Plenko");

QUrl folder(const QString& path)
{
    return QUrl::fromLocalFile(path + u'/');
}

// Holds the surroundings of one extension, all inside a temporary folder. Nothing starts by
// itself, so a test can arrange rows, preferences and failures before the first load.
class PlenkoFinderSyncExtensionTest : public ::testing::Test {
protected:
    PlenkoFinderSyncExtensionTest()
    {
        fakes.info->values.insert(QStringLiteral("PlenkoAppGroupIdentifier"), identifier);
        fakes.locator->dataHome = temp.makeFolder(QStringLiteral("data"));
        // Only the folder is made here. The database file comes into being with the first call of
        // cards, or when the extension opens it.
        databasePath = temp.makeFolder(QStringLiteral("data/") + identifier) + QStringLiteral("/Plenko.sqlite");
    }

    // The application's connection on a migrated database.
    test::CardTable& cards()
    {
        // Opened on first use, so a test can start the extension while there is no database yet.
        if (!table)
            table.emplace(test::openMigratedDatabase(databasePath));
        return *table;
    }

    PlenkoFinderSyncExtension& start()
    {
        // On a second call the new extension is constructed before the assignment destroys the old
        // one, so for a moment both exist.
        extension = std::make_unique<PlenkoFinderSyncExtension>(controller, fakes.platform(), preferences, center);
        return *extension;
    }

    // Delivery is synchronous: the tests look at the controller right after this returns, without
    // an event loop.
    void notify() { center->deliver(DatabaseChangeNotifier::nameFor(identifier)); }

    void showBadges(bool shown)
    {
        // Changes the stored preference and tells nobody; a test that wants a reload calls notify
        // afterwards.
        preferences.open(identifier)->setValue(PlenkoSettings::showBadgesInFinderKey(), shown);
    }

    std::vector<SetBadgeIdentifierCall> takeBadgeCalls()
    {
        // Clearing drops the recorded directory calls as well, so read controller.state() before
        // calling this. The next call then returns just the badges sent since.
        auto calls = controller.calls<SetBadgeIdentifierCall>();
        controller.clear();
        return calls;
    }

    test::TempDir temp;
    test::FakeAppGroupPlatform fakes;
    QString databasePath;
    // Its initializer uses temp, so temp has to be declared above it.
    JsonPreferenceSuiteProvider preferences {temp.makeFolder(QStringLiteral("config"))};
    std::shared_ptr<test::FakeNotificationCenter> center = std::make_shared<test::FakeNotificationCenter>();
    test::RecordingFinderSyncController controller;
    std::optional<test::CardTable> table;
    // Declared last and so destroyed first, while the controller and the preferences it was given
    // still exist.
    std::unique_ptr<PlenkoFinderSyncExtension> extension;
};

TEST_F(PlenkoFinderSyncExtensionTest, StartRegistersBadgesAndBadgesEachTrackedFolderInsideItsParent)
{
    cards().insert(QStringLiteral("/srv/Work/Alpha"), CardStatus::notStarted);
    cards().insert(QStringLiteral("/srv/Work/Beta"), CardStatus::waiting);
    cards().insert(QStringLiteral("/srv/Archive/2024/Gamma"), CardStatus::complete);
    start();

    // The list is compared in order as well as in content: not_started, in_progress, waiting,
    // complete.
    const FinderSyncCalls expectedImages {
        SetBadgeImageCall {{QStringLiteral("circle.dotted"), QStringLiteral("Not Started"), {0x8E, 0x8E, 0x93}},
            QStringLiteral("Not Started"), QStringLiteral("not_started")},
        SetBadgeImageCall {
            {QStringLiteral("circle.lefthalf.filled"), QStringLiteral("In Progress"), {0x2A, 0x78, 0xD6}},
            QStringLiteral("In Progress"), QStringLiteral("in_progress")},
        SetBadgeImageCall {{QStringLiteral("hourglass"), QStringLiteral("Waiting on Others"), {0xED, 0xA1, 0x00}},
            QStringLiteral("Waiting on Others"), QStringLiteral("waiting")},
        SetBadgeImageCall {{QStringLiteral("checkmark.circle.fill"), QStringLiteral("Complete"), {0x1B, 0xAF, 0x7A}},
            QStringLiteral("Complete"), QStringLiteral("complete")},
    };
    ASSERT_GE(controller.calls().size(), 4U);
    // The images have to be registered before the first badge refers to one, so they are the first
    // four calls.
    EXPECT_EQ(FinderSyncCalls(controller.calls().begin(), controller.calls().begin() + 4), expectedImages);

    const test::FinderSyncState state = controller.state();
    // Parents are observed, not the cards' own folders. Alpha and Beta share /srv/Work, so three
    // cards give two URLs.
    EXPECT_EQ(state.directoryURLs,
        QSet<QUrl>({folder(QStringLiteral("/srv/Work")), folder(QStringLiteral("/srv/Archive/2024"))}));
    EXPECT_EQ(state.badgeIdentifiers,
        (QMap<QUrl, QString> {{folder(QStringLiteral("/srv/Work/Alpha")), QStringLiteral("not_started")},
            {folder(QStringLiteral("/srv/Work/Beta")), QStringLiteral("waiting")},
            {folder(QStringLiteral("/srv/Archive/2024/Gamma")), QStringLiteral("complete")}}));
    // Keys of statuses are plain paths without the slash at the end that the URLs have.
    EXPECT_EQ(extension->statuses().value(QStringLiteral("/srv/Work/Alpha")), CardStatus::notStarted);
    EXPECT_EQ(center->observerCount(DatabaseChangeNotifier::nameFor(identifier)), 1);
}

TEST_F(PlenkoFinderSyncExtensionTest, ReloadSendsOnlyTheBadgesThatChanged)
{
    const QString alpha = cards().insert(QStringLiteral("/srv/Work/Alpha"), CardStatus::notStarted);
    const QString beta = cards().insert(QStringLiteral("/srv/Work/Beta"), CardStatus::inProgress);
    const QString gamma = cards().insert(QStringLiteral("/srv/Other/Gamma"), CardStatus::waiting);
    start();
    // Drops the calls of the first load, so that what follows is the reload's alone.
    controller.clear();

    cards().setStatus(alpha, CardStatus::complete);
    notify();
    // The observed folders are sent again although they are the same, and come first. Of the three
    // badges only Alpha's changed, so it is the one sent.
    EXPECT_EQ(controller.calls(),
        FinderSyncCalls(
            {SetDirectoryURLsCall {{folder(QStringLiteral("/srv/Work")), folder(QStringLiteral("/srv/Other"))}},
                SetBadgeIdentifierCall {QStringLiteral("complete"), folder(QStringLiteral("/srv/Work/Alpha"))}}));
    controller.clear();

    // A folder gone to the Trash is missing and loses its badge; a deleted card does too, and its parent
    // is no longer observed.
    cards().setMissing(beta, true);
    cards().remove(gamma);
    notify();
    EXPECT_EQ(controller.state().directoryURLs, QSet<QUrl>({folder(QStringLiteral("/srv/Work"))}));
    // Taken as a list and searched below, since the order of the two removals is left open. An
    // empty identifier takes a badge away.
    const auto badges = takeBadgeCalls();
    EXPECT_EQ(badges.size(), 2U);
    for (const QString& path : {QStringLiteral("/srv/Work/Beta"), QStringLiteral("/srv/Other/Gamma")})
        EXPECT_NE(
            std::find(badges.begin(), badges.end(), SetBadgeIdentifierCall {QString(), folder(path)}), badges.end())
            << path.toStdString();

    // Nothing changed since the last reload, so the removals must not be sent a second time.
    notify();
    EXPECT_TRUE(takeBadgeCalls().empty());
}

TEST_F(PlenkoFinderSyncExtensionTest, ReadsTheRowsAsStoredAndNeverTheFolders)
{
    // No folder exists at any of these paths: an unreachable folder is not missing and keeps its badge.
    cards().insert(QStringLiteral("/srv/Work/Alpha"), CardStatus::inProgress);
    // Same status as Alpha, but flagged missing, so it must appear neither in statuses nor among
    // the badges.
    cards().insert(QStringLiteral("/srv/Work/Missing"), CardStatus::inProgress, true);
    // A status text this version does not know leaves the row out; the other rows still load.
    cards().insertRaw(QStringLiteral("/srv/Work/Future"), QStringLiteral("archived"));
    // Three spellings of one folder: the row read last wins.
    cards().insert(QStringLiteral("/srv/Work/Twin"), CardStatus::notStarted);
    cards().insert(QStringLiteral("/srv/Work/./Twin/"), CardStatus::waiting);
    // All three come down to /srv/Work/Twin, here by dropping Other/.. and the slashes, so the
    // entry ends as complete.
    cards().insert(QStringLiteral("/srv/Work/Other/../Twin//"), CardStatus::complete);
    start();

    EXPECT_EQ(extension->statuses(),
        (QHash<QString, CardStatus> {{QStringLiteral("/srv/Work/Alpha"), CardStatus::inProgress},
            {QStringLiteral("/srv/Work/Twin"), CardStatus::complete}}));
    EXPECT_EQ(controller.state().badgeIdentifiers,
        (QMap<QUrl, QString> {{folder(QStringLiteral("/srv/Work/Alpha")), QStringLiteral("in_progress")},
            {folder(QStringLiteral("/srv/Work/Twin")), QStringLiteral("complete")}}));
    // One call for Alpha and one for Twin: the spellings are merged before anything is sent, so
    // the earlier two statuses never reach the controller.
    EXPECT_EQ(controller.calls<SetBadgeIdentifierCall>().size(), 2U);
}

// A path that does not name one folder by itself would badge another: relative ones count from the
// process's working directory, and the badge host would cut one at a NUL.
TEST_F(PlenkoFinderSyncExtensionTest, BadgesOnlyAbsolutePathsWithoutNul)
{
    cards().insert(QStringLiteral("/srv/Work/Good"), CardStatus::inProgress);
    // The empty path, a relative one and one that climbs with dots: none starts with a slash.
    for (const QString& path : {QString(), QStringLiteral("relative/Folder"), QStringLiteral("../../../etc")})
        cards().insert(path, CardStatus::waiting);
    const QString cut = cards().insert(QStringLiteral("/srv/Work/Cut"), CardStatus::waiting);
    const QString notUtf8 = cards().insert(QStringLiteral("/srv/Work/Latin"), CardStatus::waiting);
    // Set by SQL because a QString cannot carry the invalid bytes. char(0) puts a NUL in the
    // middle of the first path; the second ends in E9, which opens a UTF-8 sequence that is never
    // completed. Both rows are inserted with ordinary paths first, to have identifiers to update.
    cards().connection().execute(
        QStringLiteral("UPDATE cards SET display_path = '/srv/Work/Cut' || char(0) || '/../../etc' WHERE id = '%1';"
                       "UPDATE cards SET display_path = CAST(x'2F7372762F4C6174E9' AS TEXT) WHERE id = '%2'")
            .arg(cut, notUtf8));
    start();

    EXPECT_EQ(extension->statuses(),
        (QHash<QString, CardStatus> {{QStringLiteral("/srv/Work/Good"), CardStatus::inProgress}}));
    // /srv/Work is there for Good alone; the rejected rows must not add parents of their own.
    EXPECT_EQ(controller.state().directoryURLs, QSet<QUrl>({folder(QStringLiteral("/srv/Work"))}));
    EXPECT_EQ(controller.state().badgeIdentifiers,
        (QMap<QUrl, QString> {{folder(QStringLiteral("/srv/Work/Good")), QStringLiteral("in_progress")}}));
}

TEST_F(PlenkoFinderSyncExtensionTest, AnswersBadgeRequestsForEverySpellingOfTheStoredPath)
{
    cards().insert(QStringLiteral("/srv/Work/Alpha"), CardStatus::waiting);
    start();

    struct Case {
        const char* url;
        bool found;
    };
    // Dots and extra slashes are resolved before the lookup, but case counts, so /srv/work/alpha
    // is not found. A folder inside a card's folder and the parent of one have no badge either.
    const Case cases[] = {
        {"file:///srv/Work/Alpha", true},
        {"file:///srv/Work/Alpha/", true},
        {"file:///srv/Work/Alpha///", true},
        {"file:///srv/Work/./Alpha", true},
        {"file:///srv/Work/Beta/../Alpha/", true},
        {"file:///srv/work/alpha/", false},
        {"file:///srv/Work/Alpha/Inner/", false},
        {"file:///srv/Work/", false},
    };
    for (const Case& c : cases) {
        // Cleared for each case because a request is answered even when the same badge was sent
        // before, unlike in a reload.
        controller.clear();
        const QUrl url(QString::fromLatin1(c.url));
        extension->requestBadgeIdentifier(url);
        // The answer carries the URL just as it was asked for: a request for Alpha/// is answered
        // for Alpha///, not for the normalized path.
        const FinderSyncCalls expected
            = c.found ? FinderSyncCalls {SetBadgeIdentifierCall {QStringLiteral("waiting"), url}} : FinderSyncCalls {};
        EXPECT_EQ(controller.calls(), expected) << c.url;
    }
}

TEST_F(PlenkoFinderSyncExtensionTest, BadgesSwitchedOffObserveNothingAndOnAgainSendEveryBadge)
{
    cards().insert(QStringLiteral("/srv/Work/Alpha"), CardStatus::notStarted);
    cards().insert(QStringLiteral("/srv/Work/Beta"), CardStatus::complete);
    start();
    controller.clear();

    showBadges(false);
    notify();
    // An empty set of folders is the whole reload: no badge is taken away one by one, as happens
    // for a missing card.
    EXPECT_EQ(controller.calls(), FinderSyncCalls({SetDirectoryURLsCall {}}));
    EXPECT_TRUE(extension->statuses().isEmpty());
    controller.clear();
    // A request while switched off must go unanswered, and the reload after it must not bring the
    // badges back.
    extension->requestBadgeIdentifier(folder(QStringLiteral("/srv/Work/Alpha")));
    notify();
    EXPECT_TRUE(controller.calls<SetBadgeIdentifierCall>().empty());

    showBadges(true);
    notify();
    EXPECT_EQ(controller.state().directoryURLs, QSet<QUrl>({folder(QStringLiteral("/srv/Work"))}));
    // Neither card changed, yet both badges are sent: the reload while switched off emptied
    // statuses, so there is nothing left to compare equal.
    EXPECT_EQ(controller.state().badgeIdentifiers,
        (QMap<QUrl, QString> {{folder(QStringLiteral("/srv/Work/Alpha")), QStringLiteral("not_started")},
            {folder(QStringLiteral("/srv/Work/Beta")), QStringLiteral("complete")}}));
}

// The switch is read afresh for each request, so one between the switch and its notification finds it off.
TEST_F(PlenkoFinderSyncExtensionTest, ABadgeRequestAfterTheSwitchWentOffAndBeforeTheNotificationGetsNoBadge)
{
    cards().insert(QStringLiteral("/srv/Work/Alpha"), CardStatus::notStarted);
    start();
    controller.clear();

    // Deliberately without notify, so no reload has happened since the first load found Alpha.
    showBadges(false);
    extension->requestBadgeIdentifier(folder(QStringLiteral("/srv/Work/Alpha")));
    EXPECT_TRUE(controller.calls().empty());
}

TEST_F(PlenkoFinderSyncExtensionTest, ADatabaseNotYetCreatedShowsNothingUntilTheApplicationMakesIt)
{
    start();
    // Opening for reading creates the missing file but writes nothing into it, hence size zero.
    EXPECT_TRUE(QFileInfo(databasePath).isFile());
    EXPECT_EQ(QFileInfo(databasePath).size(), 0);
    // The empty set still has to be sent: directoryURLs is an optional, and without any call it
    // would hold no value and differ from an empty set.
    EXPECT_EQ(controller.state().directoryURLs, QSet<QUrl>());
    EXPECT_TRUE(controller.calls<SetBadgeIdentifierCall>().empty());

    // The application migrates the empty file the extension left.
    cards().insert(QStringLiteral("/srv/Work/Alpha"), CardStatus::inProgress);
    notify();
    EXPECT_EQ(controller.state().badgeIdentifiers,
        (QMap<QUrl, QString> {{folder(QStringLiteral("/srv/Work/Alpha")), QStringLiteral("in_progress")}}));
}

TEST_F(PlenkoFinderSyncExtensionTest, ADatabaseThatCannotBeReadTakesEveryBadgeAway)
{
    cards().insert(QStringLiteral("/srv/Work/Alpha"), CardStatus::inProgress);
    start();
    controller.clear();

    // Leaves a valid database without a cards table, so the file opens and reading the rows fails.
    cards().connection().execute(QStringLiteral("ALTER TABLE cards RENAME TO cards_elsewhere"));
    notify();
    // Here the removal is sent for Alpha, after the empty set of folders; with badges switched off
    // only the empty set is.
    EXPECT_EQ(controller.calls(),
        FinderSyncCalls(
            {SetDirectoryURLsCall {}, SetBadgeIdentifierCall {QString(), folder(QStringLiteral("/srv/Work/Alpha"))}}));
    EXPECT_TRUE(extension->statuses().isEmpty());
}

TEST_F(PlenkoFinderSyncExtensionTest, ReadsBesideAnOpenWriteTransactionAndNeverWrites)
{
    const QString alpha = cards().insert(QStringLiteral("/srv/Work/Alpha"), CardStatus::inProgress);
    SQLiteConnection& application = cards().connection();
    // SQLite changes data_version for a connection when another one commits, not for its own
    // commits. Taken before start, so it covers the first load as well.
    const qint64 dataVersion = application.scalarInt(QStringLiteral("PRAGMA data_version")).value();
    start();
    controller.clear();

    // Takes the write lock, so the update below stays uncommitted while the extension reloads.
    application.execute(QStringLiteral("BEGIN IMMEDIATE"));
    cards().setStatus(alpha, CardStatus::complete);
    notify();
    // The committed state, read without waiting for the writer.
    EXPECT_EQ(extension->statuses().value(QStringLiteral("/srv/Work/Alpha")), CardStatus::inProgress);
    EXPECT_EQ(controller.state().directoryURLs, QSet<QUrl>({folder(QStringLiteral("/srv/Work"))}));
    // The reload saw inProgress again, the same as at the start, so there was no badge to send.
    EXPECT_TRUE(takeBadgeCalls().empty());
    application.execute(QStringLiteral("COMMIT"));

    // After the commit the same row reads complete and its badge is sent.
    notify();
    EXPECT_EQ(takeBadgeCalls(),
        std::vector({SetBadgeIdentifierCall {QStringLiteral("complete"), folder(QStringLiteral("/srv/Work/Alpha"))}}));
    // Only the application's own commit since: no other connection wrote.
    EXPECT_EQ(application.scalarInt(QStringLiteral("PRAGMA data_version")).value(), dataVersion);
}

TEST_F(PlenkoFinderSyncExtensionTest, WithoutAnAppGroupItStaysInert)
{
    // Has to come before start. databasePath was worked out in the constructor, so cards still
    // fills the usual file, and the extension has no identifier to find it by.
    fakes.info->values.clear();
    cards().insert(QStringLiteral("/srv/Work/Alpha"), CardStatus::inProgress);
    start();
    notify();
    // Not even the badge images are registered.
    EXPECT_TRUE(controller.calls().empty());
    EXPECT_FALSE(extension->databaseFilePath());
    EXPECT_EQ(center->observerCount(DatabaseChangeNotifier::nameFor(identifier)), 0);
}

TEST_F(PlenkoFinderSyncExtensionTest, LoadsOnceWhenItCannotObserveAndStopsObservingWhenDestroyed)
{
    cards().insert(QStringLiteral("/srv/Work/Alpha"), CardStatus::inProgress);
    center->setRegistrationStatus(NotificationCenter::statusFailed);
    start();
    // The first load does not depend on the registration, so Alpha still gets its badge.
    EXPECT_EQ(controller.calls<SetBadgeIdentifierCall>().size(), 1U);
    controller.clear();
    cards().insert(QStringLiteral("/srv/Work/Beta"), CardStatus::inProgress);
    // Beta is in the database by now, but nobody observes the notification, so no reload picks it
    // up.
    notify();
    EXPECT_TRUE(controller.calls().empty());

    center->setRegistrationStatus(NotificationCenter::statusOk);
    start();
    // Just the new extension counts; the one it replaced had failed to register.
    EXPECT_EQ(center->observerCount(DatabaseChangeNotifier::nameFor(identifier)), 1);
    // Destruction has to remove the observer, or a later delivery would reach an extension that is
    // gone.
    extension.reset();
    EXPECT_EQ(center->observerCount(DatabaseChangeNotifier::nameFor(identifier)), 0);
}

// Without the notification it would never reload; that much is logged, with the reason when known.
TEST_F(PlenkoFinderSyncExtensionTest, ANotificationItCannotObserveIsLoggedWithTheReason)
{
    cards().insert(QStringLiteral("/srv/Work/Alpha"), CardStatus::inProgress);
    const QString prefix = QStringLiteral("The badges will not follow changes to the board: ");
    const QString refused = QStringLiteral("The notification folder /run/x is refused: it is a symbolic link.");
    center->setRegistrationStatus(NotificationCenter::statusFailed);
    center->setProblem(refused);
    {
        // Each capture lives in a block of its own, so it holds the messages of one start only.
        const test::LogCapture log("plenko.finder_sync");
        start();
        EXPECT_EQ(log.messages(), QStringList {prefix + refused});
    }

    // With no reason from the center, the general wording below takes its place after the same
    // prefix.
    center->setProblem(std::nullopt);
    {
        const test::LogCapture log("plenko.finder_sync");
        start();
        EXPECT_EQ(
            log.messages(), QStringList {prefix + QStringLiteral("the change notification could not be observed.")});
    }

    center->setRegistrationStatus(NotificationCenter::statusOk);
    const test::LogCapture log("plenko.finder_sync");
    // A registration that succeeds logs nothing.
    start();
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(PlenkoFinderSyncExtensionPaths, NormalizedPathResolvesDotsAndDropsTrailingSlashes)
{
    // The root keeps its one slash where other paths lose theirs. In /srv/Work/./Alpha/..// the
    // dot goes, then Alpha with the two dots, leaving /srv/Work. Percent escapes are decoded, %20
    // to a space and %25 to a percent sign, and case is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"file:///", "/"},
        {"file:////", "/"},
        {"file:///srv/Work/", "/srv/Work"},
        {"file:///srv/Work/./Alpha/..//", "/srv/Work"},
        {"file:///srv/Wörk%20100%25/", "/srv/Wörk 100%"},
        {"file:///SRV/Work/Alpha/", "/SRV/Work/Alpha"},
    };
    for (const auto& [url, path] : cases)
        EXPECT_EQ(PlenkoFinderSyncExtension::normalizedPath(QUrl(QString::fromUtf8(url))), QString::fromUtf8(path))
            << url;
}

TEST(PlenkoFinderSyncExtensionColors, ParseHexColorTakesSixHexDigitsWithAnOptionalHash)
{
    // Each pair of digits is one channel: #2A78D6 gives 2A, 78 and D6. Space around the text is
    // ignored and either case is accepted. The strings with a plus sign and with 0x have six
    // characters once a hash is taken off, so the length alone does not reject them; each
    // character has to be a hex digit.
    const std::pair<const char*, std::optional<BadgeColor>> cases[] = {
        {"#2A78D6", BadgeColor {0x2A, 0x78, 0xD6}},
        {"eda100", BadgeColor {0xED, 0xA1, 0x00}},
        {" \t#1baf7a\n", BadgeColor {0x1B, 0xAF, 0x7A}},
        {"#FFFFFF", BadgeColor {0xFF, 0xFF, 0xFF}},
        {"##2A78D6", std::nullopt},
        {"#2A78D", std::nullopt},
        {"#2A78D6FF", std::nullopt},
        {"#2A78G6", std::nullopt},
        {"#+A78D6", std::nullopt},
        {"0x2A78", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, color] : cases)
        EXPECT_EQ(PlenkoFinderSyncExtension::parseHexColor(QString::fromUtf8(text)), color) << text;
}

} // namespace
} // namespace plenko
