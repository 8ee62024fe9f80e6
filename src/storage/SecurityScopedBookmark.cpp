/*
 * Makes bookmark bytes from local URLs, turns them back into locations and classifies what stands
 * at a path, with all system work going through the FilePlatform passed in. Failures of the
 * bookmark service are wrapped in a BookmarkError that keeps the original exception, from which
 * the error later draws its text. Resolving a stale bookmark runs back through creation inside a
 * temporary scope, while the path probe reports its findings as values.
 */
#include "storage/SecurityScopedBookmark.h"

#include "platform/BookmarkService.h"
#include "platform/LocalFilePath.h"
#include "storage/BookmarkError.h"
#include "storage/FilePlatform.h"

#include <cerrno>

namespace plenko {

QString BookmarkError::description() const
{
    if (kind == Kind::couldNotCreate)
        return QStringLiteral("Could not bookmark ") + path + QStringLiteral(": ") + describe(underlying);
    return QStringLiteral("Could not resolve a bookmark: ") + describe(underlying);
}

QString BookmarkError::technicalDetail() const
{
    // Rethrowing a null exception_ptr is undefined behaviour, so this check must come before the
    // rethrow below.
    if (!underlying)
        return {};
    try {
        std::rethrow_exception(underlying);
    } catch (const Error& e) {
        return e.technicalDetail();
    } catch (...) {
        return {};
    }
}

// Members initialise in their declaration order, service, location, started; startAccess needs the
// first two, so reordering the fields in the class would break this.
SecurityScopedBookmark::ScopedAccess::ScopedAccess(const FilePlatform& platform, QUrl url)
    : service(platform.bookmarks)
    , location(std::move(url))
    , started(service->startAccess(location))
{
}

SecurityScopedBookmark::ScopedAccess::~ScopedAccess()
{
    if (started)
        service->stopAccess(location);
}

SecurityScopedBookmark::BorrowedAccess::BorrowedAccess(const FilePlatform& platform, const QUrl& url)
    : service(*platform.bookmarks)
    , location(url)
    , started(service.startAccess(location))
{
}

SecurityScopedBookmark::BorrowedAccess::~BorrowedAccess()
{
    if (started)
        service.stopAccess(location);
}

BookmarkError SecurityScopedBookmark::unusableURL(const QUrl& url)
{
    return BookmarkError::couldNotCreate(url.toLocalFile(), std::make_exception_ptr(notALocalPath()));
}

QByteArray SecurityScopedBookmark::create(const FilePlatform& platform, const QUrl& url)
{
    if (!localFilePath(url))
        throw unusableURL(url);
    try {
        return platform.bookmarks->create(url);
    } catch (const std::exception&) {
        // Catching by base type loses nothing: current_exception keeps the original object for
        // description() and technicalDetail().
        throw BookmarkError::couldNotCreate(url.toLocalFile(), std::current_exception());
    }
}

ResolvedBookmark SecurityScopedBookmark::resolve(const FilePlatform& platform, const QByteArray& bytes)
{
    MountSnapshot mounts = platform.bookmarks->mountSnapshot();
    return resolve(platform, bytes, mounts);
}

ResolvedBookmark SecurityScopedBookmark::resolve(
    const FilePlatform& platform, const QByteArray& bytes, MountSnapshot& mounts)
{
    BookmarkService::Target target;
    try {
        target = platform.bookmarks->resolve(bytes, mounts);
    } catch (const std::exception&) {
        throw BookmarkError::couldNotResolve(std::current_exception());
    }
    if (!target.isStale)
        return ResolvedBookmark {target.url, std::nullopt, target.seen};

    std::optional<QByteArray> refreshed;
    {
        // The inner block closes this scope before the return moves refreshed out. target must
        // outlive it, because access only refers to target.url.
        const BorrowedAccess access(platform, target.url);
        try {
            refreshed = create(platform, target.url);
        } catch (const BookmarkError&) {
            // The stale bytes keep working; a later resolution tries again.
        }
    }
    return ResolvedBookmark {target.url, std::move(refreshed), target.seen};
}

SecurityScopedBookmark::AccessOutcome SecurityScopedBookmark::accessProblem(
    const FilePlatform& platform, const QUrl& url, bool expectsFolder, const std::optional<StatResult>& seen)
{
    // The path is formed only where the look taken before does not settle it.
    const StatResult found = seen ? *seen : platform.files->status(url.toLocalFile());
    // Anything that is not a directory counts as a file here. A directory with expectsFolder false
    // gives the folder-instead-of-file text.
    if (found.ok()) {
        const bool isFolder = found.status.type == FileType::directory;
        if (expectsFolder && !isFolder)
            return AccessOutcome::withProblem(fileInsteadOfFolderText());
        if (!expectsFolder && isFolder)
            return AccessOutcome::withProblem(folderInsteadOfFileText());
        return AccessOutcome::usable();
    }
    // Nothing to follow: a link whose target has gone is still there, and a refusal is not absence.
    const StatResult link = platform.files->linkStatus(url.toLocalFile());
    // A dangling link fails status but passes linkStatus, so it is usable whatever expectsFolder
    // says. With no entry at all, ENOENT passes both checks and ends as nothingAtPath.
    if (link.ok())
        return AccessOutcome::usable();
    if (link.error == EACCES || link.error == EPERM)
        return AccessOutcome::withProblem(permissionText());
    return AccessOutcome::nothingAtPath();
}

} // namespace plenko
