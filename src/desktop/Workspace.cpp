/*
 * Passes files and links to the desktop's own programs. Showing items is an asynchronous D-Bus
 * call whose failure shows up only in a callback, so the fallback to QDesktopServices sits both
 * there and before the call, for a missing bus. Opening a URL goes to QDesktopServices directly
 * and reports its result at once.
 */
#include "desktop/Workspace.h"

#include "platform/PlatformLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>

namespace plenko {

namespace {

const QString fileManagerService = QStringLiteral("org.freedesktop.FileManager1");

void openEnclosingFolders(const QList<QUrl>& urls)
{
    // absolutePath drops what follows the last slash: /a/b.txt opens /a.
    for (const QUrl& url : urls)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absolutePath()));
}

} // namespace

// The file manager is asked over the session bus, which starts it when it is not running; only when that
// fails are the items' folders opened instead. Nothing waits for the answer.
void DesktopWorkspace::activateFileViewerSelecting(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openEnclosingFolders(urls);
        return;
    }
    QStringList uris;
    // ShowItems takes URIs, not paths, so a space travels as %20.
    for (const QUrl& url : urls)
        uris.append(url.toString(QUrl::FullyEncoded));
    QDBusMessage call = QDBusMessage::createMethodCall(fileManagerService,
        QStringLiteral("/org/freedesktop/FileManager1"), fileManagerService, QStringLiteral("ShowItems"));
    call.setArguments({uris, QString()});
    // The watcher has no parent and outlives this function, deleting itself once finished; the
    // lambda keeps its own copy of urls for that reason. No answer within 10000 ms counts as an
    // error, so the folders open then too.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 10000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [urls](QDBusPendingCallWatcher* done) {
        if (done->isError()) {
            qCInfo(platformLog).noquote()
                << QStringLiteral("The file manager did not show the items (%1: %2); opening their folders instead")
                       .arg(done->error().name(), done->error().message());
            openEnclosingFolders(urls);
        }
        done->deleteLater();
    });
}

bool DesktopWorkspace::open(const QUrl& url)
{
    const bool opened = QDesktopServices::openUrl(url);
    if (!opened)
        qCWarning(platformLog).noquote() << "No application opened" << url.toString(QUrl::PreferLocalFile);
    return opened;
}

} // namespace plenko
