#pragma once

#include "platform/FinderSyncController.h"

#include <QHash>
#include <QStringList>

#include <optional>

namespace plenko {

// Shows badges as file-metadata emblems ("metadata::emblems"), which GNOME Files, Nemo and Caja draw on a
// folder's icon. A badge identifier becomes the emblem icon "emblem-plenko-<identifier>". The host only
// ever touches the emblems of its own name on the folders it badged: it keeps every other emblem, and
// removes its own when a folder leaves the observed folders, loses its badge, or the host is destroyed.
class GioEmblemBadgeHost final : public FinderSyncController {
public:
    // Reads and writes one folder's emblem list.
    class EmblemStore {
    public:
        virtual ~EmblemStore() = default;
        // The folder's emblems; nothing when they cannot be read.
        virtual std::optional<QStringList> emblems(const QString& folderPath) = 0;
        // Replaces the folder's emblems (an empty list removes them); false when that failed.
        virtual bool setEmblems(const QString& folderPath, const QStringList& emblems) = 0;
    };

    // Over GIO's file metadata.
    GioEmblemBadgeHost();
    explicit GioEmblemBadgeHost(std::unique_ptr<EmblemStore> store);
    ~GioEmblemBadgeHost() override;

    GioEmblemBadgeHost(const GioEmblemBadgeHost&) = delete;
    GioEmblemBadgeHost& operator=(const GioEmblemBadgeHost&) = delete;

    void setDirectoryURLs(const QSet<QUrl>& urls) override;
    void setBadgeImage(const BadgeImage& image, const QString& label, const QString& identifier) override;
    void setBadgeIdentifier(const QString& identifier, const QUrl& url) override;

    static QString emblemName(const QString& identifier);
    // Whether an emblem is one this host sets.
    static bool isOwnEmblem(const QString& emblem);

private:
    bool isObserved(const QString& path) const;
    // Puts emblem (or none) in place of the folder's own emblems; false when the store failed.
    bool replaceOwnEmblem(const QString& path, const std::optional<QString>& emblem);
    void clear(const QString& path);

    std::unique_ptr<EmblemStore> store;
    QSet<QString> observedFolders;
    QSet<QString> registeredIdentifiers;
    // The emblem this host put on each folder, by folder path.
    QHash<QString, QString> shownEmblems;
};

} // namespace plenko
