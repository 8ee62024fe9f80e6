/*
 * Checks the value types of the storage layer without opening a database: how a card picks the
 * title it shows, how times are cut to whole seconds, how enum values map to stored texts and
 * back, and how a palette colour finds its dark variant. The tests share no state. Stored texts
 * are the strict side, matched by exact spelling, while titles are text for display and may differ
 * from them.
 */
#include "storage/Card.h"
#include "storage/CardStatus.h"
#include "storage/Mood.h"
#include "storage/Priority.h"
#include "storage/ProjectPalette.h"
#include "storage/TimeSession.h"

#include <gtest/gtest.h>

using namespace plenko;

namespace {

TEST(Records, CardDisplayTitle)
{
    struct Case {
        std::optional<QString> title;
        QString shown;
        bool custom;
    };
    // Spaces and tabs alone count as no title, but a newline does not, so "\n" is a custom title.
    // A title that counts is shown untrimmed, and one equal to the folder name is not reported as
    // custom.
    const std::vector<Case> cases = {
        {std::nullopt, QStringLiteral("Folder"), false},
        {QString(), QStringLiteral("Folder"), false},
        {QStringLiteral(" \t "), QStringLiteral("Folder"), false},
        {QStringLiteral(" Word "), QStringLiteral(" Word "), true},
        {QStringLiteral("Folder"), QStringLiteral("Folder"), false},
        {QStringLiteral("\n"), QStringLiteral("\n"), true},
    };
    for (const Case& c : cases) {
        Card card;
        card.displayName = QStringLiteral("Folder");
        card.title = c.title;
        EXPECT_EQ(card.displayTitle(), c.shown);
        EXPECT_EQ(card.hasCustomTitle(), c.custom);
    }
}

TEST(Records, DatesAreWholeSeconds)
{
    Card card;
    card.createdAt = QDateTime::fromString(QStringLiteral("2026-03-01T12:00:00.900Z"), Qt::ISODateWithMs);
    // -1500 ms is -1.5 s. Cutting towards zero would give -1; the expected -2 is the floor.
    card.deadline = QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC);
    EXPECT_EQ(card.createdAt.toDateTime(), QDateTime::fromString(QStringLiteral("2026-03-01T12:00:00Z"), Qt::ISODate));
    EXPECT_EQ(card.deadline->secsSinceEpoch(), -2) << "rounded down, also before 1970";

    TimeSession session;
    session.startedAt = QDateTime::fromMSecsSinceEpoch(10999, Qt::UTC);
    EXPECT_EQ(session.startedAt, Timestamp::fromSecsSinceEpoch(10));
    EXPECT_TRUE(session.isRunning());
    // isRunning asks whether an end is present, not which time it holds, so even a default
    // Timestamp ends the session.
    session.endedAt = Timestamp();
    EXPECT_FALSE(session.isRunning()) << "any end date ends it";
}

// Stored texts are matched on their bytes; the answer is the one of the decoded text.
TEST(Records, RawValuesMatchStoredBytesAsTheirDecodedText)
{
    // Most entries are near misses: wrong case, a letter short, a trailing space. The byte 0xFF is
    // not valid UTF-8 and decodes to a replacement character, so neither overload may skip it and
    // find "waiting".
    for (const QByteArray& bytes : {QByteArray("waiting"), QByteArray("Waiting"), QByteArray("waitin"),
             QByteArray("waiting "), QByteArray(""), QByteArray("w\xc3\xa4iting"), QByteArray("\xffwaiting"),
             QByteArray("not_started"), QByteArray("complete")}) {
        EXPECT_EQ(fromRawValue<CardStatus>(QByteArrayView(bytes)), fromRawValue<CardStatus>(QString::fromUtf8(bytes)))
            << bytes.toStdString();
    }
    EXPECT_EQ(fromRawValue<Priority>(QByteArrayView("this_week")), Priority::thisWeek);
}

TEST(Records, RawValuesAndTitles)
{
    EXPECT_EQ(fromRawValue<CardStatus>(QStringLiteral("waiting")), CardStatus::waiting);
    EXPECT_EQ(fromRawValue<CardStatus>(QStringLiteral("Waiting")), std::nullopt);
    EXPECT_EQ(fromRawValue<CardStatus>(QStringLiteral("WAITING")), std::nullopt);
    EXPECT_EQ(fromRawValue<Priority>(QStringLiteral("this_week")), Priority::thisWeek);
    EXPECT_EQ(fromRawValue<TimeSession::Source>(QStringLiteral("auto")), TimeSession::Source::automatic);
    // The stored text is "auto" although the enumerator is called automatic, so texts cannot be
    // derived from enumerator names.
    EXPECT_EQ(fromRawValue<TimeSession::Source>(QStringLiteral("automatic")), std::nullopt);
    EXPECT_EQ(fromRawValue<Mood>(QStringLiteral("interrupted")), Mood::interrupted);

    QStringList statuses;
    for (CardStatus status : allCases<CardStatus>())
        statuses << rawValue(status) + u'=' + title(status);
    EXPECT_EQ(statuses,
        (QStringList {
            "not_started=Not Started", "in_progress=In Progress", "waiting=Waiting on Others", "complete=Complete"}));
    QStringList priorities;
    for (Priority priority : allCases<Priority>())
        priorities << QStringLiteral("%1=%2=%3").arg(rawValue(priority), title(priority)).arg(sortIndex(priority));
    EXPECT_EQ(priorities,
        (QStringList {"now=Now=0", "next=Next=1", "today=Today=2", "this_week=This Week=3", "later=Later=4"}));
}

TEST(Records, PaletteDarkColours)
{
    EXPECT_EQ(ProjectPalette::slots().size(), 8u);
    // A lower-case colour finds its entry, and a colour outside the palette, such as "#abcdef",
    // comes back unchanged.
    EXPECT_EQ(ProjectPalette::darkHex(QStringLiteral("#2a78d6")), QStringLiteral("#3987E5"));
    EXPECT_EQ(ProjectPalette::darkHex(QStringLiteral("#008300")), QStringLiteral("#008300"));
    EXPECT_EQ(ProjectPalette::darkHex(QStringLiteral("#abcdef")), QStringLiteral("#abcdef"));
    EXPECT_EQ(ProjectPalette::slots()[7].name, QStringLiteral("Red"));
}

} // namespace
