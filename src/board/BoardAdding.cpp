#include "board/BoardModel.h"

#include "board/BoardLog.h"
#include "board/FolderMatcher.h"
#include "core/Error.h"
#include "core/IsolatedText.h"
#include "platform/LocalFilePath.h"
#include "storage/BookmarkError.h"
#include "storage/Identifier.h"
#include "storage/SecurityScopedBookmark.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <utility>

namespace plenko {

namespace {

// Lets the batch queued behind this one start, however this one ends.
QString plainPath(const QUrl& url)
{
    return url.path(QUrl::FullyDecoded);
}

// Local files only. One that names a single path becomes the plain URL of that path without a trailing
// slash, so that "/x/Folder/" and "/x/Folder" meet one card, and the path checked is the path bookmarked;
// any other is kept as given, for the batch to refuse.
QList<QUrl> localItems(const QList<QUrl>& urls)
{
    QList<QUrl> items;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const std::optional<QString> path = localFilePath(url);
        items.append(path ? QUrl::fromLocalFile(withoutTrailingSlashes(*path)) : url);
    }
    return items;
}

QString failureLine(const QUrl& folder, const std::exception_ptr& failure)
{
    qCWarning(boardLog).noquote()
        << QStringLiteral("Could not add %1: %2").arg(plainPath(folder), describeForLog(failure));
    return isolated(lastPathComponent(plainPath(folder))) + QStringLiteral(": ") + describe(failure);
}

// Plain text order: by Unicode scalar values of the canonically composed texts, case-sensitive.
bool textLess(const QString& a, const QString& b)
{
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(left.cbegin(), left.cend(), right.cbegin(), right.cend());
}

} // namespace

QCoro::Task<> BoardModel::chooseFoldersToAdd()
{
    QPointer<BoardModel> self(this);
    OpenPanel::Request request
        = makeOpenPanel(QStringLiteral("Add"), QStringLiteral("Choose folders to track on the Plenko board."));
    request.allowsMultipleSelection = true;
    // The panel runs its own event loop, in which the board may go.
    const QList<QUrl> chosen = platformServices.openPanel->runModal(request);
    if (!self || chosen.isEmpty())
        co_return;
    co_await addFolders(chosen);
}

QCoro::Task<> BoardModel::handleDroppedURLs(QList<QUrl> urls)
{
    QPointer<BoardModel> self(this);
    QList<QUrl> folders;
    QList<PendingFileDrop> drops;
    for (const QUrl& url : localItems(urls)) {
        const std::optional<QString> local = localFilePath(url);
        if (!local) {
            // Its existence cannot be checked: adding refuses it with a failure line.
            folders.append(url);
            continue;
        }
        const QString& path = *local;
        const StatResult found = platformServices.files.files->status(path);
        if (!found.ok())
            continue;
        if (found.status.type == FileType::directory) {
            folders.append(url);
            continue;
        }
        const QUrl parent = QUrl::fromLocalFile(QFileInfo(path).path());
        const auto drop = std::find_if(
            drops.begin(), drops.end(), [&](const PendingFileDrop& pending) { return pending.folder == parent; });
        if (drop == drops.end())
            drops.append(PendingFileDrop {parent, {lastPathComponent(path)}});
        else
            drop->fileNames.append(lastPathComponent(path));
    }

    if (!folders.isEmpty()) {
        co_await addFolders(folders);
        if (!self)
            co_return;
    }
    if (drops.isEmpty())
        co_return;
    for (PendingFileDrop& drop : drops)
        std::sort(drop.fileNames.begin(), drop.fileNames.end(), textLess);
    std::stable_sort(drops.begin(), drops.end(),
        [](const PendingFileDrop& a, const PendingFileDrop& b) { return textLess(a.folder.path(), b.folder.path()); });
    setPendingFileDrops(drops);
}

QCoro::Task<> BoardModel::addFolders(QList<QUrl> folders)
{
    co_await addFolderBatch(std::move(folders));
}

