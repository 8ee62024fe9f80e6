/*
 * Shortens a folder path to the folders above its last piece, by plain text work that never looks
 * at the disk.
 */
#include "board/widgets/ParentPath.h"

#include <QDir>
#include <QStringList>

namespace plenko {

QString parentPath(const QString& displayPath, const QString& home)
{
    const QString stripped
        = !home.isEmpty() && displayPath.startsWith(home) ? displayPath.mid(home.size()) : displayPath;
    // With home "/home/me/", "/home/me/work/app" gives "work". Outside home the leading slash goes
    // too: "/opt/tools/app" gives "opt/tools".
    QStringList pieces = stripped.split(u'/', Qt::SkipEmptyParts);
    if (pieces.size() <= 1)
        return stripped;
    pieces.removeLast();
    return pieces.join(u'/');
}

QString homeFolderPrefix()
{
    QString home = QDir::homePath();
    // A home folder of "/" already ends in the slash and must not get a second one.
    if (!home.endsWith(u'/'))
        home.append(u'/');
    return home;
}

} // namespace plenko
