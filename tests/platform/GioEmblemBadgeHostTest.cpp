/*
 * Checks how GioEmblemBadgeHost turns badge calls into changes to folders' emblem lists, with a
 * store in memory behind it. Before each test the fixture registers four identifiers and observes
 * two folders; the test then sends badges and looks at the table it shares with the store. The
 * table also logs the writes, so a test can prove that nothing was written. Throughout, the host
 * must touch only the emblems it set itself, and must take them away when a folder leaves the
 * observed set or the host is destroyed.
 */
#include "platform/GioEmblemBadgeHost.h"

#include <QHash>

#include <gtest/gtest.h>

namespace plenko {
namespace {

// Folder emblems in memory, shared with the test so that they can be checked after the host is gone.
struct EmblemTable {
    QHash<QString, QStringList> emblems;
    QSet<QString> unreadable;
    QStringList writes; // the folders written, in order
};

class MemoryEmblemStore final : public GioEmblemBadgeHost::EmblemStore {
public:
    explicit MemoryEmblemStore(std::shared_ptr<EmblemTable> table)
        : table(std::move(table))
    {
    }

    std::optional<QStringList> emblems(const QString& folderPath) override
    {
        // No value means that the list could not be read. A folder missing from the table gives an
        // empty list instead, which means that it has no emblems.
        if (table->unreadable.contains(folderPath))
            return std::nullopt;
        return table->emblems.value(folderPath);
    }

    bool setEmblems(const QString& folderPath, const QStringList& emblems) override
    {
        // Logged on every call, even if the list stays the same, so that a needless write shows
        // up.
        table->writes.append(folderPath);
        // Removing the entry makes a cleared folder look like one that never had an emblem, which
        // the comparison of whole tables after destruction relies on.
        if (emblems.isEmpty())
            table->emblems.remove(folderPath);
        else
            table->emblems.insert(folderPath, emblems);
        return true;
    }

private:
    std::shared_ptr<EmblemTable> table;
};

QUrl folder(const QString& path)
{
    return QUrl::fromLocalFile(path + u'/');
}

// The first stands for an emblem that is not the host's; the other two are the badge identifiers
// behind a fixed prefix.
const QString important = QStringLiteral("emblem-important");
const QString inProgress = QStringLiteral("emblem-plenko-in_progress");
const QString complete = QStringLiteral("emblem-plenko-complete");

class GioEmblemBadgeHostTest : public ::testing::Test {
protected:
    GioEmblemBadgeHostTest()
    {
        // The host shows only registered identifiers. Image and label stay empty because the tests
        // look at emblem names alone.
        for (const char* identifier : {"not_started", "in_progress", "waiting", "complete"})
            host->setBadgeImage(BadgeImage {}, QString(), QString::fromLatin1(identifier));
        host->setDirectoryURLs({folder(QStringLiteral("/Work")), folder(QStringLiteral("/Archive/2024"))});
    }

    QStringList emblemsOf(const QString& path) const { return table->emblems.value(path); }

