#pragma once

#include "finder/FinderTagMirror.h"
#include "platform/JsonPreferenceSuite.h"
#include "storage/Card.h"
#include "storage/CardResolution.h"
#include "storage/PlenkoServices.h"
#include "support/DatabaseFixture.h"
#include "support/FakeExtendedAttributes.h"
#include "support/FakeFilePlatform.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace plenko::test {

// The in-memory attributes, with a hook called just before each write goes through.
class WatchedAttributes final : public ExtendedAttributes {
public:
    explicit WatchedAttributes(std::shared_ptr<FakeExtendedAttributes> inner)
        : inner(std::move(inner))
    {
    }

    QByteArray read(const QString& path, const QByteArray& name) const override { return inner->read(path, name); }
    void write(const QString& path, const QByteArray& name, const QByteArray& value) override
    {
        if (beforeWrite)
            beforeWrite(path);
        inner->write(path, name, value);
    }

    std::function<void(const QString& path)> beforeWrite;

private:
    std::shared_ptr<FakeExtendedAttributes> inner;
};

// A migrated database with cards whose folders exist, in-memory Finder tags, counted access scopes and
// the App Group suite in a folder of the test's own.
class MirrorFixture : public DatabaseFixture {
protected:
    void SetUp() override;

    // A mirror over the fakes; the App Group suite comes from the given provider.
    std::unique_ptr<FinderTagMirror> makeMirror(const PreferenceSuiteProvider& provider);
    std::unique_ptr<FinderTagMirror> makeMirror() { return makeMirror(preferences); }

    // Makes the folder <name> and stores a card for it, placed after the ones before.
    Card addCard(const QString& name, CardStatus status, std::optional<QString> finderTag = std::nullopt);
    // Every card available at its folder.
    static QHash<QString, CardResolution> available(const QList<Card>& cards);

    // The card's finder_tag as stored.
    std::optional<QString> storedTag(const QString& cardID) const;
    // The entries of the folder's tag attribute; nothing when it has none.
    std::optional<QStringList> tagsOf(const Card& card) const;
    // Gives the folder these entries, as Finder would.
    void giveTags(const Card& card, const QStringList& entries);
    // The folder's user.xdg.tags value; nothing when it has none.
    std::optional<QByteArray> xdgTagsOf(const Card& card) const;
    // Gives the folder this user.xdg.tags value, as KDE's file manager would.
    void giveXdgTags(const Card& card, const QByteArray& value);

    static inline const QString groupIdentifier = QStringLiteral("test.group");

    // Its database is the fixture's, from SetUp on.
    PlenkoServices services {AppGroupContainer {groupIdentifier, QUrl::fromLocalFile(dir.path())}, nullptr,
        DatabaseChangeNotifier(DatabaseChangeNotifier::nameFor(groupIdentifier), notifications), MigrationOutcome {}};
    FakeFilePlatform files {dir.filePath(QStringLiteral("data/Trash"))};
    std::shared_ptr<FakeExtendedAttributes> attributes = std::make_shared<FakeExtendedAttributes>();
    std::shared_ptr<WatchedAttributes> layer = std::make_shared<WatchedAttributes>(attributes);
    JsonPreferenceSuiteProvider preferences {dir.filePath(QStringLiteral("config"))};
    std::shared_ptr<PreferenceSuite> groupSuite = preferences.open(groupIdentifier);

private:
    int cardsAdded = 0;
};

} // namespace plenko::test