QCoro::Task<std::optional<QString>> BoardModel::addFolderBatch(QList<QUrl> chosen)
{
    QList<QUrl> folders = localItems(chosen);
    if (folders.isEmpty())
        co_return std::nullopt;
    // A batch matches against the board as loaded: one running before it must have reloaded first, and
    // so must a load queued before it, or a folder in both would become two cards. A board never loaded
    // (folders handed over while the application starts), or whose last load could not read the cards, is
    // loaded first.
    QPointer<BoardModel> self(this);
    const Turn turn = Turn::take(addChain);
    if (!turn.previous().isFinished())
        co_await turn.previous();
    if (!self)
        co_return std::nullopt;
    if (const QFuture<void> loaded = loadChain; loadRequested && !loaded.isFinished()) {
        co_await loaded;
        if (!self)
            co_return std::nullopt;
    }
    if (!loadRequested || cardsUnread) {
        co_await reload();
        if (!self)
            co_return std::nullopt;
    }
    std::optional<QString> report = co_await addFoldersNow(std::move(folders));
    co_return report;
}

QCoro::Task<std::optional<QString>> BoardModel::addFoldersNow(QList<QUrl> folders)
{
    QPointer<BoardModel> self(this);
    const std::shared_ptr<Database> database = plenkoServices.database;
    const FilePlatform files = platformServices.files;
    QStringList failures;
    std::optional<QString> chosenID;
    bool changed = false;

    // Without the cards the board cannot tell which folders it tracks: adding now could add one twice.
    const std::exception_ptr unread = cardsUnread;
    // The folders are looked at off the main thread, once for the whole batch.
    auto gather = [files, cards = fields.cards, resolutions = fields.resolutions, folders, unread] {
        return unread ? FolderMatcher() : FolderMatcher::gather(files, cards, resolutions, folders);
    };
    QFuture<FolderMatcher> gathering = QtConcurrent::run(std::move(gather));
    FolderMatcher matcher = co_await gathering;
    if (!self)
        co_return std::nullopt;

    for (qsizetype position = 0; position < folders.size(); ++position) {
        const QUrl& folder = folders.at(position);
        if (unread) {
            failures.append(failureLine(folder, unread));
            continue;
        }
        if (!localFilePath(folder)) {
            // Neither matched nor written: the path it would be checked at is not the one it names.
            failures.append(failureLine(folder, std::make_exception_ptr(SecurityScopedBookmark::unusableURL(folder))));
            continue;
        }
        const QString path = plainPath(folder);
        const FolderMatch found = matcher.match(path, matcher.identityOf(position));
        if (found.kind == FolderMatch::Kind::alreadyTracked) {
            if (!chosenID)
                chosenID = found.card.id;
            continue;
        }

        QByteArray bookmark;
        try {
            bookmark = SecurityScopedBookmark::create(files, folder);
        } catch (...) {
            failures.append(failureLine(folder, std::current_exception()));
            continue;
        }

        std::exception_ptr failure;
        Card card = found.card;
        if (found.kind == FolderMatch::Kind::strandedCardAtSamePath) {
            try {
                co_await database->relinkCard(card.id, folder, bookmark);
            } catch (...) {
                failure = std::current_exception();
            }
        } else {
            try {
                const Timestamp now = platformServices.clock();
                card = Card {};
                card.id = newIdentifier();
                card.bookmark = bookmark;
                card.displayPath = path;
                card.displayName = lastPathComponent(card.displayPath);
                card.createdAt = now;
                card.statusChangedAt = now;
                // Last in the not-started column, whichever process adds to it at the same time.
                card.sortOrder = co_await database->insertCardAtEnd(card);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        if (!self)
            co_return std::nullopt;
        if (failure) {
            failures.append(failureLine(folder, failure));
            continue;
        }
        if (!chosenID)
            chosenID = card.id;
        changed = true;
        matcher.written(path, found.identity, card);
    }

    if (changed) {
        co_await reload();
        if (!self)
            co_return std::nullopt;
    }
    std::optional<QString> report;
    if (failures.size() == 1)
        report = failures.first();
    else if (failures.size() > 1)
        report = QString::number(failures.size()) + QStringLiteral(" folders could not be added:\n")
            + failures.join(u'\n');
    if (report)
        setErrorMessage(report);
    if (chosenID)
        setSelectedCardID(chosenID);
    co_return report;
}

} // namespace plenko
