#include "finder/QuickActionProvider.h"

#include "desktop/DesktopApplication.h"
#include "platform/FileSystem.h"

#include <QSet>
#include <QSysInfo>

#include <sys/stat.h>

namespace plenko {

namespace {

bool isThisHost(const QString& host)
{
    return host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

enum class ItemKind { folder, file, unreadable };

// Follows links, so that a link to a folder counts as a folder and one to a file as a file. A path that names
// nothing, is too long, or loops names nothing readable, and neither does a pipe, a socket or a device.
ItemKind kindOf(const QByteArray& path)
{
    struct stat info { };
    if (::stat(path.constData(), &info) != 0)
        return ItemKind::unreadable;
    if (S_ISDIR(info.st_mode))
        return ItemKind::folder;
    return S_ISREG(info.st_mode) ? ItemKind::file : ItemKind::unreadable;
}

} // namespace

QuickActionTarget::~QuickActionTarget() = default;

QuickActionProvider::QuickActionProvider(
    QObject* model, QuickActionTarget* target, DesktopApplication* application, QObject* parent)
    : QObject(parent)
    , model(model)
    , target(target)
    , application(application)
{
}

QuickActionProvider::~QuickActionProvider() = default;

QuickActionTarget* QuickActionProvider::app() const
{
    return model ? target : nullptr;
}

std::optional<QByteArray> QuickActionProvider::localPath(const QByteArray& item)
{
    // A NUL would end the path early for the system calls, naming another item.
    if (item.contains('\0'))
        return std::nullopt;
    if (item.startsWith('/'))
        return item;
    // Read by hand rather than through QUrl, which would replace bytes that are not UTF-8.
    if (!item.left(5).toLower().startsWith("file:"))
        return std::nullopt;
    QByteArray rest = item.mid(5);
    if (rest.startsWith("//")) {
        const qsizetype slash = rest.indexOf('/', 2);
        if (slash < 0 || !isThisHost(QString::fromLatin1(QByteArray::fromPercentEncoding(rest.mid(2, slash - 2)))))
            return std::nullopt;
        rest = rest.mid(slash);
    }
    if (!rest.startsWith('/') || rest.contains('?') || rest.contains('#'))
        return std::nullopt;
    QByteArray path = QByteArray::fromPercentEncoding(rest);
    if (path.contains('\0'))
        return std::nullopt;
    return path;
}

QuickActionProvider::Checked QuickActionProvider::foldersOf(const QList<QByteArray>& items)
{
    bool anyFile = false;
    QList<QUrl> folders;
    QSet<QByteArray> seen;
    for (const QByteArray& item : items) {
        // A repeat is passed over before any work.
        if (seen.contains(item))
            continue;
        seen.insert(item);
        const std::optional<QByteArray> path = localPath(item);
        // A path that no text stands for would be added as the folder its lossy text names.
        const std::optional<QString> text = path ? decodeFileName(*path) : std::nullopt;
        if (!text)
            continue;
        switch (kindOf(*path)) {
        case ItemKind::folder:
            folders.append(QUrl::fromLocalFile(*text));
            break;
        case ItemKind::file:
            anyFile = true;
            break;
        case ItemKind::unreadable:
            break;
        }
    }
    if (!folders.isEmpty())
        return folders;
    return anyFile ? foldersNotFilesText() : unreadableSelectionText();
}

std::optional<QString> QuickActionProvider::addToPlenkoBoard(
    const QList<QByteArray>& items, const QString& activationToken)
{
    return addToPlenkoBoard(foldersOf(items), activationToken);
}

std::optional<QString> QuickActionProvider::addToPlenkoBoard(
    Checked checked, const QString& activationToken, const std::function<bool()>& handedOn)
{
    if (const QString* error = std::get_if<QString>(&checked))
        return *error;
    if (!model)
        return notReadyText();
    if (handedOn && !handedOn())
        return std::nullopt;
    if (application)
        application->activate(activationToken);
    // Started, not awaited: the caller has its answer now.
    addWhenStarted(model, target, std::get<QList<QUrl>>(std::move(checked)));
    return std::nullopt;
}

QCoro::Task<> QuickActionProvider::addWhenStarted(
    QPointer<QObject> model, QuickActionTarget* target, QList<QUrl> folders)
{
    co_await target->start();
    if (!model)
        co_return;
    co_await target->addFoldersToBoard(std::move(folders));
}

} // namespace plenko
