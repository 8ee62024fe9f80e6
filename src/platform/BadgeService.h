#pragma once

#include "platform/AutostartEntry.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace plenko {

class Environment;

// The badge process (plenko-finder-sync) as the settings window sees it: whether the desktop session starts it, and
// whether it runs now. Main thread only.
class BadgeService {
public:
    virtual ~BadgeService() = default;
    // The session starts it: its autostart entry is in effect.
    virtual bool isEnabled() const = 0;
    // Writes the user's autostart entry for it. Throws PlatformError.
    virtual void enable() = 0;
    virtual bool isRunning() const = 0;
    // Starts it apart from this process; false when it could not be started.
    virtual bool start() = 0;
    // The user's autostart folder, where its entry is kept.
    virtual QString autostartDirectory() const = 0;
};

// Over the XDG autostart entry, the badge process's lock in the private runtime folder, and its executable.
class LinuxBadgeService final : public BadgeService {
public:
    // Starts a program with its arguments, detached; false when it could not.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

    LinuxBadgeService(AutostartEntry entry, QString executable, QString runtimeDirectory, Launcher launcher);
    // The session's autostart folders, the executable beside this one and the notification stand-in's folder.
    static LinuxBadgeService system(const Environment& environment);

    bool isEnabled() const override;
    void enable() override;
    bool isRunning() const override;
    bool start() override;
    QString autostartDirectory() const override { return entry.userDirectory(); }

    // The name of its entry in the autostart folders.
    static QString autostartFileName() { return QStringLiteral("plenko-finder-sync.desktop"); }
    // The lock a running badge process holds in the private runtime folder, so that it runs once per user.
    static QString lockName() { return QStringLiteral("finder-sync.lock"); }
    // The autostart entry that starts the executable. Throws PlatformError when its path cannot be written into one.
    static QByteArray autostartEntryFor(const QString& executable);

private:
    AutostartEntry entry;
    QString executable;
    QString runtimeDirectory;
    Launcher launcher;
};

} // namespace plenko
