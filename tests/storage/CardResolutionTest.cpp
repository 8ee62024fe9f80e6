/*
 * Checks how a stored card is turned into what its folder is now: where it lies, whether it can be
 * reached, under which name and path, and whether the card has to be stored again. The fixture
 * tests make real folders in a temporary directory, bookmark them, then change the folder or a
 * fake of the platform and resolve. The fakes also count stat calls, mount table reads and open
 * scopes, so the cost of resolving is held as well as its outcome. The board tests take resolving
 * card by card as the measure and want the same map from resolveAll. Trash paths, the write-back
 * decision and last path components are checked on plain values, without folders.
 */
#include "storage/CardResolution.h"
#include "storage/Card.h"
#include "storage/SecurityScopedBookmark.h"
#include "support/FakeFilePlatform.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

#include <unistd.h>

using namespace plenko;
using Availability = CardResolution::Availability;

namespace {

QUrl urlOf(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// The base fixture supplies dir, fakes and platform; the helpers here add cards and the changes
// that befall their folders.
class CardResolutionTest : public test::FilePlatformTest {
protected:
    // A card for a folder as adding it would store it.
    Card cardFor(const QString& folder, const QString& id = QStringLiteral("CARD"))
    {
        Card card;
        card.id = id;
        // The bookmark is made at this moment, so call this before the folder is renamed, removed
        // or replaced: resolving is then what has to find out about the change.
        card.bookmark = SecurityScopedBookmark::create(platform, urlOf(folder));
        card.displayPath = folder;
        // fileName() is empty for a path ending in a slash, so the folder has to come without one.
        card.displayName = QFileInfo(folder).fileName();
        return card;
    }

    // What happens to the folder of the i-th card of a board, by i % 50: renamed (1), deleted (2), a file put in
    // its place (3), bytes that are no bookmark (4), moved into the trash (5); nothing otherwise.
    void befall(qsizetype i, Card& card)
    {
        // The folder is found through the card, so displayPath must still be the path the card was
        // made with. A failing ASSERT leaves only this function; the calling test goes on.
        const QString folder = card.displayPath;
        // Card 51 has remainder 1, so its folder cards/51 becomes "cards/51 renamed" while the
        // card keeps the old path and bookmark.
        switch (i % 50) {
        case 1:
            ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(" renamed")));
            break;
        case 2:
            ASSERT_TRUE(QDir(folder).removeRecursively());
            break;
        case 3:
            // The folder has to go first, as no file can be created where a directory stands.
            ASSERT_TRUE(QDir(folder).removeRecursively());
            dir.writeFile(QDir(dir.path()).relativeFilePath(folder));
            break;
        case 4:
            // The one change made to the card and not to the disk, which is why the card comes by
            // non-const reference.
            card.bookmark = "junk";
            break;
        case 5:
            // The folder takes the card's id as its name in the trash, so several trashed cards of
            // a board do not collide.
            ASSERT_TRUE(QDir().rename(folder, dir.makeFolder(QStringLiteral("data/Trash/files")) + u'/' + card.id));
            break;
        }
    }
};

TEST_F(CardResolutionTest, AnAvailableFolderNeedsNoWriteBack)
{
    const QString folder = dir.makeFolder(QStringLiteral("Project"));
    const Card card = cardFor(folder);
    const CardResolution resolution = CardResolution::resolve(platform, card);
    // The values stand for the card's id, location, availability, name, path, refreshed bookmark,
    // failure and the bookmark resolved from. The whole comparisons below use the same order.
    EXPECT_EQ(resolution,
        (CardResolution {card.id, urlOf(folder), Availability::available, QStringLiteral("Project"), folder,
            std::nullopt, std::nullopt, card.bookmark}));
    EXPECT_FALSE(resolution.needsWriteBack(card));
    // The probe ran inside the folder's scope, closed again.
    EXPECT_EQ(fakes.bookmarks->started, QList<QUrl> {urlOf(folder)});
    EXPECT_EQ(fakes.bookmarks->stopped, QList<QUrl> {urlOf(folder)});
}

