/*
 * Builds each path as text from the executable's folder, without checking that anything exists
 * there.
 */
#include "platform/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>

namespace plenko {

InstallLayout::InstallLayout(QString executableDirectory)
    : directory(std::move(executableDirectory))
{
}

InstallLayout InstallLayout::ofThisProcess()
{
    // Qt takes this folder from the application object, so one must be constructed first.
    return InstallLayout(QCoreApplication::applicationDirPath());
}

QString InstallLayout::badgeServiceExecutable() const
{
    return QDir(directory).filePath(badgeServiceExecutableName());
}

QString InstallLayout::iconDirectory() const
{
    // The ".." is folded textually: /opt/x/bin gives /opt/x/share/icons.
    return QDir::cleanPath(directory + QStringLiteral("/../share/icons"));
}

QString InstallLayout::applicationIconFile() const
{
    return iconDirectory() + QStringLiteral("/hicolor/scalable/apps/") + applicationIdentifier()
        + QStringLiteral(".svg");
}

} // namespace plenko
