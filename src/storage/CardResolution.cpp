#include "storage/CardResolution.h"

#include "platform/BookmarkService.h"
#include "storage/BookmarkError.h"
#include "storage/Card.h"
#include "storage/FilePlatform.h"
#include "storage/InChunks.h"
#include "storage/SecurityScopedBookmark.h"

#include <QtConcurrent/QtConcurrentRun>

#include <vector>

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
    return resolve(platform, card, mounts, nullptr);
}

namespace {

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

CardResolution CardResolution::resolve(
    const FilePlatform& platform, const Card& card, MountSnapshot& mounts, const CardResolution* before)
{
    // The same bookmark found its folder in place before: the bookmark service can tell without a URL made
    // anew whether it still does, and the URL and path found before are the ones a full resolution would make.
    if (before && before->cardID == card.id && before->resolvedBookmark == card.bookmark && before->locationURL
        && !before->refreshedBookmark && !before->displayPath.isEmpty()) {
        if (const std::optional<StatResult> seen
            = platform.bookmarks->stillAt(card.bookmark, mounts, before->displayPath)) {
            return probed(platform, card, *before->locationURL, before->displayPath, std::nullopt, seen, before);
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
    MountSnapshot mounts = platform.bookmarks->mountSnapshot();
    // Several chunks share one reading of the mount table, each through its own copy.
    if (cards.size() > cardsPerChunk)
        mounts.read();
    // Each chunk's resolutions, made on the thread that resolves it with its key beside each, so that the map is
    // left only its inserts.
    using Keyed = QList<std::pair<QString, CardResolution>>;
    std::vector<Keyed> chunks(static_cast<std::size_t>((cards.size() + cardsPerChunk - 1) / cardsPerChunk));
    const Card* const in = cards.constData();
    // Inserted in the cards' order, as one resolution after another would be: the map is the same, its order
    // included. Each chunk goes in while the pool resolves the later ones.
    QHash<QString, CardResolution> resolutions;
    resolutions.reserve(cards.size());
    inChunks(
        cards.size(), cardsPerChunk,
        [&](qsizetype begin, qsizetype end) {
            MountSnapshot chunkMounts = mounts;
            Keyed& out = chunks[static_cast<std::size_t>(begin / cardsPerChunk)];
            out.reserve(end - begin);
            for (qsizetype i = begin; i < end; ++i) {
                const auto found = before.constFind(in[i].id);
                const CardResolution* earlier = found == before.constEnd() ? nullptr : &*found;
                out.emplace_back(in[i].id, resolve(platform, in[i], chunkMounts, earlier));
                if (inspect)
                    inspect(i, out.back().second, earlier);
            }
        },
        [&](qsizetype begin, qsizetype) {
            Keyed& done = chunks[static_cast<std::size_t>(begin / cardsPerChunk)];
            for (auto& [id, resolution] : done)
                resolutions.emplace(std::move(id), std::move(resolution));
            done = {};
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