TEST_F(CardResolutionTest, AFolderRenamedInPlaceIsFoundWithItsNewName)
{
    const QString folder = dir.makeFolder(QStringLiteral("Draft"));
    const Card card = cardFor(folder);
    const QString renamed = dir.filePath(QStringLiteral("Final"));
    ASSERT_TRUE(QDir().rename(folder, renamed));

    const CardResolution resolution = CardResolution::resolve(platform, card);
    EXPECT_EQ(resolution.availability, Availability::available);
    EXPECT_EQ(resolution.locationURL, urlOf(renamed));
    EXPECT_EQ(resolution.displayName, QStringLiteral("Final"));
    EXPECT_EQ(resolution.displayPath, renamed);
    // The old bookmark still led to the folder, but to a place it has left, so a new one comes
    // with the result. A folder found where it was gets none.
    ASSERT_TRUE(resolution.refreshedBookmark);
    EXPECT_EQ(resolution.failure, std::nullopt);
    EXPECT_TRUE(resolution.needsWriteBack(card));
    EXPECT_EQ(fakes.openScopes(), 0);
}

TEST_F(CardResolutionTest, AFolderInTheTrashIsMissingUnderItsStoredNameAndPath)
{
    const QString uid = QString::number(::getuid());
    const QString homeTrash = fakes.trash.homeTrash();
    struct Case {
        QString trashFolder; // where a desktop puts the trashed folder
    };
    // The trash in the home directory, then the two forms at the top of a volume: one folder per
    // user, and one shared folder with a subfolder per user.
    const std::vector<Case> cases = {
        {homeTrash + QStringLiteral("/files")},
        {dir.filePath(QStringLiteral(".Trash-") + uid + QStringLiteral("/files"))},
        {dir.filePath(QStringLiteral(".Trash/") + uid + QStringLiteral("/files"))},
    };
    for (const Case& c : cases) {
        const QString folder = dir.makeFolder(QStringLiteral("Docs/Project"));
        Card card = cardFor(folder);
        // Unlike both "Project" and "Project.2", so the expected name can only have come from the
        // card.
        card.displayName = QStringLiteral("Stored name");
        QDir().mkpath(c.trashFolder);
        const QString trashed = c.trashFolder + QStringLiteral("/Project.2");
        ASSERT_TRUE(QDir().rename(folder, trashed));

        // The bookmark can follow the folder into the trash, yet the result has no location and
        // shows the stored path: a trashed folder counts as missing, not as moved.
        const CardResolution resolution = CardResolution::resolve(platform, card);
        EXPECT_EQ(resolution,
            (CardResolution {card.id, std::nullopt, Availability::missing, QStringLiteral("Stored name"), folder,
                std::nullopt, QStringLiteral("This folder is in the Trash."), card.bookmark}))
            << trashed.toStdString();
        // Resolving only looks; the trashed folder stays where it was put.
        EXPECT_TRUE(QFileInfo(trashed).isDir());

        // Restored, it is where the card says.
        ASSERT_TRUE(QDir().rename(trashed, folder));
        // The same card, never written back, is available again once the folder returns.
        EXPECT_EQ(CardResolution::resolve(platform, card).availability, Availability::available);
        // Clears Docs/Project so that the next case starts with a new folder at the same path.
        ASSERT_TRUE(QDir(folder).removeRecursively());
    }

    // The trash folders of other systems are known by name wherever the bookmark leads.
    for (const QString& relative : {QStringLiteral(".Trashes/501/Project"), QStringLiteral("USB/.Trash/Project")}) {
        // Nothing is moved here: the bookmark is made for a folder that already lies under such a
        // name, so the path alone decides.
        const QString folder = dir.makeFolder(relative);
        const CardResolution resolution = CardResolution::resolve(platform, cardFor(folder));
        EXPECT_EQ(resolution.availability, Availability::missing) << relative.toStdString();
        EXPECT_EQ(resolution.failure, QStringLiteral("This folder is in the Trash."));
    }
    EXPECT_EQ(fakes.openScopes(), 0);
}

