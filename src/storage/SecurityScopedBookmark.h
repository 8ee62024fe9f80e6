#pragma once

#include "platform/FileSystem.h"
#include "storage/ResolvedBookmark.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace plenko {

class BookmarkError;
class BookmarkService;
class MountSnapshot;
struct FilePlatform;

// The one way bookmarks are made and turned back into locations, the scope held around a location's
// use, and the probe that tells why a path cannot be used.
class SecurityScopedBookmark final {
public:
    SecurityScopedBookmark() = delete;

    // Why a path can or cannot be used.
    struct AccessOutcome {
        enum class Kind { usable, nothingAtPath, problem };

        Kind kind = Kind::usable;
        QString problem; // the readable text, with Kind::problem

        static AccessOutcome usable() { return {Kind::usable, {}}; }
        static AccessOutcome nothingAtPath() { return {Kind::nothingAtPath, {}}; }
        static AccessOutcome withProblem(QString text) { return {Kind::problem, std::move(text)}; }

        bool operator==(const AccessOutcome&) const = default;
    };

    // Keeps a location's scope open for as long as it lives; stops it only when it was started.
    class ScopedAccess {
    public:
        ScopedAccess(const FilePlatform& platform, QUrl url);
        ~ScopedAccess();
        ScopedAccess(const ScopedAccess&) = delete;
        ScopedAccess& operator=(const ScopedAccess&) = delete;

        const QUrl& url() const { return location; }
        bool didStart() const { return started; }

    private:
        std::shared_ptr<BookmarkService> service;
        QUrl location;
        bool started;
    };

    // The same for a scope that ends before the platform it is opened through and the URL it is opened on:
    // it shares no ownership of the service, so that many threads opening scopes at once do not all count
    // references to it.
    class BorrowedAccess {
    public:
        BorrowedAccess(const FilePlatform& platform, const QUrl& url);
        ~BorrowedAccess();
        BorrowedAccess(const BorrowedAccess&) = delete;
        BorrowedAccess& operator=(const BorrowedAccess&) = delete;

    private:
        BookmarkService& service;
        const QUrl& location;
        bool started;
    };

    // Call it while access to url is granted. Throws BookmarkError::couldNotCreate, also (without asking
    // the platform) for a URL that names no single path on this computer.
    static QByteArray create(const FilePlatform& platform, const QUrl& url);
    // The failure of create for a URL that names no single path on this computer.
    static BookmarkError unusableURL(const QUrl& url);
    // A stale bookmark is made again inside a scope opened and closed for it; a failure to make it
    // again leaves refreshedData absent. Throws BookmarkError::couldNotResolve.
    static ResolvedBookmark resolve(const FilePlatform& platform, const QByteArray& bytes);
    // The same against a mount table read once for a run of resolutions.
    static ResolvedBookmark resolve(const FilePlatform& platform, const QByteArray& bytes, MountSnapshot& mounts);
    // Opens no scope and never fails. seen, when given, is a stat(2) of the same path taken just before
    // (ResolvedBookmark::seen), and spares looking again.
    static AccessOutcome accessProblem(const FilePlatform& platform, const QUrl& url, bool expectsFolder,
        const std::optional<StatResult>& seen = std::nullopt);

    static QString fileInsteadOfFolderText() { return QStringLiteral("A file is at this path, not a folder."); }
    static QString folderInsteadOfFileText() { return QStringLiteral("A folder is at this path, not a file."); }
    static QString permissionText()
    {
        return QStringLiteral("Plenko does not currently have permission to read this folder.");
    }
};

} // namespace plenko
