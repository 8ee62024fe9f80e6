/*
 * Handles the badge process from outside through its autostart entry, its lock and its executable.
 * enable() only writes the entry and start() only launches the program, so neither implies the
 * other. isRunning() looks at the lock alone, and so also notices a process that something else
 * started.
 */
#include "platform/BadgeService.h"

#include "platform/DesktopEntryText.h"
#include "platform/Environment.h"
#include "platform/FileNotificationCenter.h"
#include "platform/InstallLayout.h"
#include "platform/PlatformError.h"
#include "platform/RuntimeLock.h"

#include <QProcess>

namespace plenko {

LinuxBadgeService::LinuxBadgeService(
    AutostartEntry entry, QString executable, QString runtimeDirectory, Launcher launcher)
    : entry(std::move(entry))
    , executable(std::move(executable))
    , runtimeDirectory(std::move(runtimeDirectory))
    , launcher(std::move(launcher))
{
}

LinuxBadgeService LinuxBadgeService::system(const Environment& environment)
{
    // The runtime folder comes from the same function the badge process uses, since both must look
    // at the same lock file.
    return LinuxBadgeService(AutostartEntry::inSession(autostartFileName(), environment),
        InstallLayout::ofThisProcess().badgeServiceExecutable(), FileNotificationCenter::directoryFor(environment),
        [](const QString& program, const QStringList& arguments) {
            return QProcess::startDetached(program, arguments);
        });
}

bool LinuxBadgeService::isEnabled() const
{
    return entry.isEnabled();
}

void LinuxBadgeService::enable()
{
    // The text is built before anything is written, so a path that cannot be expressed throws and
    // leaves an existing entry untouched.
    entry.writeUserEntry(autostartEntryFor(executable));
}

bool LinuxBadgeService::isRunning() const
{
    // Probed rather than taken: a badge process starting this moment must not find the lock held by us.
    return RuntimeLock::probe(runtimeDirectory, lockName()) == RuntimeLock::State::heldElsewhere;
}

bool LinuxBadgeService::start()
{
    // True means only that the launch worked; a process that finds the lock held elsewhere exits
    // at once.
    return launcher(executable, {});
}

QByteArray LinuxBadgeService::autostartEntryFor(const QString& executable)
{
    const std::optional<QString> exec = desktopExecArgument(executable);
    if (!exec)
        throw PlatformError(
            0, QStringLiteral("The path %1 cannot be written into an autostart entry.").arg(executable));
    // Both places are filled in one pass, so a "%2" within the first text is not replaced by the
    // second.
    const QString entry
        = QStringLiteral("[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Plenko Badge Service\n"
                         "Comment=Shows each tracked folder's status on its icon in file manager windows\n"
                         "Exec=%1\n"
                         "Icon=%2\n"
                         "Terminal=false\n"
                         "X-GNOME-Autostart-enabled=true\n")
              .arg(*exec, InstallLayout::applicationIdentifier());
    return entry.toUtf8();
}

} // namespace plenko
