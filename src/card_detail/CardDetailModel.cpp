/*
 * Loads one card's detail in steps and publishes each result through a setter. A load takes a
 * number from loadsStarted, reads the stored row, resolves the folder, reads the checklist and
 * sessions, lists the folder, and ends with markMissingItems correcting the file flags. After each
 * wait it checks that the model still exists and that no later load has begun; otherwise it stops
 * without touching the fields, which then belong to the later load.
 */
#include "card_detail/CardDetailModel.h"

#include "card_detail/CardDetailLog.h"
#include "core/Error.h"
#include "core/IsolatedText.h"
#include "core/ObservedField.h"
#include "core/SaturatingArithmetic.h"
#include "platform/BookmarkService.h"
#include "platform/PlatformError.h"
#include "storage/BookmarkError.h"
#include "storage/CardResolution.h"

#include <QDir>
#include <QHash>
#include <QPointer>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cerrno>

namespace plenko {

CardDetailModel::CardDetailModel(
    PlenkoServices services, FilePlatform files, std::shared_ptr<Workspace> workspace, QObject* parent)
    : QObject(parent)
    , plenkoServices(std::move(services))
    , files(std::move(files))
    , workspace(std::move(workspace))
{
}

CardDetailModel::~CardDetailModel() = default;

void CardDetailModel::setCard(const std::optional<Card>& card)
{
    assignObserved(this, fields.card, card, &CardDetailModel::cardChanged);
}

void CardDetailModel::setFolderURL(const std::optional<QUrl>& url)
{
    assignObserved(this, fields.folderURL, url, &CardDetailModel::folderURLChanged);
}

void CardDetailModel::setEntries(const QList<FolderEntry>& entries)
{
    assignObserved(this, fields.entries, entries, &CardDetailModel::entriesChanged);
}

void CardDetailModel::setItems(const QList<ChecklistItem>& items)
{
    assignObserved(this, fields.items, items, &CardDetailModel::itemsChanged);
}

void CardDetailModel::setErrorMessage(const std::optional<QString>& message)
{
    assignObserved(this, fields.errorMessage, message, &CardDetailModel::errorMessageChanged);
}

void CardDetailModel::setLoading(bool loading)
{
    assignObserved(this, fields.isLoading, loading, &CardDetailModel::isLoadingChanged);
}

void CardDetailModel::setNewFileCount(qint64 count)
{
    assignObserved(this, fields.newFileCount, count, &CardDetailModel::newFileCountChanged);
}

void CardDetailModel::setSessions(const QList<TimeSession>& sessions)
{
    assignObserved(this, fields.sessions, sessions, &CardDetailModel::sessionsChanged);
}

void CardDetailModel::setSelectedItemID(const std::optional<QString>& itemID)
{
    assignObserved(this, fields.selectedItemID, itemID, &CardDetailModel::selectedItemIDChanged);
}

void CardDetailModel::setPreviewURL(const std::optional<QUrl>& url)
{
    assignObserved(this, fields.previewURL, url, &CardDetailModel::previewURLChanged);
}

void CardDetailModel::setDidFindFolderUnreadable(bool unreadable)
{
    assignObserved(this, fields.didFindFolderUnreadable, unreadable, &CardDetailModel::didFindFolderUnreadableChanged);
}

void CardDetailModel::report(const std::exception_ptr& failure)
{
    qCWarning(cardDetailLog).noquote() << describeForLog(failure);
    setErrorMessage(describe(failure));
}

void CardDetailModel::dismissError()
{
    setErrorMessage(std::nullopt);
}

QCoro::Task<bool> CardDetailModel::load(Card card)
{
    // The coroutine can outlive the model, so it watches it through a QPointer and holds the
    // database by its own shared pointer. After a wait, overtaken() has to be asked before any
    // member is used.
    QPointer<CardDetailModel> self(this);
    // If load 2 starts while load 1 waits, loadsStarted is 2 and load 1, still holding 1, finds
    // itself overtaken.
    const quint64 thisLoad = ++loadsStarted;
    const auto overtaken = [&self, thisLoad] { return !self || !self->isCurrent(thisLoad); };
    const std::shared_ptr<Database> database = plenkoServices.database;
    setLoading(true);

    // A row that cannot be read, or is gone, leaves the card as the caller knows it.
    Card fresh = card;
    try {
        if (std::optional<Card> stored = co_await database->fetchCard(card.id))
            fresh = std::move(*stored);
    } catch (...) {
    }
    // An overtaken load returns without clearing isLoading, because the newer load is still
    // running and clears it at its own end.
    if (overtaken())
        co_return false;

    const QFuture<CardResolution> resolving = CardResolution::resolveInBackground(files, fresh);
    const CardResolution resolution = co_await resolving;
    if (overtaken())
        co_return false;

    // An unreachable folder has a location, but cannot be shown.
    std::optional<QUrl> folder;
    if (resolution.availability == CardResolution::Availability::available)
        folder = resolution.locationURL;
    // Set anew by each load that gets this far, so a true from an earlier card does not linger; a
    // failed listing further down can still turn it on.
    setDidFindFolderUnreadable(!folder);
    if (!folder) {
        qCWarning(cardDetailLog).noquote() << QStringLiteral("The folder %1 is not available: %2")
                                                  .arg(fresh.displayPath, resolution.failure.value_or(QString()));
    }
    // The card, folder and message are assigned with no wait between them, so control does not go
    // back to the event loop with a new card beside the old folder.
    setCard(fresh);
    setFolderURL(folder);
    setErrorMessage(folder ? std::nullopt : resolution.failure);
    // The selection is dropped even when the same card is loaded again.
    setSelectedItemID(std::nullopt);
    // The new scope opens before the old one closes, so a reload of the same card never loses the folder.
    std::unique_ptr<SecurityScopedBookmark::ScopedAccess> scope;
    if (folder)
        scope = std::make_unique<SecurityScopedBookmark::ScopedAccess>(files, *folder);
    // Without a folder this assigns null, which gives up the scope held for the card shown before.
    folderAccess = std::move(scope);

    // A failure in either read empties both lists, even if the items were already published, so
    // nothing from the previous card stays on show. The load then carries on with the folder.
    try {
        const QList<ChecklistItem> items = co_await database->checklistItems(fresh.id);
        if (overtaken())
            co_return false;
        setItems(items);
        const QList<TimeSession> sessions = co_await database->fetchSessions(fresh.id);
        if (overtaken())
            co_return false;
        setSessions(sessions);
    } catch (...) {
        // The exception may arrive after the model has gone, so the check comes before report here
        // too.
        if (overtaken())
            co_return false;
        report(std::current_exception());
        setItems({});
        setSessions({});
    }

    // With no folder the stored file count is left alone, so the next load that reaches the folder
    // compares against the last count really seen. The checklist flags also stay as they were
    // read.
    if (!folder) {
        setEntries({});
        setNewFileCount(0);
        setLoading(false);
        co_return true;
    }

    try {
        const QList<FolderEntry> listed = FolderEntry::contents(files, *folder);
        setEntries(listed);
        const qint64 fileCount = std::count_if(
            listed.cbegin(), listed.cend(), [](const FolderEntry& entry) { return !entry.isDirectory; });
        // With 5 seen before and 8 files now, 3 are new; with 4 now, or nothing stored, the result
        // is 0. A stored -2 would give 10, which is capped at 8.
        const std::optional<qint64> lastSeen = fresh.lastSeenFileCount;
        // A stored count below zero is no count at all: then no more than every file is new.
        setNewFileCount(
            lastSeen && *lastSeen < fileCount ? std::min(fileCount, saturatingSubtract(fileCount, *lastSeen)) : 0);
        // Written only after the comparison, so the next load counts from here: once 8 is stored,
        // a ninth file shows as 1 new.
        co_await database->setLastSeenFileCount(fileCount, fresh.id);
        if (overtaken())
            co_return false;
    } catch (...) {
        if (overtaken())
            co_return false;
        setEntries({});
        setNewFileCount(0);
        setDidFindFolderUnreadable(true);
        qCWarning(cardDetailLog).noquote() << QStringLiteral("Could not list %1: %2")
                                                  .arg(folder->toLocalFile(), describeForLog(std::current_exception()));
        setErrorMessage(folderErrorMessage(std::current_exception(), *folder));
    }

    // isLoading stays on until the flags are settled, and only a load that is still the newest
    // turns it off.
    if (!co_await markMissingItems(thisLoad))
        co_return false;
    setLoading(false);
    co_return true;
}

QCoro::Task<bool> CardDetailModel::markMissingItems(quint64 load)
{
    if (fields.items.isEmpty())
        co_return true;
    QPointer<CardDetailModel> self(this);
    const std::shared_ptr<Database> database = plenkoServices.database;
    const FilePlatform platform = files;
    // The loop runs over its own copy, since fields.items may be replaced during a wait. The
    // platform and database are copied because the members go when the model does.
    const QList<ChecklistItem> checked = fields.items;
    QHash<QString, bool> found; // the items whose flag changed
    // One snapshot of the mounts is shared by all items of this pass.
    MountSnapshot mounts = platform.bookmarks->mountSnapshot();
    for (const ChecklistItem& item : checked) {
        // Only nothing at the path is missing: a folder in its place, or a refusal, is not.
        bool missing = true;
        // If resolving throws a std::exception, missing stays true. The scope is open while the
        // path is checked and closes at the end of this block, before the wait on the database.
        try {
            const ResolvedBookmark resolved = SecurityScopedBookmark::resolve(platform, item.bookmark, mounts);
            const SecurityScopedBookmark::ScopedAccess access(platform, resolved.url);
            missing = SecurityScopedBookmark::accessProblem(platform, resolved.url, false, resolved.seen).kind
                == SecurityScopedBookmark::AccessOutcome::Kind::nothingAtPath;
        } catch (const std::exception&) {
        }
        // Only a flag that differs is recorded and written, so an unchanged checklist causes no
        // writes.
        if (missing == item.isMissing)
            continue;
        found.insert(item.id, missing);
        try {
            co_await database->setChecklistItemMissing(missing, item.id);
        } catch (...) {
            // The flag is shown for this load all the same; the next load tries again.
        }
        // Flags written so far stay in the database, but the list on show is left to the later
        // load.
        if (!self || !self->isCurrent(load))
            co_return false;
    }

    // Into the list as it is now, which a tick or a removal may have re-read meanwhile.
    QList<ChecklistItem> items = fields.items;
    // Matched by id: an item removed meanwhile is simply not found, and one added meanwhile keeps
    // its own flag.
    for (ChecklistItem& item : items) {
        if (const auto flag = found.constFind(item.id); flag != found.constEnd())
            item.isMissing = *flag;
    }
    setItems(items);
    co_return true;
}

QString CardDetailModel::folderErrorMessage(const std::exception_ptr& error, const QUrl& folder)
{
    // cleanPath drops a trailing slash, so "/work/Plan/" is still named "Plan".
    const QString name = isolated(lastPathComponent(QDir::cleanPath(folder.toLocalFile())));
    // Rethrowing is how the type behind an exception_ptr is found. Anything but a PlatformError
    // leaves the code at 0, which matches neither case below and gets the general message at the
    // end.
    int code = 0;
    try {
        std::rethrow_exception(error);
    } catch (const PlatformError& platformError) {
        code = platformError.code;
    } catch (...) {
    }
    if (code == ENOENT) {
        return QStringLiteral("“") + name
            + QStringLiteral("” is no longer at this location. Use Locate… to point at where it is now — the card "
                             "keeps its history, checklist and tracked time.");
    }
    if (code == EACCES || code == EPERM) {
        return QStringLiteral("Plenko does not currently have permission to read “") + name
            + QStringLiteral("”. Use Locate… to choose it again and restore access.");
    }
    return QStringLiteral("“") + name + QStringLiteral("” could not be read: ") + describe(error);
}

} // namespace plenko
