#include "storage/CardResolution.h"

#include "platform/BookmarkService.h"
#include "platform/LocalFilePath.h"
#include "storage/BookmarkError.h"
#include "storage/Card.h"
#include "storage/FilePlatform.h"
#include "storage/InChunks.h"
#include "storage/SecurityScopedBookmark.h"

#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <vector>

namespace plenko {

namespace {

// Used when there is no location to report. Name and path are the card's own, so needsWriteBack
// can be true only because of the missing flag or a refreshed bookmark.
CardResolution stored(const Card& card, std::optional<QByteArray> refreshed, QString failure)
{
    return CardResolution {card.id, std::nullopt, CardResolution::Availability::missing, card.displayName,
        card.displayPath, std::move(refreshed), std::move(failure), card.bookmark};
}

// Whether no two cards share an identifier, as no two rows of the cards table do; for a debug build's checks.
[[maybe_unused]] bool haveDistinctIDs(const QList<Card>& cards)
{
    QSet<QString> ids;
    for (const Card& card : cards)
        ids.insert(card.id);
    return ids.size() == cards.size();
}

// text, sharing the data of the first of known that holds the same, else made.
QString sharedText(QStringView text, std::initializer_list<const QString*> known)
{
    for (const QString* each : known) {
        if (each && *each == text)
            return *each;
    }
    return text.toString();
}

// The result of finding the card's folder at url (whose local path is path): what is at the path decides.
CardResolution probed(const FilePlatform& platform, const Card& card, const QUrl& url, const QString& path,
    std::optional<QByteArray> refreshed, const std::optional<StatResult>& seen, const CardResolution* before)
{
    if (platform.trash.contains(path))
        return stored(card, std::move(refreshed), CardResolution::inTrashText());

    SecurityScopedBookmark::AccessOutcome outcome;
    {
        const SecurityScopedBookmark::BorrowedAccess access(platform, url);
        outcome = SecurityScopedBookmark::accessProblem(platform, url, true, seen);
    }

    // Texts equal to the stored ones, or to those found before, are those: sharing their data spares memory, and
    // comparing them takes constant time.
    const QString* nameBefore = before ? &before->displayName : nullptr;
    const QString* pathBefore = before ? &before->displayPath : nullptr;
    CardResolution result {card.id, url, CardResolution::Availability::available,
        sharedText(lastPathComponentOf(path), {&card.displayName, nameBefore}),
        sharedText(path, {&card.displayPath, pathBefore}), std::move(refreshed), std::nullopt, card.bookmark};
    switch (outcome.kind) {
    case SecurityScopedBookmark::AccessOutcome::Kind::usable:
        break;
    case SecurityScopedBookmark::AccessOutcome::Kind::nothingAtPath:
        result.locationURL.reset();
        result.availability = CardResolution::Availability::missing;
        result.failure = CardResolution::goneText();
        break;
    case SecurityScopedBookmark::AccessOutcome::Kind::problem:
        result.availability = CardResolution::Availability::unreachable;
        result.failure = outcome.problem;
        break;
    }
    return result;
}

} // namespace

// Platform and card are taken by value and moved into the task, which may run after the caller has
// returned.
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
    return resolve(platform, card, mounts, nullptr);
}

CardResolution CardResolution::resolve(
    const FilePlatform& platform, const Card& card, MountSnapshot& mounts, const CardResolution* before)
{
    // A bookmark mostly still leads to its folder in place, at the path it found before or else at the one the
    // card shows: the bookmark service tells whether it does without decoding it, and the path is then the
    // one a full resolution would make, as is the URL found before for the same bookmark.
    const bool foundBefore = before && before->cardID == card.id && before->resolvedBookmark == card.bookmark
        && before->locationURL && !before->refreshedBookmark;
    const QString& likelyPath = foundBefore ? before->displayPath : card.displayPath;
    if (!likelyPath.isEmpty()) {
        if (const std::optional<StatResult> seen = platform.bookmarks->stillAt(card.bookmark, mounts, likelyPath)) {
            const QUrl url = foundBefore ? *before->locationURL : localFileURL(likelyPath);
            return probed(platform, card, url, likelyPath, std::nullopt, seen, before);
        }
    }

    ResolvedBookmark resolved;
    try {
        resolved = SecurityScopedBookmark::resolve(platform, card.bookmark, mounts);
    } catch (const BookmarkError& error) {
        return stored(card, std::nullopt, error.description());
    }
    const QString path = resolved.url.toLocalFile();
    return probed(platform, card, resolved.url, path, std::move(resolved.refreshedData), resolved.seen, before);
}

