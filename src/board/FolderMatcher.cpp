/*
 * Tells whether a folder being added is already on the board, using hash maps that lead to
 * positions in lists of cards. gather has to run first: it reads the identities through the
 * platform, in chunks, and indexes the loaded cards, after which match and written work from
 * memory alone. Each card the batch writes has to be reported through written, or a later match
 * for the same folder cannot find it.
 */
#include "board/FolderMatcher.h"

#include "storage/FilePlatform.h"
#include "storage/InChunks.h"
#include "storage/SecurityScopedBookmark.h"

#include <algorithm>

namespace plenko {

namespace {

std::optional<FolderIdentity> identityInScope(const FilePlatform& platform, const QUrl& url)
{
    // Held until the function returns, so the identity is read while access to the folder is still
    // open.
    const SecurityScopedBookmark::BorrowedAccess access(platform, url);
    return CardResolution::folderIdentity(platform, url);
}

// The position stays that of the first to come with the key.
template <typename Key>
void keepFirst(QHash<Key, qsizetype>& positions, const Key& key, qsizetype position)
{
    if (!positions.contains(key))
        positions.insert(key, position);
}

template <typename Key>
std::optional<qsizetype> positionOf(const QHash<Key, qsizetype>& positions, const Key& key)
{
    const auto found = positions.constFind(key);
    if (found == positions.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace

FolderMatcher FolderMatcher::gather(const FilePlatform& platform, const QList<Card>& cards,
    const QHash<QString, CardResolution>& resolutions, const QList<QUrl>& folders)
{
    FolderMatcher matcher;
    matcher.cards = cards;
    matcher.folderIdentities.resize(folders.size());
    // data() detaches the list once, before the work is split; each chunk then writes only the
    // slots of its own range, so the threads need no lock.
    std::optional<FolderIdentity>* const folderIdentity = matcher.folderIdentities.data();
    inChunks(folders.size(), CardResolution::cardsPerChunk, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            folderIdentity[i] = identityInScope(platform, folders.at(i));
    });

    // Only a card whose folder is available has a location to look at.
    QList<std::optional<FolderIdentity>> located(cards.size());
    QList<bool> stranded(cards.size());
    std::optional<FolderIdentity>* const cardIdentity = located.data();
    bool* const isStranded = stranded.data();
    inChunks(cards.size(), CardResolution::cardsPerChunk, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            const Card& card = cards.at(i);
            const auto entry = resolutions.constFind(card.id);
            const bool resolved = entry != resolutions.constEnd();
            // A card with no resolution entry is stranded only when it is itself marked missing.
            isStranded[i]
                = card.isMissing || (resolved && entry->availability == CardResolution::Availability::unreachable);
            if (resolved && entry->availability == CardResolution::Availability::available && entry->locationURL)
                cardIdentity[i] = identityInScope(platform, *entry->locationURL);
        }
    });
    // From the last card to the first, so that a card earlier on the board replaces a later one.
    matcher.cardByIdentity.reserve(cards.size());
    // insert replaces the value under an existing key. With cards 2 and 5 on the same folder, 5
    // goes in first and 2 then overwrites it, so match answers with card 2.
    for (qsizetype i = cards.size() - 1; i >= 0; --i) {
        if (located.at(i))
            matcher.cardByIdentity.insert(*located.at(i), i);
        if (stranded.at(i))
            matcher.strandedByPath.insert(cards.at(i).displayPath, i);
    }
    return matcher;
}

FolderMatch FolderMatcher::match(const QString& path, const std::optional<FolderIdentity>& identity) const
{
    if (identity) {
        if (const std::optional<qsizetype> card = positionOf(cardByIdentity, *identity))
            return FolderMatch {FolderMatch::Kind::alreadyTracked, cards.at(*card), identity};
    }

    // Two folders with identities are the same when those are; otherwise when their paths are.
    std::optional<qsizetype> earlier;
    // A folder with an identity is compared by path only with written folders that have none. If
    // it matches position 3 by identity and position 1 by path, the smaller, 1, is taken.
    if (identity) {
        const std::optional<qsizetype> same = positionOf(writtenByIdentity, *identity);
        const std::optional<qsizetype> samePath = positionOf(writtenWithoutIdentityByPath, path);
        earlier = same && samePath ? std::min(*same, *samePath) : same ? same : samePath;
    } else {
        earlier = positionOf(writtenByPath, path);
    }
    if (earlier)
        return FolderMatch {FolderMatch::Kind::alreadyTracked, writtenCards.at(*earlier), identity};

    if (const std::optional<qsizetype> card = positionOf(strandedByPath, path))
        return FolderMatch {FolderMatch::Kind::strandedCardAtSamePath, cards.at(*card), identity};
    return FolderMatch {FolderMatch::Kind::notTracked, Card {}, identity};
}

void FolderMatcher::written(const QString& path, const std::optional<FolderIdentity>& identity, const Card& card)
{
    // Taken before the append, so it is the index the new card is about to get.
    const qsizetype position = writtenCards.size();
    writtenCards.append(card);
    // Filled whether or not there is an identity, because a later mention whose identity cannot be
    // read has only its path to go by.
    keepFirst(writtenByPath, path, position);
    if (identity)
        keepFirst(writtenByIdentity, *identity, position);
    else
        keepFirst(writtenWithoutIdentityByPath, path, position);
}

} // namespace plenko
