/*
 * Shows files in the desktop's file manager and opens URLs. Selecting goes first to the file
 * manager's D-Bus service; if that does not answer with a reply, the folder around each file is
 * opened instead, without a selection.
 */
#include "platform/desktop/Workspace.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>

namespace plenko {

namespace {

const QString fileManagerService = QStringLiteral("org.freedesktop.FileManager1");

bool showItemsOverDBus(const QList<QUrl>& urls)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A service counts only while it is registered on the bus; otherwise the caller falls back at
    // once.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(fileManagerService).value())
        return false;
    QStringList uris;
    for (const QUrl& url : urls)
        uris.append(url.toString(QUrl::FullyEncoded));
    QDBusMessage call = QDBusMessage::createMethodCall(fileManagerService,
        QStringLiteral("/org/freedesktop/FileManager1"), fileManagerService, QStringLiteral("ShowItems"));
    call.setArguments({uris, QString()});
    // Blocks the calling thread for up to 5000 ms; an error or a timeout gives false and so leads
    // to the fallback.
    return bus.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

} // namespace

void DesktopWorkspace::activateFileViewerSelecting(const QList<QUrl>& urls)
{
    if (urls.isEmpty() || showItemsOverDBus(urls))
        return;
    for (const QUrl& url : urls) {
        const QString parent = QFileInfo(url.toLocalFile()).absolutePath();
        QDesktopServices::openUrl(QUrl::fromLocalFile(parent));
    }
}

bool DesktopWorkspace::open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace plenko
