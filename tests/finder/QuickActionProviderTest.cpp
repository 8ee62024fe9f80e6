/*
 * Checks how QuickActionProvider turns raw byte strings, each a path or a file URL, into folders
 * and puts them on the board. A table of inputs tests foldersOf alone, with a folder count or an
 * error text as each result. The other tests call addToPlenkoBoard with an AppModel built on fakes
 * and temporary folders. An accepted call requests activation before it returns, while the cards
 * appear only after start-up, so activations are counted directly but the board is waited for.
 */
#include "finder/QuickActionProvider.h"

#include "app/AppModel.h"
#include "desktop/DesktopApplication.h"
#include "platform/JsonPreferenceSuite.h"
#include "support/FakeAppGroupPlatform.h"
#include "support/FakeDesktop.h"
#include "support/FakeNotificationCenter.h"
#include "support/TempDir.h"

#include <QFile>
#include <QSysInfo>
#include <QtCore/qtestsupport_core.h>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <sys/stat.h>
#include <variant>
#include <vector>

namespace plenko {
namespace {

constexpr int patience = 20000; // milliseconds; a bound against a hang only

QByteArray bytes(const QString& path)
{
    return QFile::encodeName(path);
}

// Everything but unreserved characters and slashes is escaped, so "Beta two" ends in "Beta%20two".
// An empty host gives the usual three slashes, since the path brings its own first one. The host
// goes in unescaped, which lets a case pass a user along with it.
QByteArray fileUrl(const QString& host, const QString& path)
{
    return QStringLiteral("file://").toUtf8() + host.toUtf8() + QUrl::toPercentEncoding(path, "/");
}

class QuickActionProviderTest : public ::testing::Test {
protected:
    QuickActionProviderTest()
    {
        fakes.info->values.insert(QStringLiteral("PlenkoAppGroupIdentifier"), QStringLiteral("test.group"));
        fakes.locator->dataHome = temp.filePath(QStringLiteral("data"));
    }

    // Each model gets its own fakes for notifications, panel and pasteboard, but shares the
    // fixture's application by plain pointer, so it must be destroyed before the fixture is.
    std::unique_ptr<AppModel> makeApp()
    {
        return std::make_unique<AppModel>(AppPlatform {fakes.platform(),
            std::make_shared<test::FakeNotificationCenter>(),
            std::make_shared<JsonPreferenceSuite>(temp.filePath(QStringLiteral("standard.json"))),
            BoardPlatform::system(std::make_shared<test::FakeOpenPanel>(), std::make_shared<test::FakePasteboard>()),
            &application});
    }
    // The names of the board's cards once it holds count of them.
    QStringList namesOnceThereAre(AppModel& app, qsizetype count)
    {
        // The board is null until start-up has got that far. A timeout is recorded as a failure
        // but does not end the test; the names found so far are returned, or none without a board.
        EXPECT_TRUE(QTest::qWaitFor([&] { return app.board() && app.board()->cards().size() == count; }, patience));
        QStringList names;
        if (app.board()) {
            for (const Card& card : app.board()->cards())
                names.append(card.displayName);
        }
        return names;
    }

