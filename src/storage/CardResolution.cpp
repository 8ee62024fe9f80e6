#include "storage/CardResolution.h"

#include "platform/BookmarkService.h"
#include "storage/BookmarkError.h"
#include "storage/Card.h"
#include "storage/FilePlatform.h"
#include "storage/InChunks.h"
#include "storage/SecurityScopedBookmark.h"

#include <QtConcurrent/QtConcurrentRun>

namespace plenko {

namespace {

CardResolution stored(const Card& card, std::optional<QByteArray> refreshed, QString failure)
{
    return CardResolution {card.id, std::nullopt, CardResolution::Availability::missing, card.displayName,
        card.displayPath, std::move(refreshed), std::move(failure), card.bookmark};
}

} // namespace

QFuture<CardResolution> CardResolution::resolveInBackground(FilePlatform platform, Card card)
{
    auto resolveCard = [platform = std::move(platform), card = std::move(card)] { return resolve(platform, card); };
    return QtConcurrent::run(std::move(resolveCard));
}

CardResolution CardResolution::resolve(const FilePlatform& platform, const Card& card)
{
    MountSnapshot mounts = platform.bookmarks->mountSnapshot();
    return resolve(platform, card, mounts);
}

CardResolution CardResolution::resolve(const FilePlatform& platform, const Card& card, MountSnapshot& mounts)
{
    ResolvedBookmark resolved;
    try {
        resolved = SecurityScopedBookmark::resolve(platform, card.bookmark, mounts);
    } catch (const BookmarkError& error) {
        return stored(card, std::nullopt, error.description());
    }

    const QString path = resolved.url.toLocalFile();
    if (platform.trash.contains(path))
        return stored(card, std::move(resolved.refreshedData), inTrashText());

    SecurityScopedBookmark::AccessOutcome outcome;
    {
        const SecurityScopedBookmark::BorrowedAccess access(platform, resolved.url);
        outcome = SecurityScopedBookmark::accessProblem(platform, resolved.url, true, resolved.seen);
    }

    // Texts equal to the stored ones are the stored ones: sharing their data spares memory, and comparing
    // them takes constant time.
    QString name = lastPathComponent(path);
    CardResolution result {card.id, resolved.url, Availability::available,
        name == card.displayName ? card.displayName : std::move(name),
        path == card.displayPath ? card.displayPath : path, std::move(resolved.refreshedData), std::nullopt,
        card.bookmark};
    switch (outcome.kind) {
    case SecurityScopedBookmark::AccessOutcome::Kind::usable:
        break;
    case SecurityScopedBookmark::AccessOutcome::Kind::nothingAtPath:
        result.locationURL.reset();
        result.availability = Availability::missing;
        result.failure = goneText();
        break;
    case SecurityScopedBookmark::AccessOutcome::Kind::problem:
        result.availability = Availability::unreachable;
        result.failure = outcome.problem;
        break;
    }
    return result;
}

QHash<QString, CardResolution> CardResolution::resolveAll(const FilePlatform& platform, const QList<Card>& cards)
{
    MountSnapshot mounts = platform.bookmarks->mountSnapshot();
    // Several chunks share one reading of the mount table, each through its own copy.
    if (cards.size() > cardsPerChunk)
        mounts.read();
    QList<CardResolution> resolved(cards.size());
    const Card* const in = cards.constData();
    CardResolution* const out = resolved.data();
    // Inserted in the cards' order, as one resolution after another would be: the map is the same, its order
    // included. Each chunk goes in while the pool resolves the later ones.
    QHash<QString, CardResolution> resolutions;
    resolutions.reserve(cards.size());
    inChunks(
        cards.size(), cardsPerChunk,
        [&](qsizetype begin, qsizetype end) {
            MountSnapshot chunkMounts = mounts;
            for (qsizetype i = begin; i < end; ++i)
                out[i] = resolve(platform, in[i], chunkMounts);
        },
        [&](qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i)
                resolutions.emplace(in[i].id, std::move(out[i]));
        });
    return resolutions;
}

bool CardResolution::needsWriteBack(const Card& card) const
{
    return card.isMissing != (availability == Availability::missing) || card.displayName != displayName
        || card.displayPath != displayPath || refreshedBookmark.has_value();
}

std::optional<FolderIdentity> CardResolution::folderIdentity(const FilePlatform& platform, const QUrl& url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const StatResult found = platform.files->status(url.toLocalFile());
    if (!found.ok())
        return std::nullopt;
    return FolderIdentity {found.status.inode, found.status.device};
}

} // namespace plenko
