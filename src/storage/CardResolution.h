#pragma once

#include "storage/FolderIdentity.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace plenko {

class MountSnapshot;
struct Card;
struct FilePlatform;

// The present state of a card's folder, as its bookmark leads to it. Resolution never fails: every
// problem is a missing or unreachable result with its text.
struct CardResolution {
    enum class Availability {
        available, // a folder that may be read is at locationURL
        missing, // the bookmark does not resolve, the folder is in the Trash, or nothing is at its path
        unreachable, // something is at the path, but not a folder, or it may not be read
    };

    QString cardID;
    std::optional<QUrl> locationURL; // present when available or unreachable
    Availability availability = Availability::missing;
    QString displayName;
    QString displayPath;
    std::optional<QByteArray> refreshedBookmark;
    std::optional<QString> failure; // absent when available
    // The stored bookmark this was resolved from: a write-back applies only while the card still has it.
    QByteArray resolvedBookmark;

    bool operator==(const CardResolution&) const = default;

    // True when the stored card should take this resolution's missing flag, name, path or bookmark.
    bool needsWriteBack(const Card& card) const;

    static CardResolution resolve(const FilePlatform& platform, const Card& card);
    // The same on the global thread pool: a bookmark may lead onto a slow or sleeping volume.
    static QFuture<CardResolution> resolveInBackground(FilePlatform platform, Card card);
    // One reading of the mount table serves every card.
    static CardResolution resolve(const FilePlatform& platform, const Card& card, MountSnapshot& mounts);
    // The same, given the card's resolution before (or nothing): where its bookmark still leads to the same
    // folder, what that resolution found is taken rather than made again. The result is what resolve gives.
    static CardResolution resolve(
        const FilePlatform& platform, const Card& card, MountSnapshot& mounts, const CardResolution* before);
    // One entry per card identifier. A board of more than one chunk of cards is resolved on several threads
    // of the global pool at once, the calling thread among them; the platform's services must allow that.
    static QHash<QString, CardResolution> resolveAll(const FilePlatform& platform, const QList<Card>& cards);
    // Called for cards[index] with its resolution and whether that equals the card's entry in before, on the
    // thread that resolved it; several at once.
    using Inspect = std::function<void(qsizetype index, const CardResolution& resolution, bool asBefore)>;
    // The same, with the cards' resolutions before (keyed as resolveAll gives them), and each resolution handed
    // to inspect before it goes into the map. The cards are those of one read of the cards table, their
    // identifiers distinct: when every resolution equals its entry in before and before holds no other, the
    // map is before itself.
    static QHash<QString, CardResolution> resolveAll(const FilePlatform& platform, const QList<Card>& cards,
        const QHash<QString, CardResolution>& before, const Inspect& inspect);
    static constexpr qsizetype cardsPerChunk = 256;
    // Nothing when the location cannot be examined. The caller may read the location.
    static std::optional<FolderIdentity> folderIdentity(const FilePlatform& platform, const QUrl& url);

    static QString inTrashText() { return QStringLiteral("This folder is in the Trash."); }
    static QString goneText() { return QStringLiteral("The folder is no longer at this location."); }
};

} // namespace plenko