    // Must stay declared before host: members are initialised in this order, and the store behind
    // host takes a copy of this pointer.
    std::shared_ptr<EmblemTable> table = std::make_shared<EmblemTable>();
    std::unique_ptr<GioEmblemBadgeHost> host
        = std::make_unique<GioEmblemBadgeHost>(std::make_unique<MemoryEmblemStore>(table));
};

TEST_F(GioEmblemBadgeHostTest, BadgesFoldersInsideObservedFoldersAndKeepsOtherEmblems)
{
    table->emblems.insert(QStringLiteral("/Work/Alpha"), {important});

    host->setBadgeIdentifier(QStringLiteral("in_progress"), folder(QStringLiteral("/Work/Alpha")));
    host->setBadgeIdentifier(QStringLiteral("complete"), folder(QStringLiteral("/Archive/2024/Deep/Beta")));

    // Emblems already there keep their place and the badge goes after them. Beta lies two levels
    // below its observed folder, so depth does not matter.
    EXPECT_EQ(emblemsOf(QStringLiteral("/Work/Alpha")), QStringList({important, inProgress}));
    EXPECT_EQ(emblemsOf(QStringLiteral("/Archive/2024/Deep/Beta")), QStringList({complete}));

    // A new status replaces the old badge in place of adding a second one.
    host->setBadgeIdentifier(QStringLiteral("complete"), folder(QStringLiteral("/Work/Alpha")));
    EXPECT_EQ(emblemsOf(QStringLiteral("/Work/Alpha")), QStringList({important, complete}));

    // The empty identifier takes only the badge away.
    host->setBadgeIdentifier(QString(), folder(QStringLiteral("/Work/Alpha")));
    EXPECT_EQ(emblemsOf(QStringLiteral("/Work/Alpha")), QStringList({important}));
}

TEST_F(GioEmblemBadgeHostTest, WritesNothingForBadgesItCannotShow)
{
    struct Case {
        const char* name;
        QString identifier;
        QUrl url;
    };
    // Being inside a folder goes by whole path components: /Workshop starts with /Work but is not
    // inside it. An observed folder does not count as inside itself.
    const std::vector<Case> cases {
        {"outside the observed folders", QStringLiteral("complete"), folder(QStringLiteral("/Elsewhere/Alpha"))},
        {"an observed folder itself", QStringLiteral("complete"), folder(QStringLiteral("/Work"))},
        {"a sibling sharing a prefix", QStringLiteral("complete"), folder(QStringLiteral("/Workshop/Alpha"))},
        {"an unregistered identifier", QStringLiteral("archived"), folder(QStringLiteral("/Work/Alpha"))},
        {"not a file URL", QStringLiteral("complete"), QUrl(QStringLiteral("https://example.com/Work/Alpha"))},
        {"the empty identifier on a folder never badged", QString(), folder(QStringLiteral("/Work/Alpha"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->setBadgeIdentifier(c.identifier, c.url);
    }
    // The log is checked once for all the cases, so the paths in the message are the clue to which
    // one failed.
    EXPECT_TRUE(table->writes.isEmpty()) << table->writes.join(u' ').toStdString();
}

TEST_F(GioEmblemBadgeHostTest, OneFolderUnderEverySpellingOfItsURL)
{
    host->setBadgeIdentifier(QStringLiteral("in_progress"), QUrl::fromLocalFile(QStringLiteral("/Work/Alpha")));
    // Both this path and the one before it reduce to /Work/Alpha. The badge is then already in
    // place, so the second call writes nothing.
    host->setBadgeIdentifier(QStringLiteral("in_progress"), folder(QStringLiteral("/Work/./Beta/../Alpha")));
    EXPECT_EQ(table->writes, QStringList({QStringLiteral("/Work/Alpha")}));

    host->setBadgeIdentifier(QString(), QUrl::fromLocalFile(QStringLiteral("/Work/Alpha//")));
    EXPECT_FALSE(table->emblems.contains(QStringLiteral("/Work/Alpha")));
}

TEST_F(GioEmblemBadgeHostTest, ClearsFoldersThatLeaveTheObservedSet)
{
    table->emblems.insert(QStringLiteral("/Work/Alpha"), {important});
    host->setBadgeIdentifier(QStringLiteral("in_progress"), folder(QStringLiteral("/Work/Alpha")));
    host->setBadgeIdentifier(QStringLiteral("complete"), folder(QStringLiteral("/Archive/2024/Beta")));

    // /Archive is wider than the /Archive/2024 observed before, so Beta is still inside and keeps
    // its badge, while Alpha falls outside and loses only its badge.
    host->setDirectoryURLs({folder(QStringLiteral("/Archive"))});
    EXPECT_EQ(emblemsOf(QStringLiteral("/Work/Alpha")), QStringList({important}));
    EXPECT_EQ(emblemsOf(QStringLiteral("/Archive/2024/Beta")), QStringList({complete}));

    // Badges switched off: nothing observed, nothing shown.
    host->setDirectoryURLs({});
    EXPECT_FALSE(table->emblems.contains(QStringLiteral("/Archive/2024/Beta")));

    // A folder that left is forgotten: its badge is shown again only when sent again.
    host->setDirectoryURLs({folder(QStringLiteral("/Work"))});
    EXPECT_EQ(emblemsOf(QStringLiteral("/Work/Alpha")), QStringList({important}));
    host->setBadgeIdentifier(QStringLiteral("in_progress"), folder(QStringLiteral("/Work/Alpha")));
    EXPECT_EQ(emblemsOf(QStringLiteral("/Work/Alpha")), QStringList({important, inProgress}));
}

TEST_F(GioEmblemBadgeHostTest, DestructionClearsOnlyWhatItSet)
{
    const QString stale = QStringLiteral("/Work/Stale");
    // This emblem looks like the host's own, but it was there before and this host did not set it.
    // Neither the empty identifier nor destruction may remove it.
    table->emblems.insert(stale, {complete});
    table->emblems.insert(QStringLiteral("/Work/Alpha"), {important});
    host->setBadgeIdentifier(QStringLiteral("in_progress"), folder(QStringLiteral("/Work/Alpha")));
    host->setBadgeIdentifier(QStringLiteral("waiting"), folder(QStringLiteral("/Work/Beta")));
    host->setBadgeIdentifier(QString(), folder(stale));

    // The clean-up happens in the destructor, so this must come before the comparison. Beta held
    // nothing but the badge, so its entry disappears and is absent from expected.
    host.reset();

    QHash<QString, QStringList> expected;
    expected.insert(QStringLiteral("/Work/Alpha"), {important});
    expected.insert(stale, {complete});
    EXPECT_EQ(table->emblems, expected);
}

TEST_F(GioEmblemBadgeHostTest, SendsEachChangeOnce)
{
    host->setBadgeIdentifier(QStringLiteral("in_progress"), folder(QStringLiteral("/Work/Alpha")));
    host->setBadgeIdentifier(QStringLiteral("in_progress"), folder(QStringLiteral("/Work/Alpha")));
    // Alpha is still inside the smaller observed set, so its badge stays without a second write.
    host->setDirectoryURLs({folder(QStringLiteral("/Work"))});
    EXPECT_EQ(table->writes.size(), 1);

    // A folder whose list already holds the wanted emblem is not written again.
    table->emblems.insert(QStringLiteral("/Work/Beta"), {important, complete});
    host->setBadgeIdentifier(QStringLiteral("complete"), folder(QStringLiteral("/Work/Beta")));
    EXPECT_EQ(table->writes.size(), 1);
}

TEST_F(GioEmblemBadgeHostTest, LeavesFoldersWhoseEmblemsCannotBeReadAlone)
{
    const QString alpha = QStringLiteral("/Work/Alpha");
    table->emblems.insert(alpha, {important});
    table->unreadable.insert(alpha);

    host->setBadgeIdentifier(QStringLiteral("in_progress"), folder(alpha));
    // Alpha is readable again before the host goes, so the destructor would be able to write if
    // the host had counted the folder as badged. The empty log shows that a failed read leaves
    // nothing to clear.
    table->unreadable.clear();
    host.reset();

    EXPECT_TRUE(table->writes.isEmpty());
    EXPECT_EQ(emblemsOf(alpha), QStringList({important}));
}

} // namespace
} // namespace plenko
