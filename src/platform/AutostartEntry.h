#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace plenko {

class Environment;

// One entry of the programs the desktop session starts, by its file name in the XDG autostart folders: the user's
// folder first, then each system folder in turn. The first folder that has the file decides, so a user's entry
// overrides a system one of the same name.
class AutostartEntry {
public:
    AutostartEntry(QString fileName, QString userDirectory, QStringList systemDirectories);
    // $XDG_CONFIG_HOME/autostart (default ~/.config) and each of $XDG_CONFIG_DIRS/autostart (default /etc/xdg).
    static AutostartEntry inSession(QString fileName, const Environment& environment);

    const QString& fileName() const { return name; }
    const QString& userDirectory() const { return user; }
    const QStringList& systemDirectories() const { return system; }
    QString userFile() const;

    // The file that decides, when any folder has one.
    std::optional<QString> decidingFile() const;
    // Whether the session starts it: the deciding file is a desktop entry that neither Hidden=true nor
    // X-GNOME-Autostart-enabled=false switches off.
    bool isEnabled() const;
    // Writes the user's entry in one step, making the folder when it is missing. Throws PlatformError.
    void writeUserEntry(const QByteArray& contents) const;

private:
    QString name;
    QString user;
    QStringList system;
};

} // namespace plenko
