/*
 * Opens the desktop's own settings for autostart and keyboard shortcuts by trying known commands
 * until one starts. Two tables map desktop names to commands; commandsFor() picks the list for the
 * current desktop and startFirst() works through it. The launcher and the workspace are handed in,
 * and system() supplies those that act on the real session. Autostart can still fall back on
 * opening a folder, while keyboard shortcuts have no such fallback.
 */
#include "desktop/DesktopSettings.h"

#include "desktop/Workspace.h"
#include "platform/Environment.h"

#include <QDir>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace plenko {

namespace {

using Command = LinuxDesktopSettings::Command;
using Table = QHash<QString, QList<Command>>;

Command command(const char* program, std::initializer_list<const char*> arguments = {})
{
    Command made {QString::fromLatin1(program), {}};
    for (const char* argument : arguments)
        made.arguments.append(QString::fromLatin1(argument));
    return made;
}

// Keyed by the desktop names of XDG_CURRENT_DESKTOP, upper-cased.
const Table& autostartTable()
{
    // Built on the first call and kept from then on, which is why a reference can be returned. The
    // order within each list is the order of trying.
    static const Table table {
        {QStringLiteral("KDE"),
            {command("systemsettings", {"kcm_autostart"}), command("kcmshell6", {"kcm_autostart"}),
                command("kcmshell5", {"kcm_autostart"})}},
        {QStringLiteral("GNOME"), {command("gnome-session-properties"), command("gnome-tweaks")}},
        {QStringLiteral("XFCE"), {command("xfce4-session-settings")}},
        {QStringLiteral("MATE"), {command("mate-session-properties")}},
        {QStringLiteral("X-CINNAMON"), {command("cinnamon-session-properties")}},
        {QStringLiteral("LXQT"), {command("lxqt-config-session")}},
    };
    return table;
}

const Table& keyboardTable()
{
    // BUDGIE has an entry here but none in the autostart table: for "Budgie:GNOME" the shortcut
    // commands are BUDGIE's, while the autostart search passes on to GNOME.
    static const Table table {
        {QStringLiteral("KDE"),
            {command("systemsettings", {"kcm_keys"}), command("kcmshell6", {"kcm_keys"}),
                command("kcmshell5", {"kcm_keys"}), command("systemsettings")}},
        {QStringLiteral("GNOME"), {command("gnome-control-center", {"keyboard"}), command("gnome-control-center")}},
        {QStringLiteral("XFCE"), {command("xfce4-keyboard-settings")}},
        {QStringLiteral("MATE"), {command("mate-keybinding-properties")}},
        {QStringLiteral("X-CINNAMON"), {command("cinnamon-settings", {"keyboard"}), command("cinnamon-settings")}},
        {QStringLiteral("LXQT"), {command("lxqt-config-globalkeyshortcuts")}},
        {QStringLiteral("BUDGIE"),
            {command("budgie-control-center", {"keyboard"}), command("gnome-control-center", {"keyboard"})}},
    };
    return table;
}

// "ubuntu:GNOME" is tried as UBUNTU, which has no entry, then as GNOME, whose list is returned.
// The first match ends the search, so a later desktop's commands are not tried even when none of
// these starts. An empty string holds no names and gives an empty list.
QList<Command> commandsFor(const Table& table, const QString& currentDesktop)
{
    for (const QString& desktop : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const auto found = table.constFind(desktop.trimmed().toUpper());
        if (found != table.constEnd())
            return *found;
    }
    return {};
}

} // namespace

// The launcher must hold a function, since startFirst() calls it unchecked; the workspace may be
// null, and then there is no folder to fall back on.
LinuxDesktopSettings::LinuxDesktopSettings(
    QString currentDesktop, Launcher launcher, std::shared_ptr<Workspace> workspace)
    : currentDesktop(std::move(currentDesktop))
    , launcher(std::move(launcher))
    , workspace(std::move(workspace))
{
}

std::shared_ptr<LinuxDesktopSettings> LinuxDesktopSettings::system(const Environment& environment)
{
    auto launch = [](const Command& command) {
        // A program that is not found gives false, so the next command gets its turn. True means
        // that the process started, not that the wanted page opened in it.
        const QString program = QStandardPaths::findExecutable(command.program);
        return !program.isEmpty() && QProcess::startDetached(program, command.arguments);
    };
    return std::make_shared<LinuxDesktopSettings>(
        environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).value_or(QString()), std::move(launch),
        std::make_shared<DesktopWorkspace>());
}

bool LinuxDesktopSettings::openAutostartSettings(const QString& autostartFolder)
{
    if (startFirst(autostartCommands(currentDesktop)))
        return true;
    // The folder is the user's own configuration; made when missing, so there is something to open.
    QDir().mkpath(autostartFolder);
    return workspace && workspace->open(QUrl::fromLocalFile(autostartFolder));
}

bool LinuxDesktopSettings::openKeyboardShortcuts()
{
    // A desktop without an entry gives an empty list, and so false without anything being started.
    return startFirst(keyboardShortcutCommands(currentDesktop));
}

QList<Command> LinuxDesktopSettings::autostartCommands(const QString& currentDesktop)
{
    return commandsFor(autostartTable(), currentDesktop);
}

QList<Command> LinuxDesktopSettings::keyboardShortcutCommands(const QString& currentDesktop)
{
    return commandsFor(keyboardTable(), currentDesktop);
}

bool LinuxDesktopSettings::startFirst(const QList<Command>& commands) const
{
    // Ends at the first command that the launcher accepts, so the user does not get several
    // settings windows at once.
    for (const Command& command : commands) {
        if (launcher(command))
            return true;
    }
    return false;
}

} // namespace plenko
