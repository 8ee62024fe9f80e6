#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace plenko {

class Environment;
class Workspace;

// The desktop's own settings that the application sends the user to. Main thread only.
class DesktopSettings {
public:
    virtual ~DesktopSettings() = default;
    // The desktop's settings of the programs the session starts where it has known ones, else the given autostart
    // folder in the file manager; false when neither opened.
    virtual bool openAutostartSettings(const QString& autostartFolder) = 0;
    // The desktop's keyboard-shortcut settings where it has known ones; false when none opened.
    virtual bool openKeyboardShortcuts() = 0;
};

// Known settings programs by the desktop that XDG_CURRENT_DESKTOP names.
class LinuxDesktopSettings final : public DesktopSettings {
public:
    struct Command {
        QString program;
        QStringList arguments;
        bool operator==(const Command&) const = default;
    };
    // Starts the command detached; false when it could not (the program is not installed, say).
    using Launcher = std::function<bool(const Command& command)>;

    LinuxDesktopSettings(QString currentDesktop, Launcher launcher, std::shared_ptr<Workspace> workspace);
    // Of this session, starting programs found on PATH.
    static std::shared_ptr<LinuxDesktopSettings> system(const Environment& environment);

    bool openAutostartSettings(const QString& autostartFolder) override;
    bool openKeyboardShortcuts() override;

    // The commands to try in turn, for the first desktop of the colon-separated list that has known ones; none for
    // a desktop without. The more precise page comes first, the settings program's front page after it.
    static QList<Command> autostartCommands(const QString& currentDesktop);
    static QList<Command> keyboardShortcutCommands(const QString& currentDesktop);

private:
    bool startFirst(const QList<Command>& commands) const;

    QString currentDesktop;
    Launcher launcher;
    std::shared_ptr<Workspace> workspace;
};

} // namespace plenko
