/*
 * Carries out what the user asks of one card's folder, such as showing it, describing it, finding
 * it again or taking it off the board, and switches the tag mirror for all cards. Cards come in by
 * value, so a request keeps its own copy while loads replace the board's list. The coroutines test
 * a QPointer after waiting, before they touch the board again, because it may have been destroyed
 * meanwhile. Once a change to stored cards succeeds, the cards are read again so that the fields
 * follow the database.
 */
#include "board/BoardModel.h"

#include "board/BoardLog.h"
#include "core/Error.h"
#include "core/IsolatedText.h"
#include "desktop/OpenPanel.h"
#include "desktop/Pasteboard.h"
#include "desktop/Workspace.h"
#include "finder/FinderTagMirror.h"
#include "storage/CardBriefing.h"
#include "storage/FolderEntry.h"
#include "storage/SecurityScopedBookmark.h"
#include "time/TimerModel.h"

#include <QPointer>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

namespace plenko {

namespace {

using Availability = CardResolution::Availability;

// None when the folder cannot be listed. Opens no scope: it lists what may be read right now.
QFuture<std::optional<QList<FolderEntry>>> listInBackground(FilePlatform files, QUrl folder)
{
    // The lambda owns its copies of files and folder, since it may still be running on a pool
    // thread after the caller has gone. An exception becomes an empty optional, which keeps a
    // folder that cannot be listed apart from one that is merely empty.
    auto list = [files = std::move(files), folder = std::move(folder)]() -> std::optional<QList<FolderEntry>> {
        try {
            return FolderEntry::contents(files, folder);
        } catch (...) {
            return std::nullopt;
        }
    };
    return QtConcurrent::run(std::move(list));
}

QString unreachableText(const CardResolution& resolution)
{
    QString text = QStringLiteral("Plenko cannot reach “") + isolated(resolution.displayName) + QStringLiteral("”. ");
    // The reason is optional and brings its own trailing space, so the sentences stay separated
    // with or without it.
    if (resolution.failure)
        text += *resolution.failure + u' ';
    return text + QStringLiteral("If the file manager did not open it, right-click the card and choose ")
        + QStringLiteral("Locate… to point at the folder again.");
}

} // namespace

QCoro::Task<> BoardModel::revealInFinder(Card card)
{
    QPointer<BoardModel> self(this);
    const std::shared_ptr<Database> database = plenkoServices.database;
    // The bookmark is resolved anew, off the main thread, rather than taken from
    // fields.resolutions, as the folder may have moved or gone since the last load.
    const QFuture<CardResolution> resolving = CardResolution::resolveInBackground(platformServices.files, card);
    const CardResolution resolution = co_await resolving;
    if (!self)
        co_return;
    // Stored even when resolving failed, so that the board shows the card's present state and not
    // that of the last load.
    replaceResolution(card.id, resolution);

    // There are three outcomes: without a location there is nothing to open and the error ends the
    // action; with a location that is unreachable the file manager is still asked, and an error is
    // shown as well; an available folder is simply revealed.
    if (!resolution.locationURL) {
        qCWarning(boardLog).noquote() << QStringLiteral("Could not reveal %1: %2")
                                             .arg(card.displayPath,
                                                 resolution.failure.value_or(QStringLiteral("not found")));
        setErrorMessage(QStringLiteral("“") + isolated(resolution.displayName)
            + QStringLiteral("” could not be opened. ")
            + resolution.failure.value_or(QStringLiteral("The folder could not be found.")));
        co_return;
    }
    {
        // The scoped access lasts for the call to the file manager and is closed at the end of the
        // block, before any wait.
        const SecurityScopedBookmark::ScopedAccess access(platformServices.files, *resolution.locationURL);
        platformServices.workspace->activateFileViewerSelecting({*resolution.locationURL});
    }
    if (resolution.availability != Availability::available) {
        qCWarning(boardLog).noquote() << QStringLiteral("Revealed %1, which is unreachable: %2")
                                             .arg(resolution.displayPath, resolution.failure.value_or(QString()));
        setErrorMessage(unreachableText(resolution));
    }

    // Usually the end of the action: the database is touched only when the resolution holds
    // something that the card's row should take over.
    if (!resolution.needsWriteBack(card))
        co_return;
    try {
        const ResolutionsByCard only {{card.id, resolution}};
        co_await database->applyResolutions(only);
        if (!self)
            co_return;
        // The cards are fetched again instead of being patched here, so the field holds what the
        // database really stored.
        const QList<Card> cards = co_await database->fetchCards();
        if (!self)
            co_return;
        setCards(cards);
    } catch (...) {
        if (self)
            report(std::current_exception());
    }
}

QCoro::Task<> BoardModel::copyBriefing(Card card)
{
    QPointer<BoardModel> self(this);
    const std::shared_ptr<Database> database = plenkoServices.database;
    const FilePlatform files = platformServices.files;
    const QFuture<CardResolution> resolving = CardResolution::resolveInBackground(files, card);
    const CardResolution resolution = co_await resolving;
    if (!self)
        co_return;
    replaceResolution(card.id, resolution);

    std::optional<QList<FolderEntry>> contents;
    // Only an available folder is listed. Otherwise contents stays empty as an optional, and the
    // briefing is still produced.
    if (resolution.availability == Availability::available && resolution.locationURL) {
        const QFuture<std::optional<QList<FolderEntry>>> listing = listInBackground(files, *resolution.locationURL);
        contents = co_await listing;
        if (!self)
            co_return;
    }

    QList<ChecklistItem> keyFiles;
    try {
        keyFiles = co_await database->checklistItems(card.id);
    } catch (...) {
        if (!self)
            co_return;
        // The briefing is still copied, without key files.
        report(std::current_exception());
    }
    // The test in the handler covers a failed read only; this one covers a read that succeeded
    // after the board had gone.
    if (!self)
        co_return;

    CardBriefing::Input input;
    input.card = card;
    if (resolution.locationURL)
        input.folderPath = resolution.locationURL->path(QUrl::FullyDecoded);
    input.project = project(card);
    input.tags = tagsForCard(card);
    input.keyFiles = std::move(keyFiles);
    input.contents = contents.value_or(QList<FolderEntry>());
    // An empty folder gives an empty list and false here; a folder that was not or could not be
    // listed gives the same empty list and true, so the briefing can tell the two apart.
    input.contentsUnavailable = !contents;
    const QString text = CardBriefing::markdown(input, platformServices.clock(), platformServices.timeZone());

    platformServices.pasteboard->clearContents();
    platformServices.pasteboard->setString(text);
    setBriefingCopiedAt(Timestamp(platformServices.clock()).toDateTime());
}

QCoro::Task<> BoardModel::locate(Card card)
{
    QPointer<BoardModel> self(this);
    QString message;
    std::optional<QUrl> directory;
    // A card with no resolution yet gets the wording for a moved folder, as does one whose folder
    // is in any state but unreachable.
    const auto entry = fields.resolutions.constFind(card.id);
    if (entry != fields.resolutions.constEnd() && entry->availability == Availability::unreachable) {
        message = QStringLiteral("Choose “") + isolated(card.displayName)
            + QStringLiteral("” again. Plenko can no longer read ")
            + QStringLiteral("the folder, and picking it here is what restores access.");
        // Opens the panel in the parent, where the folder itself can be picked: "/x/Folder/"
        // becomes "/x/Folder", then "/x/", then "/x". Without the first strip, RemoveFilename
        // would find no file name after the last slash and the result would be the folder itself.
        if (entry->locationURL)
            directory = entry->locationURL->adjusted(QUrl::StripTrailingSlash)
                            .adjusted(QUrl::RemoveFilename)
                            .adjusted(QUrl::StripTrailingSlash);
    } else {
        message = QStringLiteral("Choose the new location of “") + isolated(card.displayName) + QStringLiteral("”.");
    }

    OpenPanel::Request request = makeOpenPanel(QStringLiteral("Locate"), message, directory);
    request.allowsMultipleSelection = false;
    const QList<QUrl> chosen = platformServices.openPanel->runModal(request);
    // The panel ran its own event loop, in which anything may have happened.
    if (!self || chosen.isEmpty())
        co_return;
    const QUrl folder = chosen.first();

    QByteArray bookmark;
    try {
        bookmark = SecurityScopedBookmark::create(platformServices.files, folder);
    } catch (...) {
        // Nothing has been written yet, so the card keeps its old bookmark.
        report(std::current_exception());
        co_return;
    }
    QCoro::Task<> relink = plenkoServices.database->relinkCard(card.id, folder, bookmark);
    // A failed write is reported there without a reload; a successful one is followed by a reload,
    // which resolves the new bookmark.
    co_await writeThenReload(std::move(relink));
}

QCoro::Task<> BoardModel::removeFromBoard(Card card)
{
    QPointer<BoardModel> self(this);
    const std::shared_ptr<Database> database = plenkoServices.database;
    // The timer is stopped while its card still exists, so that no card is deleted while being
    // tracked.
    if (timerModel->isTracking(card.id)) {
        // A failure lands in the timer's own error text; the removal goes on.
        co_await timerModel->stop(false);
        if (!self)
            co_return;
    }

    // Asked whatever the card's copy records: a pass under way may tag the folder before it is its turn.
    // The delete below is submitted before any pass queued behind this untagging resumes, so such a
    // pass no longer finds the card.
    if (const std::optional<QUrl> folder = resolution(card)) {
        // The tag is taken off before the delete, while the card's folder is still known to the
        // board. A card whose folder has no location skips this step and is removed all the same.
        co_await mirror->removeStatusTag(card.id, card.finderTag, *folder);
        if (!self)
            co_return;
    }

    try {
        co_await database->deleteCard(card.id);
    } catch (...) {
        if (self)
            report(std::current_exception());
        // After a failed delete the card is still stored, so the timer's knowledge of it and the
        // selection are left alone.
        co_return;
    }
    if (!self)
        co_return;
    timerModel->forgetCard(card.id);
    // Compared only now, after the waits, because the user may have selected another card
    // meanwhile, and that choice should stand.
    if (fields.selectedCardID == card.id)
        setSelectedCardID(std::nullopt);
    co_await reload();
}

QCoro::Task<> BoardModel::setMirrorStatusToFinderTags(bool enabled)
{
    QPointer<BoardModel> self(this);
    // Copies of the lists, so that the mirror works on one matching pair of cards and resolutions
    // even if a load replaces the fields while it runs.
    const QList<Card> cards = fields.cards;
    const ResolutionsByCard resolutions = fields.resolutions;
    co_await mirror->setEnabled(enabled, cards, resolutions);
    if (!self)
        co_return;
    co_await reload();
}

void BoardModel::dismissError()
{
    setErrorMessage(std::nullopt);
}

} // namespace plenko
