/*
 * Finds the folder that processes share under one identifier, and makes it on request. resolve
 * takes the identifier from configuredIdentifier, asks the locator for a path and, failing that,
 * builds one under the real home directory; the route it records tells which happened.
 * ensureDirectory then creates the folder, and its errors carry the container, so that
 * AppGroupError can name the path and explain the route.
 */
#include "storage/AppGroupContainer.h"

#include "platform/Environment.h"
#include "platform/GroupContainerLocator.h"
#include "platform/InfoDictionary.h"
#include "platform/SafeName.h"
#include "platform/UserDatabase.h"
#include "storage/AppGroupError.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

namespace plenko {

AppGroupPlatform AppGroupPlatform::system()
{
    return AppGroupPlatform {std::make_shared<BundledInfoDictionary>(), std::make_shared<ProcessEnvironment>(),
        std::make_shared<XdgGroupContainerLocator>(), std::make_shared<SystemUserDatabase>()};
}

bool AppGroupContainer::isUsableIdentifier(const QString& candidate)
{
    // The leading dot is refused here because isSafeFileName turns away only "." and "..", not a
    // name such as ".group".
    if (candidate.isEmpty() || candidate.contains(QStringLiteral("$("))
        || candidate.contains(QStringLiteral("REPLACE_WITH")) || candidate.startsWith(u'.'))
        return false;
    // The identifier names a folder, a preference file and a notification file: it must stay one
    // plain name component.
    return isSafeFileName(candidate);
}

// The built-in value wins over the environment variable, but an unusable one is passed over rather
// than reported, so the variable still gets its turn. The exception comes only when neither is
// usable.
QString AppGroupContainer::configuredIdentifier(const AppGroupPlatform& platform)
{
    // Without the type check a number would be converted by toString and pass as an identifier: 42
    // would become "42".
    if (const auto info = platform.info->object(QStringLiteral("PlenkoAppGroupIdentifier"));
        info && info->typeId() == QMetaType::QString && isUsableIdentifier(info->toString()))
        return info->toString();
    if (const auto variable = platform.environment->value(QStringLiteral("PLENKO_APP_GROUP"));
        variable && isUsableIdentifier(*variable))
        return *variable;
    throw AppGroupError::identifierNotConfigured();
}

QUrl AppGroupContainer::realHomeDirectory(const AppGroupPlatform& platform)
{
    const auto recorded = platform.users->recordedHomeDirectory();
    // An empty recorded home is treated like a missing one, and the process's own idea of home is
    // used.
    const QString home = recorded && !recorded->isEmpty() ? *recorded : platform.users->processHomeDirectory();
    // A home of "/" stays "/": a second slash would make "//", which a file URL reads as an empty host and
    // no path, and everything built on it would land under the working directory.
    QString path = QDir::cleanPath(home);
    if (!path.endsWith(u'/'))
        path += u'/';
    return QUrl::fromLocalFile(path);
}

AppGroupContainer AppGroupContainer::resolve(const AppGroupPlatform& platform)
{
    const QString identifier = configuredIdentifier(platform);
    if (const auto path = platform.locator->containerPath(identifier))
        return AppGroupContainer {identifier, QUrl::fromLocalFile(*path), Route::entitlement};
    const QDir home(realHomeDirectory(platform).toLocalFile());
    // With the home "/home/u/" and the identifier "group.x" this gives "/home/u/Library/Group
    // Containers/group.x".
    const QString fallback = home.filePath(QStringLiteral("Library/Group Containers/") + identifier);
    return AppGroupContainer {identifier, QUrl::fromLocalFile(fallback), Route::homeDirectoryFallback};
}

void AppGroupContainer::ensureDirectory() const
{
    // A relative path (from a home that is not absolute) would be made under the working directory.
    if (!QDir::isAbsolutePath(path()))
        throw AppGroupError::containerUnreachable(*this, QStringLiteral("the path is not absolute"));
    std::error_code error;
    const std::filesystem::path folder(QFile::encodeName(path()).toStdString());
    // A folder that already exists is no error here, so ensureDirectory can be called again at
    // will.
    std::filesystem::create_directories(folder, error);
    // The second look catches something other than a folder at the path. The last test keeps an
    // error that is_directory itself reported from being overwritten by "not a directory".
    if (!error && !std::filesystem::is_directory(folder, error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        throw AppGroupError::containerUnreachable(*this,
            QStringLiteral("%1 (errno %2)").arg(QString::fromLocal8Bit(error.message().c_str())).arg(error.value()));
    }
}

QString AppGroupContainer::routeRawValue(Route route)
{
    return route == Route::entitlement ? QStringLiteral("entitlement") : QStringLiteral("homeDirectoryFallback");
}

QString AppGroupContainer::routeSentence(Route route)
{
    return route == Route::entitlement
        ? QStringLiteral("Resolved through the App Group identifier built into Plenko or taken from PLENKO_APP_GROUP, "
                         "in the data folder both processes reach.")
        : QStringLiteral("No data folder is known for this user; this path was constructed by hand. "
                         "The badge service may not be able to reach it.");
}

QString AppGroupError::description() const
{
    // This kind is thrown before any container exists, so it must return before container is
    // dereferenced below.
    if (kind == Kind::identifierNotConfigured) {
        return QStringLiteral("No App Group identifier. Set PLENKO_APP_GROUP_IDENTIFIER when configuring the build "
                              "with CMake and build again, or set the PLENKO_APP_GROUP environment variable.");
    }
    return QStringLiteral("Could not use the App Group container at ") + container->path() + QStringLiteral(".\n")
        + AppGroupContainer::routeSentence(container->route) + QStringLiteral("\nUnderlying error: ") + underlying;
}

} // namespace plenko
