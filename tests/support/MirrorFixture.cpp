#include "support/MirrorFixture.h"

#include "platform/FinderTagList.h"
#include "storage/SQLiteStatement.h"

#include <QFileInfo>
#include <QUrl>

namespace plenko::test {

void MirrorFixture::SetUp()
{
    DatabaseFixture::SetUp();
    services.database = database;
}

std::unique_ptr<FinderTagMirror> MirrorFixture::makeMirror(const PreferenceSuiteProvider& provider)
{
    return std::make_unique<FinderTagMirror>(services, provider, layer, files.platform());
}

Card MirrorFixture::addCard(const QString& name, CardStatus status, std::optional<QString> finderTag)
{
    Card card;
    card.id = QStringLiteral("CARD-%1").arg(++cardsAdded);
    card.bookmark = QByteArrayLiteral("bookmark");
    card.displayPath = dir.makeFolder(name);
    card.displayName = name;
    card.status = status;
    card.sortOrder = cardsAdded;
    card.createdAt = card.statusChangedAt = QDateTime(now);
    card.finderTag = std::move(finderTag);

    auto connection = inspect();
    SQLiteStatement insert(*connection,
        QStringLiteral("INSERT INTO cards (id, bookmark, display_path, display_name, status, priority,\n"
                       "sort_order, created_at, status_changed_at, finder_tag)\n"
                       "VALUES (?, ?, ?, ?, ?, 'later', ?, ?, ?, ?)"));
    insert.bind({SQLiteValue::text(card.id), SQLiteValue::blob(card.bookmark), SQLiteValue::text(card.displayPath),
        SQLiteValue::text(card.displayName), SQLiteValue::text(rawValue(status)), SQLiteValue::real(card.sortOrder),
        SQLiteValue::date(card.createdAt), SQLiteValue::date(card.statusChangedAt),
        SQLiteValue::optionalText(card.finderTag)});
    insert.step();
    return card;
}

QHash<QString, CardResolution> MirrorFixture::available(const QList<Card>& cards)
{
    QHash<QString, CardResolution> resolutions;
    for (const Card& card : cards) {
        resolutions.insert(card.id,
            CardResolution {card.id, QUrl::fromLocalFile(card.displayPath), CardResolution::Availability::available,
                card.displayName, card.displayPath, std::nullopt, std::nullopt});
    }
    return resolutions;
}

std::optional<QString> MirrorFixture::storedTag(const QString& cardID) const
{
    auto connection = inspect();
    SQLiteStatement select(*connection, QStringLiteral("SELECT finder_tag FROM cards WHERE id = ?"));
    select.bind({SQLiteValue::text(cardID)});
    EXPECT_TRUE(select.step()) << cardID.toStdString();
    return select.optionalText(0);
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

} // namespace plenko::test
