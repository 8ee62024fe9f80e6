/*
 * Checks how an App Group identifier is chosen and judged, how it turns into a container folder,
 * and how the badge setting is read from a preference suite named by that identifier. Most tests
 * go through AppGroupContainer::resolve, which takes the identifier from the information key or
 * else the environment, then builds the path from the data folder or, when that is empty, from the
 * home directory. Resolving only works out a path; ensureDirectory is the later step that touches
 * the disk, and its failures arrive as AppGroupError. Fakes and temporary folders are local to a
 * test, so no test relies on another.
 */
#include "storage/AppGroupContainer.h"
#include "platform/JsonPreferenceSuite.h"
#include "storage/AppGroupError.h"
#include "storage/PlenkoSettings.h"
#include "support/FakeAppGroupPlatform.h"
#include "support/SQLiteFixtures.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace plenko;
using plenko::test::expectThrows;

namespace {

// The build must carry this same value: TheBuildCarriesTheConfiguredIdentifier compares it with
// the bundled dictionary, so it cannot be changed here alone.
const QString configured = QStringLiteral("K4T7Q2WZ8N.group.io.fennimark.Plenko");
// Compared as a whole with the error's description, so a rewording of the message has to be made
// here too.
const QString notConfiguredText = QStringLiteral(
    "No App Group identifier. Set PLENKO_APP_GROUP_IDENTIFIER when configuring the build with CMake and build again, "
    "or set the PLENKO_APP_GROUP environment variable.");

// The text is judged as it stands, without trimming: " .starts.with.a.blank" passes, though after
// trimming it would begin with a dot like ".hidden", which is refused.
TEST(AppGroupContainer, UsableIdentifiers)
{
    struct Case {
        QString candidate;
        bool usable;
    };
    // The length 8 in the NUL case counts three letters, the NUL and four more letters. Without it
    // the text would end at the NUL, and the harmless "nul" would be tested instead.
    const std::vector<Case> cases = {
        {configured, true},
        {QStringLiteral(" .starts.with.a.blank"), true},
        {QString(), false},
        {QStringLiteral(".hidden"), false},
        {QStringLiteral("$(TEAM_ID).group"), false},
        {QStringLiteral("group.REPLACE_WITH_TEAM"), false},
        // The identifier becomes a folder, a preference file and a notification name.
        {QStringLiteral("a/b"), false},
        {QStringLiteral("../escape"), false},
        {QStringLiteral(".."), false},
        {QString::fromUtf16(u"nul\0byte", 8), false},
        {QStringLiteral("line\nbreak"), false},
        {QStringLiteral("tab\there"), false},
        {QStringLiteral("del\u007F"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppGroupContainer::isUsableIdentifier(c.candidate), c.usable) << c.candidate.toStdString();
}

TEST(AppGroupContainer, TheInformationKeyWinsThenTheEnvironment)
{
    test::FakeAppGroupPlatform fakes;
    const QString key = QStringLiteral("PlenkoAppGroupIdentifier");
    const QString variable = QStringLiteral("PLENKO_APP_GROUP");

    // The two sources hold different values, so the result shows which one was read.
    fakes.info->values[key] = configured;
    fakes.environment->values[variable] = QStringLiteral("other.group");
    EXPECT_EQ(AppGroupContainer::configuredIdentifier(fakes.platform()), configured);

    // An unusable value under the key does not end the search; it falls through to the
    // environment. The number 42 stands for a value of the wrong type, which must not be taken as
    // the text "42".
    for (const QVariant& unusable : {QVariant(QStringLiteral("$(TEAM).group")), QVariant(42), QVariant(QString())}) {
        fakes.info->values[key] = unusable;
        EXPECT_EQ(AppGroupContainer::configuredIdentifier(fakes.platform()), QStringLiteral("other.group"));
    }

    for (const QString& bad : {QString(), QStringLiteral(".x"), QStringLiteral("REPLACE_WITH_ID")}) {
        fakes.info->values[key] = bad;
        // The variable set further up would still answer here, so it is removed to leave no source
        // at all.
        fakes.environment->values.clear();
        expectThrows<AppGroupError>([&] { AppGroupContainer::resolve(fakes.platform()); },
            [](const AppGroupError& e) {
                EXPECT_EQ(e.kind, AppGroupError::Kind::identifierNotConfigured);
                EXPECT_EQ(e.description(), notConfiguredText);
            });
    }
}

// Reads the real dictionary instead of the fake one, so it holds only in a build configured with
// that identifier. An unknown key gives no value, not an empty one.
TEST(AppGroupContainer, TheBuildCarriesTheConfiguredIdentifier)
{
    EXPECT_EQ(BundledInfoDictionary().object(QStringLiteral("PlenkoAppGroupIdentifier")), QVariant(configured));
    EXPECT_EQ(BundledInfoDictionary().object(QStringLiteral("Other")), std::nullopt);
}

TEST(AppGroupContainer, ResolvesThroughTheDataFolderOrFallsBackToTheRealHome)
{
    test::TempDir dir;
    test::FakeAppGroupPlatform fakes;
    fakes.info->values[QStringLiteral("PlenkoAppGroupIdentifier")] = configured;
    // This folder is named but not created, which lets the check after resolving show that nothing
    // was made on disk.
    fakes.locator->dataHome = dir.filePath(QStringLiteral("data"));
    const AppGroupContainer viaData = AppGroupContainer::resolve(fakes.platform());
    EXPECT_EQ(viaData,
        (AppGroupContainer {configured, QUrl::fromLocalFile(dir.filePath("data/") + configured),
            AppGroupContainer::Route::entitlement}));
    EXPECT_FALSE(QFileInfo::exists(viaData.path())) << "resolving creates nothing";

    // Emptying the data folder is what switches the route. The two homes differ, so the path also
    // shows that the recorded home goes before the one of the process.
    fakes.locator->dataHome.clear();
    fakes.users->recorded = dir.filePath(QStringLiteral("home"));
    fakes.users->processHome = dir.filePath(QStringLiteral("other"));
    const AppGroupContainer fallback = AppGroupContainer::resolve(fakes.platform());
    EXPECT_EQ(fallback.path(), dir.filePath(QStringLiteral("home/Library/Group Containers/")) + configured);
    EXPECT_EQ(fallback.route, AppGroupContainer::Route::homeDirectoryFallback);

    // No recorded home and an empty one are treated alike: both lead to the home of the process.
    // The resulting URL ends in a slash, as that of a folder.
    for (const std::optional<QString>& recorded : {std::optional<QString>(), std::optional<QString>(QString())}) {
        fakes.users->recorded = recorded;
        EXPECT_EQ(AppGroupContainer::realHomeDirectory(fakes.platform()).toLocalFile(),
            dir.filePath(QStringLiteral("other/")));
    }
}

// The fallback stays absolute for every absolute home, "/" included; a home that is not absolute gives a
// container that is refused before anything is created under the working directory.
TEST(AppGroupContainer, TheFallbackIsAbsoluteForEveryHomeAndARelativeOneIsRefused)
{
    test::FakeAppGroupPlatform fakes;
    fakes.info->values[QStringLiteral("PlenkoAppGroupIdentifier")] = configured;
    // Has no leading slash, so the expected paths below add exactly one.
    const QString below = QStringLiteral("Library/Group Containers/") + configured;
    struct Case {
        QString home;
        QString container;
    };
    // The home is cleaned before it is joined. For "/" the result is "/Library/Group
    // Containers/…"; adding a slash to the home without looking would give "//Library/…".
    const std::vector<Case> cases = {
        {QStringLiteral("/"), u'/' + below},
        {QStringLiteral("//"), u'/' + below},
        {QStringLiteral("/home/ana/"), QStringLiteral("/home/ana/") + below},
        {QStringLiteral("/home//ana/."), QStringLiteral("/home/ana/") + below},
    };
    for (const Case& c : cases) {
        fakes.users->recorded = c.home;
        EXPECT_EQ(AppGroupContainer::resolve(fakes.platform()).path(), c.container) << c.home.toStdString();
    }

    test::TempDir dir;
    const QString previous = QDir::currentPath();
    // The working directory belongs to the whole process, so it is put back even if something
    // throws. Declared after dir, the guard runs before dir is destroyed.
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
    QDir::setCurrent(dir.path());
    fakes.users->recorded = QStringLiteral("relative/home");
    // Resolving accepts the relative home without complaint; the refusal comes only from
    // ensureDirectory.
    const AppGroupContainer relative = AppGroupContainer::resolve(fakes.platform());
    expectThrows<AppGroupError>([&] { relative.ensureDirectory(); },
        [&](const AppGroupError& e) {
            EXPECT_EQ(e.kind, AppGroupError::Kind::containerUnreachable);
            EXPECT_EQ(e.description(),
                QStringLiteral("Could not use the App Group container at relative/home/") + below
                    + QStringLiteral(".\nNo data folder is known for this user; this path was constructed by "
                                     "hand. The badge service may not be able to reach it.\nUnderlying error: "
                                     "the path is not absolute"));
        });
    // Looks for the first component, so that a partly made path would be noticed too.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("relative")))) << "nothing made in the working folder";
}

TEST(AppGroupContainer, EnsureDirectoryCreatesOrReportsTheContainer)
{
    test::TempDir dir;
    const AppGroupContainer container {
        configured, QUrl::fromLocalFile(dir.filePath(QStringLiteral("a/b/c"))), AppGroupContainer::Route::entitlement};
    // None of a, a/b and a/b/c exists yet, so the parents have to be made as well.
    container.ensureDirectory();
    EXPECT_TRUE(QFileInfo(container.path()).isDir());
    dir.writeFile(QStringLiteral("a/b/c/keep"), "x");
    // A second call on an existing container must succeed and leave its contents alone, which the
    // file "keep" shows.
    container.ensureDirectory();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("a/b/c/keep"))));

