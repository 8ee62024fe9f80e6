#pragma once

#include <QString>
#include <QStringList>

namespace plenko {

// Where deleted items wait: the folder components other desktops use (".Trash", ".Trashes") and the
// freedesktop.org trash folders, the user's home trash ($XDG_DATA_HOME/Trash) and, at the top of every
// other volume, ".Trash/<uid>" and ".Trash-<uid>".
class Trash {
public:
    explicit Trash(QString homeTrash = {}, uint uid = 0);
    // The home trash of the current user, and the current user id.
    static Trash system();

    // True when an absolute path lies in a trash.
    bool contains(const QString& path) const;
    // The folders that hold the trashed items themselves for the volume mounted at mountPoint: the
    // top-of-volume ones and the home trash's, in that order.
    QStringList itemFolders(const QString& mountPoint) const;

    const QString& homeTrash() const { return home; }

private:
    QString home;
    uint uid;
};

} // namespace plenko
