/*
 * Takes the files dropped on the board, asks folder by folder whether to add the folder they came
 * from, and puts their names on the checklist of its card. The chosen folder goes through
 * addFolderBatch, and its card is then looked up by location in the current fields. A failure does
 * not end the run: the latest text is carried along and shown after one last reload. The board may
 * be destroyed during a panel or a wait, so the QPointer is tested after them.
 */
#include "board/BoardModel.h"

#include "board/BoardLog.h"
#include "core/Error.h"
#include "core/IsolatedText.h"
#include "storage/ChecklistItem.h"
#include "storage/Identifier.h"
#include "storage/SecurityScopedBookmark.h"

#include <QDir>

#include <algorithm>

namespace plenko {

QCoro::Task<> BoardModel::resolvePendingFileDrops()
{
    QPointer<BoardModel> self(this);
    // Copied and cleared before the first panel opens, so a second call made while a panel runs
    // does not ask about the same drops again.
    const QList<PendingFileDrop> drops = fields.pendingFileDrops;
    setPendingFileDrops({});
    // The load clears the error text once its reads succeed, so the last failure is shown again after the
    // final reload rather than lost to it.
    std::optional<QString> failure;

    for (const PendingFileDrop& drop : drops) {
        const QString message = QStringLiteral("Add “") + lastPathComponent(drop.folder.path(QUrl::FullyDecoded))
            + QStringLiteral("” to the board. ") + QString::number(drop.fileNames.size())
            + QStringLiteral(" dropped file(s) will be added to its checklist.");
        OpenPanel::Request request = makeOpenPanel(QStringLiteral("Add"), message, drop.folder);
        request.allowsMultipleSelection = false;
        // The panel runs its own event loop, in which the board may go.
        const QList<QUrl> chosen = platformServices.openPanel->runModal(request);
        if (!self)
            co_return;
        // Cancelling skips this folder's files only; the next drop is still asked about.
        if (chosen.isEmpty())
            continue;
        const QUrl folder = chosen.first();

        const QList<QUrl> batch {folder};
        const std::optional<QString> added = co_await addFolderBatch(batch);
        if (!self)
            co_return;
        // The batch hands back failure text, or nothing when no folder failed. A folder already
        // tracked is no failure, so its files are still filed below.
        if (added)
            failure = added;

        // The card is sought by where its folder lies now, not by its stored path. Cleaning both
        // sides lets "/x/Folder/" and "/x/Folder" compare equal.
        const QUrl wanted = QUrl::fromLocalFile(QDir::cleanPath(folder.toLocalFile()));
        const auto card = std::find_if(fields.cards.cbegin(), fields.cards.cend(), [&](const Card& candidate) {
            const std::optional<QUrl> location = resolution(candidate);
            return location && QUrl::fromLocalFile(QDir::cleanPath(location->toLocalFile())) == wanted;
        });
        if (card == fields.cards.cend())
            continue;
        // The names are looked up in the folder that was chosen, which need not be the one they
        // were dropped from. The card is passed by value because a reload during the wait may
        // replace the list that the iterator points into.
        const std::optional<QString> filed = co_await addDroppedFiles(drop.fileNames, folder, *card);
        if (!self)
            co_return;
        if (filed)
            failure = filed;
    }

    co_await reload();
    if (!self)
        co_return;
    // A failure of the final reload itself is the one to show.
    if (failure && !fields.errorMessage)
        setErrorMessage(failure);
}

QCoro::Task<std::optional<QString>> BoardModel::addDroppedFiles(QStringList names, QUrl folder, Card card)
{
    QPointer<BoardModel> self(this);
    const std::shared_ptr<Database> database = plenkoServices.database;
    const FilePlatform files = platformServices.files;
    const QDir directory(folder.toLocalFile());
    std::optional<QString> lastFailure;

    for (const QString& name : names) {
        const QString path = directory.filePath(name);
        // A name that is not found in the folder is passed over without an error text.
        if (!files.files->status(path).ok())
            continue;

        std::exception_ptr failure;
        ChecklistItem item;
        try {
            {
                // Access to the folder is held just while the bookmark is made and ends with this
                // block, before the wait on the database.
                const SecurityScopedBookmark::ScopedAccess access(files, folder);
                item.bookmark = SecurityScopedBookmark::create(files, QUrl::fromLocalFile(path));
            }
            item.id = newIdentifier();
            item.cardID = card.id;
            item.displayName = name;
            co_await database->insertChecklistItemAtEnd(item);
        } catch (...) {
            // Kept rather than reported here, because reporting touches the board, which must
            // first be known to exist.
            failure = std::current_exception();
        }
        if (!self)
            co_return std::nullopt;
        if (failure) {
            qCWarning(boardLog).noquote()
                << QStringLiteral("Could not put %1 on the checklist: %2").arg(path, describeForLog(failure));
            // A later failure replaces this text, so the caller gets the last one, while the log
            // has them all.
            lastFailure = isolated(name) + QStringLiteral(": ") + describe(failure);
            setErrorMessage(lastFailure);
        }
    }
    co_return lastFailure;
}

} // namespace plenko
