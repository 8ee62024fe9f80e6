/*
 * Checks which programs open the keyboard and autostart settings on each Linux desktop, and what
 * happens when they do not start. The command lists are tested first on their own, as plain
 * functions of the desktop's name. The object that works through them then gets a recording
 * launcher and a fake workspace, so nothing is really started or opened.
 */
#include "desktop/DesktopSettings.h"

#include "support/FakeDesktop.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace plenko {

// GoogleTest finds this through the namespace of the argument's type, so it has to stay in plenko
// itself; inside the unnamed namespace below it would not be found.
void PrintTo(const LinuxDesktopSettings::Command& command, std::ostream* os)
{
    *os << command.program.toStdString();
    for (const QString& argument : command.arguments)
        *os << ' ' << argument.toStdString();
}

namespace {

using Command = LinuxDesktopSettings::Command;

Command command(const char* program, QStringList arguments = {})
{
    return Command {QString::fromLatin1(program), std::move(arguments)};
}

TEST(LinuxDesktopSettings, TheFirstKnownDesktopOfTheListNamesTheCommands)
{
    struct Case {
        const char* desktop;
        Command firstKeyboard; // empty program: none known
        Command firstAutostart;
    };
    // The names form a list parted by colons. "ubuntu:GNOME" passes over the unknown first entry,
    // and "Unknown:mate" shows that lower case is matched too.
    const std::vector<Case> cases = {
        {"KDE", command("systemsettings", {QStringLiteral("kcm_keys")}),
            command("systemsettings", {QStringLiteral("kcm_autostart")})},
        {"ubuntu:GNOME", command("gnome-control-center", {QStringLiteral("keyboard")}),
            command("gnome-session-properties")},
        {"XFCE", command("xfce4-keyboard-settings"), command("xfce4-session-settings")},
        {"X-Cinnamon", command("cinnamon-settings", {QStringLiteral("keyboard")}),
            command("cinnamon-session-properties")},
        {"Unknown:mate", command("mate-keybinding-properties"), command("mate-session-properties")},
        {"LXQt", command("lxqt-config-globalkeyshortcuts"), command("lxqt-config-session")},
        {"sway", command(""), command("")},
        {"", command(""), command("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        const QString desktop = QString::fromLatin1(c.desktop);
        const auto keyboard = LinuxDesktopSettings::keyboardShortcutCommands(desktop);
        const auto autostart = LinuxDesktopSettings::autostartCommands(desktop);
        // An unknown desktop such as "sway" has no commands, and value(0) then gives a default
        // Command where at(0) would be out of range.
        EXPECT_EQ(keyboard.value(0), c.firstKeyboard.program.isEmpty() ? Command {} : c.firstKeyboard);
        EXPECT_EQ(autostart.value(0), c.firstAutostart.program.isEmpty() ? Command {} : c.firstAutostart);
    }
}

TEST(LinuxDesktopSettings, EachCommandIsTriedInTurnAndAutostartFallsBackToTheFolder)
{
    test::TempDir temp;
    QList<Command> tried;
    int starting = -1; // which attempt starts; none when out of range
    auto workspace = std::make_shared<test::FakeWorkspace>();
    LinuxDesktopSettings settings(
        QStringLiteral("GNOME"),
        [&](const Command& command) {
            // The attempt's index is the list's size after appending, less one. With starting at
            // 1, the first call compares 0 and fails, and the second compares 1 and succeeds. The
            // list must therefore be emptied before a run that is meant to start something.
            tried.append(command);
            return tried.size() - 1 == starting;
        },
        workspace);

    // The keyboard page first, then the settings' front page, then nothing, silently.
    starting = 1;
    EXPECT_TRUE(settings.openKeyboardShortcuts());
    EXPECT_EQ(tried, LinuxDesktopSettings::keyboardShortcutCommands(QStringLiteral("GNOME")));
    tried.clear();
    starting = -1;
    EXPECT_FALSE(settings.openKeyboardShortcuts());
    EXPECT_EQ(tried.size(), 2);
    // Keyboard settings have no folder to fall back on, so the workspace is left alone.
    EXPECT_TRUE(workspace->opened.isEmpty());

    // No autostart program starts: the folder opens in the file manager, made when it was missing.
    tried.clear();
    const QString folder = temp.filePath(QStringLiteral("config/autostart"));
    EXPECT_TRUE(settings.openAutostartSettings(folder));
    EXPECT_EQ(tried, LinuxDesktopSettings::autostartCommands(QStringLiteral("GNOME")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(workspace->opened, QList<QUrl> {QUrl::fromLocalFile(folder)});

    workspace->opens = false;
    // With no program starting and the folder not opening either, the failure is reported.
    EXPECT_FALSE(settings.openAutostartSettings(folder));
    starting = 0;
    tried.clear();
    workspace->opened.clear();
    // The workspace still refuses to open things, so success can come only from the first program,
    // and the folder is not tried.
    EXPECT_TRUE(settings.openAutostartSettings(folder));
    EXPECT_TRUE(workspace->opened.isEmpty());
}

} // namespace
} // namespace plenko
