#pragma once

#include <QString>
#include <QUrl>

#include <memory>

namespace plenko {

class InfoDictionary;
class Environment;
class GroupContainerLocator;
class UserDatabase;

// Where the App Group identifier and its container come from.
struct AppGroupPlatform {
    std::shared_ptr<const InfoDictionary> info;
    std::shared_ptr<const Environment> environment;
    std::shared_ptr<const GroupContainerLocator> locator;
    std::shared_ptr<const UserDatabase> users;

    // The real ones of this system.
    static AppGroupPlatform system();
};

// The folder the application and its badge extension share.
struct AppGroupContainer {
    enum class Route { entitlement, homeDirectoryFallback };

    QString identifier;
    QUrl url;
    Route route = Route::entitlement;

    bool operator==(const AppGroupContainer&) const = default;

    // The container folder as a plain path.
    QString path() const { return url.toLocalFile(); }

    // Throws AppGroupError::identifierNotConfigured.
    static QString configuredIdentifier(const AppGroupPlatform& platform);
    static bool isUsableIdentifier(const QString& candidate);
    static QUrl realHomeDirectory(const AppGroupPlatform& platform);
    // Throws only what configuredIdentifier throws.
    static AppGroupContainer resolve(const AppGroupPlatform& platform);
    // Creates the folder and its parents; an existing folder is success. Throws containerUnreachable.
    void ensureDirectory() const;

    static QString routeRawValue(Route route);
    static QString routeSentence(Route route);
};

} // namespace plenko
