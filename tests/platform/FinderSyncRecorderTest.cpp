/*
 * Checks that calls made on a FinderSyncController can be written to a file and read back
 * unchanged, and that the environment decides which controller is created. One fixed script of
 * calls drives both an in-memory recorder and the file recorder, so the list kept in memory serves
 * as the expected value for the file. The same script feeds the check of the state that is worked
 * out from the calls.
 */
#include "platform/FileRecordingFinderSyncController.h"
#include "platform/GioEmblemBadgeHost.h"

#include "support/FakeAppGroupPlatform.h"
#include "support/RecordingFinderSyncController.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace plenko {
namespace {

// The slash at the end matters: resolving Alpha/ replaces what follows the last slash, so without
// it the result would be /home/user/Alpha/ and not a folder inside Work.
const QUrl work = QUrl::fromLocalFile(QStringLiteral("/home/user/Work/"));
// Characters that a URL must escape, and some that it need not.
const QUrl odd = QUrl::fromLocalFile(QStringLiteral("/home/user/Ünïcode 100% #1 ?x=y/"));

// Seven calls that strain the record: quotes and a line feed in a label, an empty image name, the
// root folder, an empty identifier and an empty folder list. The badge on odd is set and later
// taken away, while the one on Alpha/ stays.
void makeCalls(FinderSyncController& controller)
{
    controller.setBadgeImage(BadgeImage {QStringLiteral("circle.lefthalf.filled"), QStringLiteral("In Progress"),
                                 BadgeColor {0x2A, 0x78, 0xD6}},
        QStringLiteral("In Progress"), QStringLiteral("in_progress"));
    controller.setBadgeImage(BadgeImage {QString(), QStringLiteral("Say \"hi\"\nnow"), BadgeColor {0, 0, 255}},
        QStringLiteral("Waiting on Others"), QStringLiteral("waiting"));
    controller.setDirectoryURLs({work, odd, QUrl::fromLocalFile(QStringLiteral("/"))});
    controller.setBadgeIdentifier(QStringLiteral("in_progress"), odd);
    controller.setBadgeIdentifier(QStringLiteral("waiting"), work.resolved(QUrl(QStringLiteral("Alpha/"))));
    controller.setBadgeIdentifier(QString(), odd);
    controller.setDirectoryURLs({});
}

TEST(FinderSyncRecorder, FileRecordReadsBackAsTheCallsMadeInProcess)
{
    test::TempDir temp;
    const QString file = temp.filePath(QStringLiteral("calls.jsonl"));
    test::RecordingFinderSyncController inProcess;
    FileRecordingFinderSyncController recorder(file);
    makeCalls(inProcess);
    makeCalls(recorder);

    ASSERT_EQ(inProcess.calls().size(), 7U);
    EXPECT_EQ(FileRecordingFinderSyncController::read(file), inProcess.calls());

    // A second process recording into the same file appends after the first.
    FileRecordingFinderSyncController second(file);
    second.setBadgeIdentifier(QStringLiteral("complete"), work);
    const FinderSyncCalls both = FileRecordingFinderSyncController::read(file);
    ASSERT_EQ(both.size(), 8U);
    EXPECT_EQ(both.back(), FinderSyncCall(SetBadgeIdentifierCall {QStringLiteral("complete"), work}));
}

TEST(FinderSyncRecorder, ReaderSkipsWhatIsNotARecordedCall)
{
    test::TempDir temp;
    EXPECT_TRUE(FileRecordingFinderSyncController::read(temp.filePath(QStringLiteral("missing"))).empty());

    // Two of these seven lines are whole, well-formed calls. The others have a colour or a URL
    // list of the wrong type, an unknown call name, no JSON at all, or an end cut off in
    // mid-write. An empty identifier is a valid call and must be kept.
    const QString file = temp.writeFile(QStringLiteral("calls.jsonl"),
        "not json\n"
        "{\"call\":\"setBadgeIdentifier\",\"identifier\":\"complete\",\"url\":\"file:///a/\"}\n"
        "{\"call\":\"setBadgeImage\",\"identifier\":\"x\",\"color\":\"blue\"}\n"
        "{\"call\":\"launchRockets\"}\n"
        "{\"call\":\"setDirectoryURLs\",\"urls\":\"file:///a/\"}\n"
        "{\"call\":\"setBadgeIdentifier\",\"identifier\":\"\",\"url\":\"file:///a/\"}\n"
        "{\"call\":\"setBadgeIdentifier\",\"ident");
    const QUrl a(QStringLiteral("file:///a/"));
    EXPECT_EQ(FileRecordingFinderSyncController::read(file),
        FinderSyncCalls({SetBadgeIdentifierCall {QStringLiteral("complete"), a}, SetBadgeIdentifierCall {{}, a}}));
}

TEST(FinderSyncRecorder, StateIsWhatTheCallsLeaveShown)
{
    test::RecordingFinderSyncController controller;
    // No folder list has been sent yet, so the state holds no set at all.
    EXPECT_FALSE(controller.state().directoryURLs);
    makeCalls(controller);
    controller.setDirectoryURLs({work});

    const test::FinderSyncState state = controller.state();
    EXPECT_EQ(state.directoryURLs, QSet<QUrl>({work}));
    EXPECT_EQ(state.badgeImages.keys(), QStringList({QStringLiteral("in_progress"), QStringLiteral("waiting")}));
    // The badge on Alpha/ outlives the empty folder list that ends makeCalls, so the state does
    // not drop badges when folders leave.
    QMap<QUrl, QString> badges;
    badges.insert(work.resolved(QUrl(QStringLiteral("Alpha/"))), QStringLiteral("waiting"));
    EXPECT_EQ(state.badgeIdentifiers, badges);
    EXPECT_EQ(controller.calls<SetBadgeIdentifierCall>().size(), 3U);
}

TEST(FinderSyncRecorder, TheVariableChoosesTheRecorder)
{
    test::TempDir temp;
    const QString file = temp.filePath(QStringLiteral("calls.jsonl"));
    test::FakeEnvironment environment;

    EXPECT_NE(dynamic_cast<GioEmblemBadgeHost*>(createFinderSyncController(environment).get()), nullptr);
    // A variable that is set but empty counts as not set.
    environment.values.insert(QString::fromLatin1(finderSyncRecordVariable), QString());
    EXPECT_NE(dynamic_cast<GioEmblemBadgeHost*>(createFinderSyncController(environment).get()), nullptr);

    environment.values.insert(QString::fromLatin1(finderSyncRecordVariable), file);
    // The controller is a temporary and is gone before the file is read.
    createFinderSyncController(environment)->setDirectoryURLs({work});
    EXPECT_EQ(FileRecordingFinderSyncController::read(file), FinderSyncCalls({SetDirectoryURLsCall {{work}}}));
}

} // namespace
} // namespace plenko
