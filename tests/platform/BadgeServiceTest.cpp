/*
 * Tests the service that turns the badge process on at login, starts it and tells whether it runs.
 * Its folders lie in a temporary directory and its launcher is a lambda that only records the
 * call, so no program is really started. Enabling is judged from outside, by desktop-file-validate
 * and by GLib's own parsers, and the generated text is also compared with the installed template.
 * Whether the process runs is read from a lock, which the test takes and releases itself.
 */
#include "platform/BadgeService.h"

#include "platform/DesktopEntryText.h"
#include "platform/PlatformError.h"
#include "platform/RuntimeLock.h"
#include "support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <glib.h>

#include <memory>
#include <optional>

namespace plenko {
namespace {

// desktop-file-validate's verdict on a file: empty when it passes, else what it said.
std::optional<QString> validationProblems(const QString& file)
{
    // A missing tool is reported as a problem, so the test fails with a clear reason instead of
    // passing unchecked.
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        return QStringLiteral("desktop-file-validate is missing (desktop-file-utils)");
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, {file});
    validate.waitForFinished();
    const QString said = QString::fromLocal8Bit(validate.readAll()).trimmed();
    // Output counts as a problem even with exit code 0, so mere warnings fail the test too. A
    // silent failure still gets a text, because an empty one would say nothing in the test's
    // message.
    if (validate.exitCode() != 0 || !said.isEmpty())
        return said.isEmpty() ? QStringLiteral("failed") : said;
    return std::nullopt;
}

class LinuxBadgeServiceTest : public ::testing::Test {
protected:
    // The launcher keeps a pointer to the fixture rather than copies, so a service built earlier
    // still sees a later change of starts and adds to the same list.
    LinuxBadgeService service()
    {
        return LinuxBadgeService(
            AutostartEntry(LinuxBadgeService::autostartFileName(), temp.filePath(QStringLiteral("config/autostart")),
                {temp.filePath(QStringLiteral("xdg/autostart"))}),
            executable, runtime, [this](const QString& program, const QStringList& arguments) {
                started.append(program);
                EXPECT_TRUE(arguments.isEmpty());
                return starts;
            });
    }

    test::TempDir temp;
    // The space in the folder name is deliberate: an unquoted path would be split into two
    // arguments when the Exec line is parsed.
    QString executable = temp.filePath(QStringLiteral("My Programs/bin/plenko-finder-sync"));
    QString runtime = temp.filePath(QStringLiteral("runtime"));
    QStringList started;
    bool starts = true;
};

TEST_F(LinuxBadgeServiceTest, EnablingWritesAValidUserEntryThatStartsTheExecutable)
{
    LinuxBadgeService badges = service();
    EXPECT_FALSE(badges.isEnabled());
    badges.enable();
    EXPECT_TRUE(badges.isEnabled());

    const QString file = temp.filePath(QStringLiteral("config/autostart/plenko-finder-sync.desktop"));
    EXPECT_EQ(validationProblems(file), std::nullopt);
    // What the session will run, read back the way GLib reads it.
    GKeyFile* keys = g_key_file_new();
    // A failed load ends the test here, before the key is fetched from an empty key file.
    ASSERT_TRUE(g_key_file_load_from_file(keys, QFile::encodeName(file).constData(), G_KEY_FILE_NONE, nullptr));
    gchar* exec = g_key_file_get_string(keys, "Desktop Entry", "Exec", nullptr);
    gchar** argv = nullptr;
    ASSERT_TRUE(g_shell_parse_argv(exec, nullptr, &argv, nullptr));
    EXPECT_EQ(QString::fromUtf8(argv[0]), executable);
    // The null pointer ends the argument list, so this shows that the path stayed one argument
    // despite its space.
    EXPECT_EQ(argv[1], nullptr);
    g_strfreev(argv);
    g_free(exec);
    g_key_file_free(keys);

    // The line break cannot be carried by an Exec value, so building the entry must throw rather
    // than produce a broken file.
    EXPECT_THROW(LinuxBadgeService::autostartEntryFor(QStringLiteral("/opt/line\nbreak")), PlatformError);
}

TEST_F(LinuxBadgeServiceTest, TheEntryIsTheOneTheInstallWrites)
{
    QFile installed(QStringLiteral(PLENKO_SOURCE_DIR "/data/plenko-finder-sync.desktop.in"));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    QByteArray expected = installed.readAll();
    // The placeholder receives the quoted argument, not the bare path. The comparison is byte for
    // byte, so a change to the template must be made in autostartEntryFor as well, and the
    // reverse.
    expected.replace("@PLENKO_FINDER_SYNC_EXEC@", desktopExecArgument(executable)->toUtf8());
    EXPECT_EQ(LinuxBadgeService::autostartEntryFor(executable), expected);
}

TEST_F(LinuxBadgeServiceTest, RunningIsWhetherSomeoneHoldsTheBadgeProcessLock)
{
    LinuxBadgeService badges = service();
    EXPECT_FALSE(badges.isRunning());
    {
        // The lock belongs to this block: leaving it destroys the holder, and the service must
        // then answer false again.
        const RuntimeLock held = RuntimeLock::tryTake(runtime, LinuxBadgeService::lockName());
        ASSERT_TRUE(held.isTaken());
        EXPECT_TRUE(badges.isRunning());
    }
    EXPECT_FALSE(badges.isRunning());

    EXPECT_TRUE(badges.start());
    starts = false;
    EXPECT_FALSE(badges.start());
    // Two entries are expected because the refused start reached the launcher too; only its result
    // differed.
    EXPECT_EQ(started, (QStringList {executable, executable}));
    EXPECT_EQ(badges.autostartDirectory(), temp.filePath(QStringLiteral("config/autostart")));
}

} // namespace
} // namespace plenko