    // Must stay the first member: the folders and the file below are made in it by their
    // initialisers, which run in order of declaration.
    test::TempDir temp;
    test::FakeAppGroupPlatform fakes;
    DesktopApplication application {[] {}};
    QString alpha = temp.makeFolder(QStringLiteral("work/Alpha"));
    QString beta = temp.makeFolder(QStringLiteral("work/Beta two"));
    QString file = temp.writeFile(QStringLiteral("work/notes.txt"), "notes");
};

TEST_F(QuickActionProviderTest, OnlyFoldersNamedByPathsAndLocalFileUrlsAreTaken)
{
    const QString link = temp.filePath(QStringLiteral("work/link to Alpha"));
    ASSERT_TRUE(QFile::link(alpha, link));
    const QString odd = temp.makeFolder(QStringLiteral("work/line\nbreak"));
    const QString loop = temp.filePath(QStringLiteral("work/loop"));
    // The link names itself as its target, so resolving it fails with an error instead of finding
    // nothing.
    ASSERT_TRUE(QFile::link(loop, loop));
    const QString dangling = temp.filePath(QStringLiteral("work/dangling"));
    ASSERT_TRUE(QFile::link(temp.filePath(QStringLiteral("work/nothing")), dangling));
    const QString pipe = temp.filePath(QStringLiteral("work/pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Each round adds 9 bytes that lead back to the same folder, so the path stays correct in
    // meaning and fails for its length alone.
    QByteArray longPath = bytes(alpha);
    while (longPath.size() <= PATH_MAX)
        longPath += "/../Alpha";
    // The byte 0xe9 on its own is not valid UTF-8, so this folder exists but its name cannot
    // become a QString unchanged. It is therefore made and removed with system calls on the raw
    // bytes.
    const QByteArray latin = bytes(temp.path()) + QByteArray("/work/caf\xe9", 10);
    ASSERT_EQ(::mkdir(latin.constData(), 0700), 0);
    // QTemporaryDir cannot remove a name that is no text.
    const std::unique_ptr<const char, void (*)(const char*)> removeLatin(
        latin.constData(), [](const char* path) { ::rmdir(path); });

    struct Case {
        const char* what;
        QList<QByteArray> items;
        std::variant<qsizetype, QString> result; // how many folders, or the error text
    };
    const QString foldersNotFiles = QuickActionProvider::foldersNotFilesText();
    const QString unreadable = QuickActionProvider::unreadableSelectionText();
    // One usable folder is enough for success, and the other items are then dropped silently. With
    // no folder, a single regular file decides for the "folders, not files" text, and otherwise
    // the selection counts as unreadable. The NUL cases matter because a C string ends there: cut
    // short, the path would name Alpha, which exists. Their byte arrays need an explicit length
    // for the same reason.
    const std::vector<Case> cases = {
        {"two folders and a file", {bytes(alpha), bytes(file), bytes(beta)}, qsizetype(2)},
        {"files only", {bytes(file)}, foldersNotFiles},
        // Only a file is told to be one; whatever else is no folder could not be read.
        {"a path that no longer exists", {bytes(alpha) + "-gone"}, unreadable},
        {"a file beside a path that no longer exists", {bytes(alpha) + "-gone", bytes(file)}, foldersNotFiles},
        {"a path longer than the system takes", {longPath}, unreadable},
        {"a name longer than the system takes", {bytes(temp.path()) + '/' + QByteArray(NAME_MAX + 1, 'n')}, unreadable},
        {"a link that leads to itself", {bytes(loop)}, unreadable},
        {"a link to nothing", {bytes(dangling)}, unreadable},
        {"a pipe", {bytes(pipe)}, unreadable},
        {"a link to a folder", {bytes(link)}, qsizetype(1)},
        {"a name with a line break", {bytes(odd)}, qsizetype(1)},
        {"a name that is not UTF-8", {latin}, unreadable},
        {"file URLs of this host",
            {fileUrl({}, beta), fileUrl(QStringLiteral("localhost"), alpha),
                fileUrl(QSysInfo::machineHostName(), alpha)},
            qsizetype(3)},
        {"a file URL whose bytes are not UTF-8", {QByteArrayLiteral("file://") + latin.toPercentEncoding("/")},
            unreadable},
        {"nothing", {}, unreadable},
        {"a relative path", {QByteArrayLiteral("work/Alpha")}, unreadable},
        {"a URL of another kind", {QByteArrayLiteral("sftp://example.com/home/ada")}, unreadable},
        {"a file URL of another host", {fileUrl(QStringLiteral("elsewhere.example"), alpha)}, unreadable},
        {"a file URL with a query", {fileUrl({}, alpha) + "?x=1"}, unreadable},
        {"a file URL with a user", {fileUrl(QStringLiteral("ada@localhost"), alpha)}, unreadable},
        {"a file URL without a path", {QByteArrayLiteral("file://localhost")}, unreadable},
        {"a path holding a NUL", {bytes(alpha) + QByteArray("\0/x", 3)}, unreadable},
        {"a file URL whose path holds a NUL once decoded", {fileUrl({}, alpha) + "%00/x"}, unreadable},
        {"a file URL whose path ends in a NUL once decoded", {fileUrl({}, alpha) + "%00"}, unreadable},
        {"the same folder named again and again", QList<QByteArray>(1000, bytes(alpha)), qsizetype(1)},
        {"a folder named again after another", {bytes(alpha), bytes(beta), bytes(alpha), bytes(beta)}, qsizetype(2)},
        {"what is not usable is passed over", {QByteArrayLiteral("sftp://example.com/x"), bytes(alpha)}, qsizetype(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = QuickActionProvider::foldersOf(c.items);
        if (const qsizetype* count = std::get_if<qsizetype>(&c.result)) {
            // Has to be an ASSERT, since std::get below throws on the wrong alternative. The error
            // text after it is read only when the check fails.
            ASSERT_TRUE(std::holds_alternative<QList<QUrl>>(result)) << std::get<QString>(result).toStdString();
            EXPECT_EQ(std::get<QList<QUrl>>(result).size(), *count);
        } else {
            // Comparing whole variants also fails when a folder list came back instead of a text.
            EXPECT_EQ(result, (std::variant<QList<QUrl>, QString>(std::get<QString>(c.result))));
        }
    }
    // In the order given, as local folders.
    EXPECT_EQ(QuickActionProvider::foldersOf({bytes(beta), bytes(file), fileUrl({}, alpha)}),
        (std::variant<QList<QUrl>, QString>(QList<QUrl> {QUrl::fromLocalFile(beta), QUrl::fromLocalFile(alpha)})));
}

TEST_F(QuickActionProviderTest, FoldersAreAddedInOrderAfterStartUpAndTheApplicationComesToTheFront)
{
    const auto app = makeApp();
    QSignalSpy activations(&application, &DesktopApplication::activationRequested);
    // Made before start-up, as a request that came early would find it: the adding waits for the start.
    QuickActionProvider provider(app.get(), &application);

    EXPECT_EQ(
        provider.addToPlenkoBoard({bytes(alpha), bytes(file), bytes(beta)}, QStringLiteral("token-7")), std::nullopt);
    // No wait comes before this, so the signal has to be emitted within the call. The ASSERT also
    // protects first() below from an empty list.
    ASSERT_EQ(activations.count(), 1);
    EXPECT_EQ(activations.first().first().toString(), QStringLiteral("token-7"));
    EXPECT_EQ(namesOnceThereAre(*app, 2), (QStringList {QStringLiteral("Alpha"), QStringLiteral("Beta two")}));
    EXPECT_EQ(app->board()->errorMessage(), std::nullopt);

    // A folder on the board already is the board's to decide about; the caller hears of no error.
    EXPECT_EQ(provider.addToPlenkoBoard({bytes(alpha)}), std::nullopt);
    // The application comes forward even though Alpha was on the board before, so the count rises
    // from 1 to 2.
    EXPECT_EQ(activations.count(), 2);

    // Files only: the text, and the application stays where it is.
    EXPECT_EQ(provider.addToPlenkoBoard({bytes(file)}), QuickActionProvider::foldersNotFilesText());
    EXPECT_EQ(provider.addToPlenkoBoard({}), QuickActionProvider::unreadableSelectionText());
    // Still 2: neither refused selection asked for activation.
    EXPECT_EQ(activations.count(), 2);
    EXPECT_EQ(namesOnceThereAre(*app, 2).size(), 2);
}

TEST_F(QuickActionProviderTest, WithoutTheApplicationModelItIsNotReady)
{
    auto app = makeApp();
    QuickActionProvider provider(app.get(), &application);
    // The model goes while the provider still refers to it, so the provider has to notice this
    // before it uses the model.
    app.reset();
    QSignalSpy activations(&application, &DesktopApplication::activationRequested);
    EXPECT_EQ(provider.addToPlenkoBoard({bytes(alpha)}), QuickActionProvider::notReadyText());
    // What is not a folder says so first.
    EXPECT_EQ(provider.addToPlenkoBoard({bytes(file)}), QuickActionProvider::foldersNotFilesText());
    // Neither the missing model nor the refused file may bring the application to the front.
    EXPECT_EQ(activations.count(), 0);
}

} // namespace
} // namespace plenko
