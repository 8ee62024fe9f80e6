#pragma once

#include "platform/FileSystem.h"
#include "platform/MountTable.h"
#include "platform/PlatformError.h"

#include <QByteArray>
#include <QUrl>

#include <optional>

namespace plenko {

// The platform's bookmarks: bytes that lead back to a file or folder, and the access scopes around
// its use. Resolving and the access scopes may be used from several threads at once.
class BookmarkService {
public:
    struct Target {
        QUrl url;
        bool isStale = false; // the bytes should be made again for url
        // stat(2) at url as the resolution saw it, when it looked, so that a check made right after
        // need not look again.
        std::optional<StatResult> seen;

        bool operator==(const Target&) const = default;
    };

    virtual ~BookmarkService() = default;

    // Throws PlatformError.
    virtual QByteArray create(const QUrl& url) const = 0;
    // A view of the mounted volumes to resolve a run of bookmarks against.
    virtual MountSnapshot mountSnapshot() const = 0;
    // Throws PlatformError.
    virtual Target resolve(const QByteArray& bytes, MountSnapshot& mounts) const = 0;
    // Where resolve would find the bytes' item in place at path (a local path, the one they recorded), not
    // stale: the stat(2) it takes there, found without decoding the bytes or making a URL (a board resolves
    // thousands of bookmarks that have not moved); nothing otherwise, and nothing where only resolve can tell.
    // The target is then the file URL of path.
    virtual std::optional<StatResult> stillAt(const QByteArray& bytes, MountSnapshot& mounts, const QString& path) const
    {
        Q_UNUSED(bytes);
        Q_UNUSED(mounts);
        Q_UNUSED(path);
        return std::nullopt;
    }
    // Whether the scope was started; a started scope is stopped once, on the same URL.
    virtual bool startAccess(const QUrl& url) = 0;
    virtual void stopAccess(const QUrl& url) = 0;
};

// What create throws for a URL that names no single path on this computer (see localFilePath).
inline PlatformError notALocalPath()
{
    return PlatformError(0, QStringLiteral("Only an absolute path on this computer can be bookmarked."));
}

} // namespace plenko