    const QString file = dir.writeFile(QStringLiteral("plain-file"));
    // Two ways to be blocked: the path itself is a plain file, or one of its parents is.
    for (const QString& path : {file, QString(file + QStringLiteral("/below"))}) {
        // The fallback route is given by hand because the message quotes the sentence that belongs
        // to the route.
        const AppGroupContainer blocked {
            configured, QUrl::fromLocalFile(path), AppGroupContainer::Route::homeDirectoryFallback};
        expectThrows<AppGroupError>([&] { blocked.ensureDirectory(); },
            [&](const AppGroupError& e) {
                EXPECT_EQ(e.kind, AppGroupError::Kind::containerUnreachable);
                EXPECT_EQ(e.container, blocked);
                // The system's part of the text is taken from the error itself, so the test does
                // not depend on its wording; below it only has to be non-empty.
                EXPECT_EQ(e.description(),
                    QStringLiteral("Could not use the App Group container at ") + path
                        + QStringLiteral(".\nNo data folder is known for this user; this path "
                                         "was constructed by hand. The badge service may "
                                         "not be able to reach it.\nUnderlying error: ")
                        + e.underlying);
                EXPECT_FALSE(e.underlying.isEmpty());
            });
    }
    EXPECT_EQ(AppGroupContainer::routeSentence(AppGroupContainer::Route::entitlement),
        QStringLiteral("Resolved through the App Group identifier built into Plenko or taken from PLENKO_APP_GROUP, in "
                       "the data folder both processes reach."));
    EXPECT_EQ(AppGroupContainer::routeRawValue(AppGroupContainer::Route::homeDirectoryFallback),
        QStringLiteral("homeDirectoryFallback"));
}

TEST(PlenkoSettings, ShowBadgesInFinderIsTrueUnlessAFalseBooleanIsStored)
{
    test::TempDir dir;
    const JsonPreferenceSuiteProvider provider(dir.path());
    const auto settings = PlenkoSettings::open(provider, configured);
    // A failed open gives an empty result, so the test must stop here before the pointer is used.
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->showBadgesInFinder());
    settings->defaults->setValue(QStringLiteral("showBadgesInFinder"), false);
    EXPECT_FALSE(settings->showBadgesInFinder());
    // The text "false" and the number 0 would both become false through QVariant::toBool. The
    // setting stays true for them, because only a stored boolean counts.
    settings->defaults->setValue(QStringLiteral("showBadgesInFinder"), QStringLiteral("false"));
    EXPECT_TRUE(settings->showBadgesInFinder());
    settings->defaults->setValue(QStringLiteral("showBadgesInFinder"), qint64(0));
    EXPECT_TRUE(settings->showBadgesInFinder());

    // The identifier names the preference file, so one with a slash opens nothing instead of
    // reaching into a folder "a".
    EXPECT_FALSE(PlenkoSettings::open(provider, QStringLiteral("a/b")));
}

} // namespace
