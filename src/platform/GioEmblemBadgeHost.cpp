#include "platform/GioEmblemBadgeHost.h"

#include "platform/GioEmblemStore.h"

#include <QDir>

namespace plenko {

namespace {

const QString emblemPrefix = QStringLiteral("emblem-plenko-");

// A local folder's path in one spelling: "." and ".." resolved, no trailing "/". Links are left alone,
// as the file manager shows the folder under the path it was given.
std::optional<QString> folderPath(const QUrl& url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const QString path = QDir::cleanPath(url.toLocalFile());
    if (!path.startsWith(u'/'))
        return std::nullopt;
    return path;
}

} // namespace

GioEmblemBadgeHost::GioEmblemBadgeHost()
    : GioEmblemBadgeHost(std::make_unique<GioEmblemStore>())
{
}

GioEmblemBadgeHost::GioEmblemBadgeHost(std::unique_ptr<EmblemStore> store)
    : store(std::move(store))
{
}

GioEmblemBadgeHost::~GioEmblemBadgeHost()
{
    for (const QString& path : shownEmblems.keys())
        clear(path);
}

QString GioEmblemBadgeHost::emblemName(const QString& identifier)
{
    return emblemPrefix + identifier;
}

bool GioEmblemBadgeHost::isOwnEmblem(const QString& emblem)
{
    return emblem.startsWith(emblemPrefix);
}

void GioEmblemBadgeHost::setDirectoryURLs(const QSet<QUrl>& urls)
{
    observedFolders.clear();
    for (const QUrl& url : urls) {
        if (const auto path = folderPath(url))
            observedFolders.insert(*path);
    }
    for (const QString& path : shownEmblems.keys()) {
        if (!isObserved(path))
            clear(path);
    }
}

void GioEmblemBadgeHost::setBadgeImage(const BadgeImage&, const QString&, const QString& identifier)
{
    // The emblem icons are installed with the application, one per identifier; only the identifier counts.
    if (!identifier.isEmpty())
        registeredIdentifiers.insert(identifier);
}

void GioEmblemBadgeHost::setBadgeIdentifier(const QString& identifier, const QUrl& url)
{
    const auto path = folderPath(url);
    if (!path)
        return;
    // Like the file manager's own badges, an unknown identifier or a folder outside the observed ones
    // shows nothing.
    if (identifier.isEmpty() || !registeredIdentifiers.contains(identifier) || !isObserved(*path)) {
        clear(*path);
        return;
    }
    const QString emblem = emblemName(identifier);
    if (shownEmblems.value(*path) == emblem)
        return;
    if (replaceOwnEmblem(*path, emblem))
        shownEmblems.insert(*path, emblem);
}

// Inside an observed folder at any depth.
bool GioEmblemBadgeHost::isObserved(const QString& path) const
{
    QString ancestor = path;
    while (ancestor.size() > 1) {
        ancestor.truncate(std::max<qsizetype>(ancestor.lastIndexOf(u'/'), 1));
        if (observedFolders.contains(ancestor))
            return true;
    }
    return false;
}

bool GioEmblemBadgeHost::replaceOwnEmblem(const QString& path, const std::optional<QString>& emblem)
{
    const auto current = store->emblems(path);
    // Without the current list the user's own emblems could be lost, so nothing is written.
    if (!current)
        return false;
    QStringList updated;
    for (const QString& existing : *current) {
        if (!isOwnEmblem(existing))
            updated.append(existing);
    }
    if (emblem)
        updated.append(*emblem);
    return updated == *current || store->setEmblems(path, updated);
}

void GioEmblemBadgeHost::clear(const QString& path)
{
    // Only the folders this host badged; a folder that cannot be written now is given up.
    if (shownEmblems.remove(path))
        replaceOwnEmblem(path, std::nullopt);
}

} // namespace plenko
