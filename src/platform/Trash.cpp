#include "platform/Trash.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

namespace plenko {

namespace {

bool isTrashComponent(const QString& component)
{
    if (component == QStringLiteral(".Trash") || component == QStringLiteral(".Trashes"))
        return true;
    // ".Trash-<uid>" of any user: a folder in another user's trash is in the trash all the same.
    const QString prefix = QStringLiteral(".Trash-");
    if (!component.startsWith(prefix) || component.size() == prefix.size())
        return false;
    for (qsizetype i = prefix.size(); i < component.size(); ++i) {
        if (component[i] < u'0' || component[i] > u'9')
            return false;
    }
    return true;
}

QString joined(const QString& folder, const QString& relative)
{
    return QDir::cleanPath(folder + u'/' + relative);
}

} // namespace

Trash::Trash(QString homeTrash, uint uid)
    : home(homeTrash.isEmpty() ? QString() : QDir::cleanPath(homeTrash))
    , uid(uid)
{
}

Trash Trash::system()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return Trash(dataHome.isEmpty() ? QString() : joined(dataHome, QStringLiteral("Trash")), ::getuid());
}

bool Trash::contains(const QString& path) const
{
    // The home trash itself, or a path below it.
    if (!home.isEmpty() && path.startsWith(home) && (path.size() == home.size() || path[home.size()] == u'/'))
        return true;
    // Every trash component begins ".Trash"; most paths hold none, and few hold a dot at all: they are passed
    // over without splitting.
    const QStringView view(path);
    bool mayHold = false;
    for (qsizetype dot = view.indexOf(u'.'); dot >= 0 && !mayHold; dot = view.indexOf(u'.', dot + 1))
        mayHold = dot > 0 && view[dot - 1] == u'/' && view.sliced(dot).startsWith(u".Trash");
    if (!mayHold)
        return false;
    for (const QString& component : path.split(u'/', Qt::SkipEmptyParts)) {
        if (isTrashComponent(component))
            return true;
    }
    return false;
}

QStringList Trash::itemFolders(const QString& mountPoint) const
{
    QStringList folders;
    if (!mountPoint.isEmpty()) {
        const QString id = QString::number(uid);
        folders.append(joined(mountPoint, QStringLiteral(".Trash/") + id + QStringLiteral("/files")));
        folders.append(joined(mountPoint, QStringLiteral(".Trash-") + id + QStringLiteral("/files")));
    }
    if (!home.isEmpty())
        folders.append(joined(home, QStringLiteral("files")));
    return folders;
}

} // namespace plenko