TEST(Trash, KnowsItsFoldersByNameAndPlace)
{
    // The 1000 given here picks the folders itemFolders names, but does not limit contains, which
    // also knows .Trash-0 below.
    const Trash trash(QStringLiteral("/home/u/.local/share/Trash"), 1000);
    struct Case {
        QString path;
        bool inTrash;
    };
    // The home trash counts itself and what lies under it, by whole path components, so TrashCan
    // is outside. After ".Trash-" a number is needed: 0 and 1000 pass, nothing and x1 do not. A
    // plain "Trash" elsewhere is an ordinary folder.
    const std::vector<Case> cases = {
        {QStringLiteral("/home/u/.local/share/Trash/files/Project"), true},
        {QStringLiteral("/home/u/.local/share/Trash"), true},
        {QStringLiteral("/home/u/.local/share/TrashCan/Project"), false},
        {QStringLiteral("/media/usb/.Trash-1000/files/Project"), true},
        {QStringLiteral("/media/usb/.Trash-0/files/Project"), true},
        {QStringLiteral("/media/usb/.Trash/1000/files/Project"), true},
        {QStringLiteral("/Volumes/x/.Trashes/501/Project"), true},
        {QStringLiteral("/media/usb/.Trash-/Project"), false},
        {QStringLiteral("/media/usb/.Trash-x1/Project"), false},
        {QStringLiteral("/home/u/Trash/Project"), false},
        {QStringLiteral("/home/u/.Trash.old/Project"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trash.contains(c.path), c.inTrash) << c.path.toStdString();

    // The order is part of the expectation: the volume's shared trash, its per-user trash, then
    // the home trash, though that one is not on the volume.
    EXPECT_EQ(trash.itemFolders(QStringLiteral("/media/usb")),
        (QStringList {QStringLiteral("/media/usb/.Trash/1000/files"), QStringLiteral("/media/usb/.Trash-1000/files"),
            QStringLiteral("/home/u/.local/share/Trash/files")}));
    // Needs XDG_DATA_HOME in the environment; unset, it would read as empty and the expected path
    // would become /Trash.
    EXPECT_EQ(Trash::system().homeTrash(), qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash"));
}

TEST_F(CardResolutionTest, ProblemsAtThePathBecomeMissingOrUnreachable)
{
    const QString gone = dir.makeFolder(QStringLiteral("Gone"));
    Card goneCard = cardFor(gone, QStringLiteral("GONE"));
    // Name and path are made to differ from the real folder, so the result shows which of the two
    // sources was used.
    goneCard.displayName = QStringLiteral("Old name");
    goneCard.displayPath = QStringLiteral("/old/path");
    ASSERT_TRUE(QDir(gone).removeRecursively());

    const QString file = dir.makeFolder(QStringLiteral("Now a file"));
    const Card fileCard = cardFor(file, QStringLiteral("FILE"));
    ASSERT_TRUE(QDir(file).removeRecursively());
    dir.writeFile(QStringLiteral("Now a file"), "x");

    const QString refused = dir.makeFolder(QStringLiteral("Refused"));
    const Card refusedCard = cardFor(refused, QStringLiteral("REFUSED"));
    // The fake answers with this error for the one path; the folder on disk is left as it is.
    fakes.files->refused[refused] = EACCES;

    // Nothing there: the resolved location's name and path, not the stored ones.
    EXPECT_EQ(CardResolution::resolve(platform, goneCard),
        (CardResolution {QStringLiteral("GONE"), std::nullopt, Availability::missing, QStringLiteral("Gone"), gone,
            std::nullopt, QStringLiteral("The folder is no longer at this location."), goneCard.bookmark}));
    // Unreachable keeps the location, since something is there; missing, as above, has none.
    EXPECT_EQ(CardResolution::resolve(platform, fileCard),
        (CardResolution {QStringLiteral("FILE"), urlOf(file), Availability::unreachable, QStringLiteral("Now a file"),
            file, std::nullopt, QStringLiteral("A file is at this path, not a folder."), fileCard.bookmark}));
    EXPECT_EQ(CardResolution::resolve(platform, refusedCard),
        (CardResolution {QStringLiteral("REFUSED"), urlOf(refused), Availability::unreachable,
            QStringLiteral("Refused"), refused, std::nullopt,
            QStringLiteral("Plenko does not currently have permission to read this folder."), refusedCard.bookmark}));
    EXPECT_EQ(fakes.openScopes(), 0);
}

TEST_F(CardResolutionTest, ABookmarkThatDoesNotResolveKeepsTheStoredNameAndPath)
{
    const QString folder = dir.makeFolder(QStringLiteral("On the stick"));
    Card card = cardFor(folder);
    card.displayName = QStringLiteral("Stored");
    // Takes the volume out of the fake mount table only, with the files still on disk.
    fakes.mounts->unmounted = {dir.path()};

    const CardResolution resolution = CardResolution::resolve(platform, card);
    EXPECT_EQ(resolution,
        (CardResolution {card.id, std::nullopt, Availability::missing, QStringLiteral("Stored"), folder, std::nullopt,
            QStringLiteral("Could not resolve a bookmark: The volume at %1 is not mounted.").arg(dir.path()),
            card.bookmark}));
    // The folder exists all along, so missing was concluded from the mount table and not from a
    // failed look at the path.
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // An empty bookmark fails like a damaged one, with a message and no crash, and differs from
    // the unmounted case only in the reason after the colon.
    card.bookmark.clear();
    EXPECT_EQ(CardResolution::resolve(platform, card).failure,
        QStringLiteral("Could not resolve a bookmark: The data is not a Plenko bookmark."));
    // Without a resolved location there is nothing to probe, so no scope is ever opened, and
    // making the bookmark opened none either.
    EXPECT_EQ(fakes.service->accessStarts(), 0);
}

TEST(CardResolutionWriteBack, FollowsTheMissingFlagNamePathAndBookmark)
{
    Card card;
    card.displayName = QStringLiteral("Project");
    card.displayPath = QStringLiteral("/p/Project");
    // Agrees with the card in every respect, so each case below differs from it only by its own
    // change and the stored flag.
    const CardResolution available {QString(), QUrl::fromLocalFile(card.displayPath), Availability::available,
        card.displayName, card.displayPath, std::nullopt, std::nullopt, card.bookmark};

    struct Case {
        const char* what;
        bool isMissing;
        std::function<void(CardResolution&)> change;
        bool expected;
    };
    // The stored flag is compared with "is missing now", not with the availability itself. Stored
    // missing and now unreachable gives true against false, so it is written back; stored not
    // missing and now unreachable gives false twice, so it is not. Names compare with case, a
    // refreshed bookmark counts by being present even when empty, and the failure text is not
    // stored, so it never counts.
    const std::vector<Case> cases = {
        {"unchanged", false, [](CardResolution&) {}, false},
        {"found again", true, [](CardResolution&) {}, true},
        {"unreachable is not missing", true, [](CardResolution& r) { r.availability = Availability::unreachable; },
            true},
        {"unreachable, not stored missing", false,
            [](CardResolution& r) { r.availability = Availability::unreachable; }, false},
        {"gone missing", false, [](CardResolution& r) { r.availability = Availability::missing; }, true},
        {"still missing", true, [](CardResolution& r) { r.availability = Availability::missing; }, false},
        {"name case", false, [](CardResolution& r) { r.displayName = QStringLiteral("project"); }, true},
        {"path", false, [](CardResolution& r) { r.displayPath = QStringLiteral("/q/Project"); }, true},
        {"refreshed", false, [](CardResolution& r) { r.refreshedBookmark = QByteArray(); }, true},
        {"failure text alone", false, [](CardResolution& r) { r.failure = QStringLiteral("x"); }, false},
    };
    for (const Case& c : cases) {
        Card stored = card;
        stored.isMissing = c.isMissing;
        CardResolution resolution = available;
        // Works on a copy, so no case sees the change of another.
        c.change(resolution);
        EXPECT_EQ(resolution.needsWriteBack(stored), c.expected) << c.what;
    }
}

TEST_F(CardResolutionTest, ResolveAllGivesOneEntryPerCard)
{
    EXPECT_TRUE(CardResolution::resolveAll(platform, {}).isEmpty());

    const Card here = cardFor(dir.makeFolder(QStringLiteral("Here")), QStringLiteral("A"));
    Card broken;
    broken.id = QStringLiteral("B");
    broken.bookmark = "junk";
    const auto resolutions = CardResolution::resolveAll(platform, {here, broken});
    // Fatal because value() on an absent id gives a default entry, and the checks below would then
    // report misleading differences.
    ASSERT_EQ(resolutions.size(), 2);
    EXPECT_EQ(resolutions.value(QStringLiteral("A")).availability, Availability::available);
    EXPECT_EQ(resolutions.value(QStringLiteral("B")).availability, Availability::missing);
    // A default entry has no id, so this tells a real entry for the broken card from an absent
    // one.
    EXPECT_EQ(resolutions.value(QStringLiteral("B")).cardID, QStringLiteral("B"));
}

TEST_F(CardResolutionTest, TheCommonCaseIsOneStatPerCardAndOneMountTableRead)
{
    QList<Card> cards;
    for (int i = 0; i < 200; ++i) {
        const QString id = QString::number(i);
        cards.append(cardFor(dir.makeFolder(QStringLiteral("cards/") + id), id));
    }
    // Making the folders and bookmarks may have used the fakes, so counting starts after it. The
    // count of scope starts is not reset but compared with its value before.
    fakes.files->statusCalls = 0;
    fakes.mounts->reads = 0;
    const qint64 startsBefore = fakes.service->accessStarts();

    const auto resolutions = CardResolution::resolveAll(platform, cards);
    ASSERT_EQ(resolutions.size(), cards.size());
    for (const Card& card : cards)
        EXPECT_FALSE(resolutions.value(card.id).needsWriteBack(card)) << card.id.toStdString();
    // For 200 cards: 200 stats, 200 scopes, no link stats, no directory listings, and one mount
    // table read shared by all.
    EXPECT_EQ(fakes.files->statusCalls, cards.size());
    EXPECT_EQ(fakes.files->linkStatusCalls, 0);
    EXPECT_EQ(fakes.files->listCalls, 0);
    EXPECT_EQ(fakes.mounts->reads, 1);
    EXPECT_EQ(fakes.service->accessStarts() - startsBefore, cards.size());
    EXPECT_EQ(fakes.openScopes(), 0);
}

// A board of several chunks is resolved on several threads: the map is the one resolving the cards one after
// another gives, its order included.
TEST_F(CardResolutionTest, ResolvingInChunksGivesTheMapOfOneAfterAnother)
{
    QList<Card> cards;
    int renamed = 0;
    // Seven cards beyond three chunks. Cards 51 and 55 are looked up below, so there must be at
    // least 56 cards, which needs a chunk size of 17 or more: 16 would give 55 cards, ids 0 to 54.
    for (qsizetype i = 0; i < 3 * CardResolution::cardsPerChunk + 7; ++i) {
        const QString id = QString::number(i);
        const QString folder = dir.makeFolder(QStringLiteral("cards/") + id);
        Card card = cardFor(folder, id);
        befall(i, card);
        renamed += i % 50 == 1 ? 1 : 0;
        cards.append(card);
    }
    QHash<QString, CardResolution> oneAfterAnother;
    // The order of a QHash depends on its number of buckets, so reserving matters here: the keys
    // are compared in order below.
    oneAfterAnother.reserve(cards.size());
    for (const Card& card : cards)
        oneAfterAnother.insert(card.id, CardResolution::resolve(platform, card));
    fakes.mounts->reads = 0;

    const QHash<QString, CardResolution> resolved = CardResolution::resolveAll(platform, cards);
    EXPECT_EQ(resolved, oneAfterAnother);
    // Equality of two QHash ignores their order, so the order is compared through the keys.
    EXPECT_EQ(resolved.keys(), oneAfterAnother.keys());
    EXPECT_EQ(resolved.value(QStringLiteral("51")).displayName, QStringLiteral("51 renamed"));
    EXPECT_EQ(resolved.value(QStringLiteral("55")).failure, CardResolution::inTrashText());
    // One reading serves every resolution; each bookmark made again reads the table for itself.
    EXPECT_EQ(fakes.mounts->reads, 1 + renamed);
    EXPECT_EQ(fakes.openScopes(), 0);
}

// Given what the cards' folders were found to be before, resolving gives what resolving afresh gives, whatever
// happened to a folder since: and where nothing did, it is the resolution before, sharing its data.
TEST_F(CardResolutionTest, ResolvingWithTheResolutionsBeforeGivesWhatResolvingAfreshGives)
{
    // Characters a URL escapes or takes as delimiters, letters outside ASCII, and a leading byte
    // order mark, which decoding text can swallow: a comparison of paths must survive them all.
    const QString names[] = {QStringLiteral("50% off #1"), QStringLiteral("caf\u00E9 \u2713"),
        QStringLiteral("\uFEFFmark"), QStringLiteral("a b?c")};
    QList<Card> cards;
    for (qsizetype i = 0; i < 3 * CardResolution::cardsPerChunk + 7; ++i) {
        const QString id = QString::number(i);
        // Card 9 gets the first name, 59 the second, 109 the third, 159 the fourth. On a board
        // that reaches 209, that card shares the folder of card 9, which does no harm as remainder
        // 9 is left alone below.
        const QString name = i % 50 == 9 ? names[(i / 50) % 4] : id;
        cards.append(cardFor(dir.makeFolder(QStringLiteral("cards/") + name), id));
    }
    const QHash<QString, CardResolution> before = CardResolution::resolveAll(platform, cards);
    const auto inspected = [&](const QHash<QString, CardResolution>& earlier) {
        // -1 marks a card not yet reported, so both a second call and a missing one show.
        QList<int> asBefore(cards.size(), -1);
        const auto inspect = [&](qsizetype i, const CardResolution& resolution, bool same) {
            EXPECT_EQ(asBefore[i], -1) << "one call for each card";
            EXPECT_EQ(resolution.cardID, cards.at(i).id);
            asBefore[i] = same ? 1 : 0;
        };
        const QHash<QString, CardResolution> resolved = CardResolution::resolveAll(platform, cards, earlier, inspect);
        for (qsizetype i = 0; i < cards.size(); ++i) {
            // The flag must be exact both ways: 1 just when there was an entry for this id and it
            // equals the new one, 0 when there was none or it differs.
            const CardResolution* entry = earlier.contains(cards[i].id) ? &*earlier.constFind(cards[i].id) : nullptr;
            EXPECT_EQ(asBefore[i], entry && *entry == resolved.value(cards[i].id) ? 1 : 0) << i;
        }
        return resolved;
    };

    // Nothing happened: the map before, and each card's texts are its own.
    const QHash<QString, CardResolution> again = inspected(before);
    // Stronger than equality: no new map was built, the one passed in came back.
    EXPECT_TRUE(again.isSharedWith(before));
    EXPECT_EQ(again, CardResolution::resolveAll(platform, cards));
    EXPECT_TRUE(again.value(QStringLiteral("3")).displayPath.isSharedWith(cards[3].displayPath));
    // A card more than before, or one fewer: the map of these cards.
    QHash<QString, CardResolution> more = before;
    // No card has the id "gone", so the entry must be dropped although the others can be kept.
    more.insert(QStringLiteral("gone"), before.value(QStringLiteral("0")));
    EXPECT_EQ(inspected(more), before);
    QHash<QString, CardResolution> fewer = before;
    // Card 7 then has no earlier entry and is resolved anew, reported as not the same.
    fewer.remove(QStringLiteral("7"));
    EXPECT_EQ(inspected(fewer), before);

    for (qsizetype i = 0; i < cards.size(); ++i) {
        Card& card = cards[i];
        // Taken before the changes, since remainder 7 replaces displayPath.
        const QString folder = card.displayPath;
        befall(i, card);
        // befall covers remainders 1 to 5 and this switch 6 to 8, so a card meets at most one
        // change: in 6 only its bookmark, in 7 only its path, in 8 only its folder.
        switch (i % 50) {
        case 6:
            // Relinked to another folder.
            card.bookmark
                = SecurityScopedBookmark::create(platform, urlOf(dir.makeFolder(card.id + QStringLiteral(" b"))));
            break;
        case 7:
            // Stored with a path the bookmark does not lead to.
            card.displayPath = dir.filePath(QStringLiteral("elsewhere/") + card.id);
            break;
        case 8:
            // Renamed away and back: the resolution before was stale, this one is not.
            ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(" away")));
            break;
        }
    }
    // Taken while the folders of remainder 8 are away. Once they are put back, the first map is
    // right about them and this one wrong, while for the other changed cards it is the other way
    // round.
    const QHash<QString, CardResolution> staleBefore = CardResolution::resolveAll(platform, cards);
    for (qsizetype i = 8; i < cards.size(); i += 50)
        ASSERT_TRUE(QDir().rename(cards[i].displayPath + QStringLiteral(" away"), cards[i].displayPath));

    QHash<QString, CardResolution> afresh;
    for (const Card& card : cards)
        afresh.insert(card.id, CardResolution::resolve(platform, card));
    for (const auto* earlier : {&before, &staleBefore}) {
        EXPECT_EQ(inspected(*earlier), afresh);
        // One snapshot serves all cards of this pass. It is taken anew for each pass.
        MountSnapshot mounts = platform.bookmarks->mountSnapshot();
        for (const Card& card : cards) {
            const CardResolution entry = earlier->value(card.id);
            // The earlier entry is passed by pointer as a hint only: whether it still holds or
            // not, the result must equal the fresh one.
            EXPECT_EQ(CardResolution::resolve(platform, card, mounts, &entry), afresh.value(card.id))
                << card.id.toStdString();
            // Another card's resolution before tells nothing about this one.
            const CardResolution other = earlier->value(QStringLiteral("0"));
            EXPECT_EQ(CardResolution::resolve(platform, card, mounts, &other), afresh.value(card.id))
                << card.id.toStdString();
        }
    }

    // The volume gone: every card is missing, as resolving afresh finds.
    fakes.mounts->unmounted = {dir.path()};
    // The fresh results were made with the volume mounted, so they are gathered again.
    afresh.clear();
    for (const Card& card : cards)
        afresh.insert(card.id, CardResolution::resolve(platform, card));
    // Makes sure the measure itself says missing, as two equal but wrong maps would also pass the
    // comparison.
    EXPECT_EQ(afresh.value(QStringLiteral("0")).availability, Availability::missing);
    EXPECT_EQ(inspected(before), afresh);
    EXPECT_EQ(fakes.openScopes(), 0);
}

TEST_F(CardResolutionTest, FolderIdentityFollowsTheFolderNotItsPath)
{
    const QString folder = dir.makeFolder(QStringLiteral("A"));
    const QString other = dir.makeFolder(QStringLiteral("B"));
    const auto identity = CardResolution::folderIdentity(platform, urlOf(folder));
    ASSERT_TRUE(identity);
    // The identity also names the volume, as file numbers are unique only within one.
    EXPECT_TRUE(identity->volumeIdentifier);
    EXPECT_NE(CardResolution::folderIdentity(platform, urlOf(other)), identity);
    // A trailing slash is another URL but the same folder.
    EXPECT_EQ(CardResolution::folderIdentity(platform, urlOf(folder + QStringLiteral("/"))), identity);

    ASSERT_TRUE(QDir().rename(folder, dir.filePath(QStringLiteral("Renamed"))));
    // A rename keeps the identity, while the old path, with nothing there, has none.
    EXPECT_EQ(CardResolution::folderIdentity(platform, urlOf(dir.filePath(QStringLiteral("Renamed")))), identity);
    EXPECT_EQ(CardResolution::folderIdentity(platform, urlOf(folder)), std::nullopt);
    // A URL that is not a local file gives no identity instead of being read as the path /A.
    EXPECT_EQ(CardResolution::folderIdentity(platform, QUrl(QStringLiteral("https://example.com/A"))), std::nullopt);
}

} // namespace

TEST(LastPathComponent, IgnoresTrailingSlashes)
{
    // The root is the edge case: dropping its slash would leave nothing, so it stays "/".
    for (const auto& [path, name] : std::vector<std::pair<QString, QString>> {
             {QStringLiteral("/a/b"), QStringLiteral("b")},
             {QStringLiteral("/a/b/"), QStringLiteral("b")},
             {QStringLiteral("/a/b//"), QStringLiteral("b")},
             {QStringLiteral("/"), QStringLiteral("/")},
             {QStringLiteral("b"), QStringLiteral("b")},
         }) {
        // Both functions must agree on every path.
        EXPECT_EQ(plenko::lastPathComponent(path), name) << path.toStdString();
        EXPECT_EQ(plenko::lastPathComponentOf(path), name) << path.toStdString();
    }
}