QHash<QString, CardResolution> CardResolution::resolveAll(const FilePlatform& platform, const QList<Card>& cards)
{
    return resolveAll(platform, cards, {}, {});
}

QHash<QString, CardResolution> CardResolution::resolveAll(const FilePlatform& platform, const QList<Card>& cards,
    const QHash<QString, CardResolution>& before, const Inspect& inspect)
{
    Q_ASSERT(before.isEmpty() || haveDistinctIDs(cards));
    MountSnapshot mounts = platform.bookmarks->mountSnapshot();
    // Several chunks share one reading of the mount table, each through its own copy.
    if (cards.size() > cardsPerChunk)
        mounts.read();
    // Each chunk's resolutions, made on the thread that resolves it with its key beside each, so that the map is
    // left only its inserts; and whether each equals the card's resolution before.
    using Keyed = QList<std::pair<QString, CardResolution>>;
    const auto chunkCount = static_cast<std::size_t>((cards.size() + cardsPerChunk - 1) / cardsPerChunk);
    std::vector<Keyed> chunks(chunkCount);
    const auto chunkAsBefore = std::make_unique<bool[]>(chunkCount);
    const Card* const in = cards.constData();
    // Inserted in the cards' order, as one resolution after another would be: the map is the same, its order
    // included. Each chunk goes in while the pool resolves the later ones; but while every resolution so far
    // equals the one before, none goes in: a board found as it was is given the map it had.
    QHash<QString, CardResolution> resolutions;
    bool asBefore = before.size() == cards.size();
    const auto insert = [&](std::size_t chunk) {
        if (resolutions.isEmpty())
            resolutions.reserve(cards.size());
        for (auto& [id, resolution] : chunks[chunk])
            resolutions.emplace(std::move(id), std::move(resolution));
        chunks[chunk] = {};
    };
    inChunks(
        cards.size(), cardsPerChunk,
        [&](qsizetype begin, qsizetype end) {
            MountSnapshot chunkMounts = mounts;
            const auto chunk = static_cast<std::size_t>(begin / cardsPerChunk);
            Keyed& out = chunks[chunk];
            out.reserve(end - begin);
            bool allAsBefore = true;
            for (qsizetype i = begin; i < end; ++i) {
                const auto found = before.constFind(in[i].id);
                const CardResolution* earlier = found == before.constEnd() ? nullptr : &*found;
                out.emplace_back(in[i].id, resolve(platform, in[i], chunkMounts, earlier));
                const bool same = earlier && *earlier == out.back().second;
                allAsBefore = allAsBefore && same;
                if (inspect)
                    inspect(i, out.back().second, same);
            }
            chunkAsBefore[chunk] = allAsBefore;
        },
        [&](qsizetype begin, qsizetype) {
            const auto chunk = static_cast<std::size_t>(begin / cardsPerChunk);
            if (asBefore && chunkAsBefore[chunk])
                return;
            // The first that differs: the chunks passed over go in first, in order.
            if (asBefore) {
                asBefore = false;
                for (std::size_t passed = 0; passed < chunk; ++passed)
                    insert(passed);
            }
            insert(chunk);
        });
    if (asBefore)
        return before;
    return resolutions;
}

// Unreachable counts as not missing, so a card flagged missing whose folder is now unreachable
// needs a write. A refreshed bookmark is reason enough by itself.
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
    // An inode number is unique only within one volume, so the device belongs to the identity.
    return FolderIdentity {found.status.inode, found.status.device};
}

} // namespace plenko
