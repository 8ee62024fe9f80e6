/*
 * Puts test switches in front of the real Linux file system, mount table and bookmark service. A
 * file system call is answered from the refused table when its path is listed there, and otherwise
 * goes to the real one. FakeFilePlatform gives the real bookmark service the fake files and
 * mounts, then wraps that service for the code under test.
 */
#include "support/FakeFilePlatform.h"

#include "platform/PlatformError.h"

#include <unistd.h>

namespace plenko::test {

StatResult ScriptedFileSystem::status(const QString& path) const
{
    ++statusCalls;
    if (const auto it = refused.constFind(path); it != refused.constEnd())
        return StatResult {*it, {}};
    return real.status(path);
}

StatResult ScriptedFileSystem::linkStatus(const QString& path) const
{
    ++linkStatusCalls;
    if (const auto it = refused.constFind(path); it != refused.constEnd())
        return StatResult {*it, {}};
    return real.linkStatus(path);
}

QList<DirectoryEntry> ScriptedFileSystem::list(const QString& path) const
{
    ++listCalls;
    if (const auto it = refused.constFind(path); it != refused.constEnd())
        throw PlatformError::fromErrno(*it);
    QList<DirectoryEntry> entries = real.list(path);
    if (hidesEntryTypes) {
        for (DirectoryEntry& entry : entries)
            entry.type.reset();
    }
    return entries;
}

std::optional<QStringList> FakeMountTable::mountPoints() const
{
    ++reads;
    if (unreadable)
        return std::nullopt;
    // Removal comes after the extras are added, so a point in both extra and unmounted is left
    // out. A real table that gives nothing counts as empty here.
    QStringList points = ProcMountTable().mountPoints().value_or(QStringList()) + extra;
    points.removeIf([this](const QString& point) { return unmounted.contains(point); });
    return points;
}

ScriptedBookmarkService::ScriptedBookmarkService(std::shared_ptr<LinuxBookmarkService> real)
    : real(std::move(real))
{
}

QByteArray ScriptedBookmarkService::create(const QUrl& url) const
{
    if (failsToCreate)
        throw PlatformError(0, QStringLiteral("Bookmarks cannot be made just now."));
    return real->create(url);
}

bool ScriptedBookmarkService::startAccess(const QUrl& url)
{
    // A refused start returns before recording, so it appears neither in started nor in the real
    // service's count.
    if (refusesAccess)
        return false;
    {
        QMutexLocker lock(&recording);
        started.append(url);
    }
    return real->startAccess(url);
}

void ScriptedBookmarkService::stopAccess(const QUrl& url)
{
    {
        QMutexLocker lock(&recording);
        stopped.append(url);
    }
    real->stopAccess(url);
}

// Members are built in declaration order, whatever the order written here: files, mounts and trash
// must be declared before service, and service before bookmarks.
FakeFilePlatform::FakeFilePlatform(const QString& homeTrash)
    : trash(homeTrash, ::getuid())
    , service(std::make_shared<LinuxBookmarkService>(files, mounts, trash))
    , bookmarks(std::make_shared<ScriptedBookmarkService>(service))
{
}

} // namespace plenko::test
