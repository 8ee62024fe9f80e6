#pragma once

#include "storage/Card.h"
#include "storage/CardResolution.h"
#include "storage/FolderIdentity.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace plenko {

struct FilePlatform;

// What matching a folder against the board found.
struct FolderMatch {
    enum class Kind {
        alreadyTracked, // the folder is card's folder
        strandedCardAtSamePath, // card lost its folder and was recorded at exactly this path
        notTracked,
    };
    Kind kind = Kind::notTracked;
    Card card; // with alreadyTracked and strandedCardAtSamePath
    std::optional<FolderIdentity> identity; // the folder's own, when it could be read
};

// The folders one batch of added folders is matched against: those of the board as loaded, looked at once
// when the batch starts, and those the batch has written since, which the board shows only after its
// reload. Each folder then costs a look-up, not a look at every card's folder.
class FolderMatcher {
public:
    // Reads the identity of every available card's present location and of each of the batch's folders,
    // each inside its own access scope, on several threads of the global pool: call it off the main thread.
    static FolderMatcher gather(const FilePlatform& platform, const QList<Card>& cards,
        const QHash<QString, CardResolution>& resolutions, const QList<QUrl>& folders);

    // The identity of the batch's folder at that position, as gather read it.
    const std::optional<FolderIdentity>& identityOf(qsizetype position) const { return folderIdentities[position]; }
    // A card of the board whose folder has that identity, else a folder the batch wrote that is the same one
    // (by identity where both have one, else by path), else a stranded card recorded at its path; the
    // first such card in the board's order or the batch's.
    FolderMatch match(const QString& path, const std::optional<FolderIdentity>& identity) const;
    // The batch wrote card for the folder at path: its later mentions meet that card.
    void written(const QString& path, const std::optional<FolderIdentity>& identity, const Card& card);

private:
    QList<Card> cards;
    QList<std::optional<FolderIdentity>> folderIdentities;
    QHash<FolderIdentity, qsizetype> cardByIdentity; // the first card with the identity
    QHash<QString, qsizetype> strandedByPath; // the first stranded card at the path

    QList<Card> writtenCards;
    QHash<FolderIdentity, qsizetype> writtenByIdentity;
    QHash<QString, qsizetype> writtenByPath;
    QHash<QString, qsizetype> writtenWithoutIdentityByPath;
};

} // namespace plenko
