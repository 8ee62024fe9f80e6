/*
 * Prepares cards, their folders and their tags for tests of FinderTagMirror. SetUp has to run
 * before makeMirror, which passes on the services it completes. The tag helpers use the in-memory
 * attributes directly rather than the layer the mirror gets, so a test's own changes do not set
 * off the beforeWrite hook.
 */
#include "support/MirrorFixture.h"

#include "platform/FinderTagList.h"
#include "platform/XdgTagList.h"

#include <QFileInfo>
#include <QUrl>

namespace plenko::test {

void MirrorFixture::SetUp()
{
    DatabaseFixture::SetUp();
    // services is constructed along with the fixture, before SetUp, and holds a null database
    // until this line.
    services.database = database;
}

std::unique_ptr<FinderTagMirror> MirrorFixture::makeMirror(const PreferenceSuiteProvider& provider)
{
    return std::make_unique<FinderTagMirror>(services, provider, layer, files.platform());
}

Card MirrorFixture::addCard(const QString& name, CardStatus status, std::optional<QString> finderTag)
{
    Card card;
    // The increment comes first, so the first card is CARD-1 with sort order 1 and the second
    // CARD-2 with sort order 2.
    card.id = QStringLiteral("CARD-%1").arg(++cardsAdded);
    card.bookmark = QByteArrayLiteral("bookmark");
    card.displayPath = dir.makeFolder(name);
    card.displayName = name;
    card.status = status;
    card.sortOrder = cardsAdded;
    card.createdAt = now;
    card.statusChangedAt = now;
    card.finderTag = std::move(finderTag);

    await(database->insertCard(card));
    // Cleared once the insert has been awaited, so that posts made by then are not taken for the
    // work of the code under test.
    clearPosts();
    return card;
}

QHash<QString, CardResolution> MirrorFixture::available(const QList<Card>& cards)
{
    QHash<QString, CardResolution> resolutions;
    for (const Card& card : cards) {
        // The availability is simply stated; the folder is not looked up.
        resolutions.insert(card.id,
            CardResolution {card.id, QUrl::fromLocalFile(card.displayPath), CardResolution::Availability::available,
                card.displayName, card.displayPath, std::nullopt, std::nullopt, card.bookmark});
    }
    return resolutions;
}

std::optional<QString> MirrorFixture::storedTag(const QString& cardID) const
{
    const std::optional<Card> card = await(database->fetchCard(cardID));
    EXPECT_TRUE(card) << cardID.toStdString();
    // EXPECT_TRUE records a failure but does not return, so a missing card must still be handled
    // here.
    return card ? card->finderTag : std::nullopt;
}

std::optional<QStringList> MirrorFixture::tagsOf(const Card& card) const
{
    const auto value = attributes->value(card.displayPath, finderTagAttributeName);
    if (!value)
        return std::nullopt;
    return decodeFinderTagList(*value);
}

void MirrorFixture::giveTags(const Card& card, const QStringList& entries)
{
    attributes->setValue(card.displayPath, finderTagAttributeName, encodeFinderTagList(entries));
}

std::optional<QByteArray> MirrorFixture::xdgTagsOf(const Card& card) const
{
    return attributes->value(card.displayPath, xdgTagAttributeName);
}

void MirrorFixture::giveXdgTags(const Card& card, const QByteArray& value)
{
    attributes->setValue(card.displayPath, xdgTagAttributeName, value);
}

} // namespace plenko::test
