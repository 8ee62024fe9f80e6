#pragma once

#include "platform/FinderSyncController.h"
#include "storage/CardStatus.h"
#include "storage/DatabaseChangeNotifier.h"
#include "storage/PlenkoSettings.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace plenko {

struct AppGroupPlatform;
class NotificationCenter;
class PreferenceSuiteProvider;

// The badge extension: shows each tracked folder's card status as a badge, read from the shared
// database on every change notification, and follows the application's badge switch. It never writes
// the database, never opens the tracked folders and keeps no connection between reloads. No failure is
// shown; each is logged ("plenko.finder_sync"). Lives on the main thread, whose event loop delivers the
// notifications.
class PlenkoFinderSyncExtension final : public QObject {
    Q_OBJECT

public:
    // Registers the badges, starts observing and loads once; with an unresolvable container it stays
    // inert. The controller must outlive the extension.
    PlenkoFinderSyncExtension(FinderSyncController& controller, const AppGroupPlatform& platform,
        const PreferenceSuiteProvider& preferences, std::shared_ptr<NotificationCenter> notifications,
        QObject* parent = nullptr);
    ~PlenkoFinderSyncExtension() override;

    // The file manager asks for the badge of an item inside an observed folder.
    void requestBadgeIdentifier(const QUrl& url);

    // The statuses of the last reload by normalized folder path; empty while badges are off.
    const QHash<QString, CardStatus>& statuses() const { return statusByPath; }
    const std::optional<QString>& databaseFilePath() const { return databasePath; }

    // The file URL's path with "." and ".." resolved and no trailing "/" (except for "/" itself); links
    // and letter case are kept.
    static QString normalizedPath(const QUrl& url);
    // "#RRGGBB" (the "#" optional, white space around it ignored); nothing for any other text.
    static std::optional<BadgeColor> parseHexColor(const QString& text);
    static BadgeImage badgeImage(CardStatus status);

private:
    void registerBadgeImages();
    void reload();
    bool badgesSwitchedOff() const;

    FinderSyncController& controller;
    QHash<QString, CardStatus> statusByPath;
    std::optional<PlenkoSettings> settings;
    std::optional<QString> databasePath;
    std::shared_ptr<DatabaseChangeNotifier::Observation> observation;
};

} // namespace plenko
