/*
 * Checks which autostart file decides whether the badge program starts at login, and how the
 * folders for it are found. The fixture lays out one user folder and two system folders below a
 * temporary directory, and put fills or empties them before a freshly built AutostartEntry is
 * asked. Writing is tested against the same layout, so that what writeUserEntry stores is also
 * what isEnabled then reads. The last test needs no files: it feeds environment variables to
 * inSession and compares the resulting paths.
 */
#include "platform/AutostartEntry.h"

#include "platform/PlatformError.h"
#include "support/FakeAppGroupPlatform.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <sys/stat.h>

namespace plenko {
namespace {

const QString fileName = QStringLiteral("plenko-finder-sync.desktop");
const QByteArray plain = "[Desktop Entry]\nType=Application\nName=Badges\nExec=/usr/bin/plenko-finder-sync\n";

// The base text ends in a newline and has a single group, so the added line becomes a key of
// Desktop Entry. A caller may pass two keys at once with a newline between them.
QByteArray with(const QByteArray& line)
{
    return plain + line + '\n';
}

class AutostartEntryTest : public ::testing::Test {
protected:
    // The two system folders are listed in order of precedence, xdg1 before xdg2. None of the
    // three folders is created here, so an entry can be asked about folders that do not exist yet.
    AutostartEntry entry() const
    {
        return AutostartEntry(fileName, temp.filePath(QStringLiteral("config/autostart")),
            {temp.filePath(QStringLiteral("xdg1/autostart")), temp.filePath(QStringLiteral("xdg2/autostart"))});
    }
    // An absent value deletes the file instead of skipping it. The cases share one temporary
    // directory, so a file left by the case before could otherwise decide the next one.
    void put(const QString& folder, const std::optional<QByteArray>& contents) const
    {
        if (contents)
            temp.writeFile(folder + u'/' + fileName, *contents);
        else
            QFile::remove(temp.filePath(folder + u'/' + fileName));
    }

    test::TempDir temp;
};

TEST_F(AutostartEntryTest, TheFirstFolderWithTheEntryDecidesAndItsSwitchesTurnItOff)
{
    struct Case {
        const char* what;
        std::optional<QByteArray> user;
        std::optional<QByteArray> system; // in the first system folder
        std::optional<QByteArray> later; // in the second
        bool enabled;
    };
    // In the fourth case xdg1 says Hidden=true while xdg2 holds an entry that would start. The
    // answer is still false, because the search ends at the first folder that has the file and
    // does not merge the two.
    const std::vector<Case> cases = {
        {"no entry anywhere", std::nullopt, std::nullopt, std::nullopt, false},
        {"a system entry", std::nullopt, plain, std::nullopt, true},
        {"a system entry in a later folder", std::nullopt, std::nullopt, plain, true},
        {"the first system folder hides the later one", std::nullopt, with("Hidden=true"), plain, false},
        {"the user's entry hides the system one", with("Hidden=true"), plain, std::nullopt, false},
        {"the user's entry switches GNOME's key off", with("X-GNOME-Autostart-enabled=false"), plain, std::nullopt,
            false},
        {"the user's entry turns it back on", plain, with("Hidden=true"), std::nullopt, true},
        {"a user entry alone", plain, std::nullopt, std::nullopt, true},
        {"switches that say on", with("Hidden=false\nX-GNOME-Autostart-enabled=true"), std::nullopt, std::nullopt,
            true},
        {"a value that is no Boolean switches nothing", with("Hidden=sometimes"), std::nullopt, std::nullopt, true},
        {"a user file that is no desktop entry stands for one the session skips", QByteArray("not an entry\n"), plain,
            std::nullopt, false},
        {"keys outside the Desktop Entry group do not count",
            plain + "[Desktop Action other]\nName=Other\nHidden=true\n", std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(QStringLiteral("config/autostart"), c.user);
        put(QStringLiteral("xdg1/autostart"), c.system);
        put(QStringLiteral("xdg2/autostart"), c.later);
        // The entry is built anew after the three files are in place, so nothing read for an
        // earlier case can be carried over.
        EXPECT_EQ(entry().isEnabled(), c.enabled);
    }
}

TEST_F(AutostartEntryTest, WritingTheUsersEntryMakesTheFolderAndOverridesTheSystemOne)
{
    put(QStringLiteral("xdg1/autostart"), with("Hidden=true"));
    // Starting from a disabled system entry matters: the later true can then only come from the
    // user's file.
    ASSERT_FALSE(entry().isEnabled());

    entry().writeUserEntry(plain);
    EXPECT_EQ(entry().decidingFile(), entry().userFile());
    EXPECT_TRUE(entry().isEnabled());
    QFile written(entry().userFile());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), plain);

    // A folder that cannot be made is a readable failure.
    const AutostartEntry blocked(fileName, temp.writeFile(QStringLiteral("a file")) + QStringLiteral("/autostart"), {});
    // The parent of this autostart folder is a regular file, so making the folder fails even for
    // root, whom a mere lack of permission would not stop.
    EXPECT_THROW(blocked.writeUserEntry(plain), PlatformError);
}

TEST(AutostartEntryFolders, FollowTheBaseDirectoryVariables)
{
    struct Case {
        const char* what;
        QHash<QString, QString> environment;
        QString user;
        QStringList system;
    };
    // The trailing slash of /cfg/ must not be doubled in the result. In the last case
    // xdg::/srv/xdg splits into a relative path, an empty one and /srv/xdg, of which only the last
    // is kept.
    const std::vector<Case> cases = {
        {"the defaults", {{QStringLiteral("HOME"), QStringLiteral("/home/ada")}},
            QStringLiteral("/home/ada/.config/autostart"), {QStringLiteral("/etc/xdg/autostart")}},
        {"both set",
            {{QStringLiteral("HOME"), QStringLiteral("/home/ada")},
                {QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/cfg/")},
                {QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral("/opt/xdg:/etc/xdg")}},
            QStringLiteral("/cfg/autostart"),
            {QStringLiteral("/opt/xdg/autostart"), QStringLiteral("/etc/xdg/autostart")}},
        {"relative values are ignored",
            {{QStringLiteral("HOME"), QStringLiteral("/home/ada")},
                {QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("cfg")},
                {QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral("xdg::/srv/xdg")}},
            QStringLiteral("/home/ada/.config/autostart"), {QStringLiteral("/srv/xdg/autostart")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::FakeEnvironment environment;
        // The variables come from the case alone, so the expected paths do not depend on the
        // account that runs the tests.
        environment.values = c.environment;
        const AutostartEntry entry = AutostartEntry::inSession(fileName, environment);
        EXPECT_EQ(entry.userDirectory(), c.user);
        EXPECT_EQ(entry.systemDirectories(), c.system);
        EXPECT_EQ(entry.userFile(), c.user + u'/' + fileName);
    }
}

} // namespace
} // namespace plenko
