/*
 * Sets the desktop file name and the window icon for the whole process.
 */
#include "app/ApplicationIdentity.h"

#include "platform/InstallLayout.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>

namespace plenko {

void applyApplicationIdentity(const InstallLayout& layout)
{
    QGuiApplication::setDesktopFileName(InstallLayout::applicationIdentifier());
    const QString installed = layout.applicationIconFile();
    // The installed file is only the fallback for a theme without this icon; if it is missing too,
    // the window icon is empty.
    QGuiApplication::setWindowIcon(QIcon::fromTheme(
        InstallLayout::applicationIdentifier(), QFileInfo::exists(installed) ? QIcon(installed) : QIcon()));
}

} // namespace plenko
