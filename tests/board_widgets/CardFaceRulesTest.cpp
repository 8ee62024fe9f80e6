/*
 * Pins down the rules that decide how a card's face looks from its data alone, with no widget and
 * no painting. A test builds a Card through card(), which sets the status, the missing flag and
 * the deadline, hands it to a rule and compares the result with literal colours, symbols and
 * texts. Time and zone go in as arguments, so the deadlines here are counted from one fixed
 * instant. The rules overlap on purpose: a card may be missing, late and tracked at once, and the
 * tests fix which of these wins.
 */
#include "board/widgets/CardFaceRules.h"

#include "storage/Card.h"
#include "support/FacePrinters.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace plenko {
namespace {

const QTimeZone utc("UTC");
// Deadlines are counted from this instant: -1 is 13 May 10:00, 0 is the instant itself and 1 is 15
// May 10:00.
const QDateTime now(QDate(2024, 5, 14), QTime(10, 0), Qt::UTC);

// In each pair the dark palette's colour comes first and the light one's second. Swapping them
// would still compile, as both are plain strings.
const AdaptiveColor mutedBorder {QStringLiteral("#302E29"), QStringLiteral("#E1E5DF")};
const AdaptiveColor overdueBorder {QStringLiteral("#4E2F2A"), QStringLiteral("#F0D3CF")};
const AdaptiveColor runningBorder {QStringLiteral("#4A3C22"), QStringLiteral("#EBDDC2")};
const AdaptiveColor plainBorder {QStringLiteral("#383530"), QStringLiteral("#E6E3DD")};

// An empty deadlineInDays leaves the card with no deadline at all, which is not the same as 0, a
// deadline at exactly `now`.
Card card(CardStatus status, bool missing, std::optional<int> deadlineInDays)
{
    Card c;
    c.status = status;
    c.isMissing = missing;
    if (deadlineInDays)
        c.deadline = now.addDays(*deadlineInDays);
    return c;
}

// The order is muted, overdue, running, plain. Rows where several conditions hold at once are what
// fix it: a missing card three days late with its timer running still gets the muted border. A new
// rule needs a row that sets it against its neighbours.
TEST(CardFaceRules, BorderTakesTheFirstRuleThatHolds)
{
    struct Row {
        CardStatus status;
        bool missing;
        std::optional<int> deadlineInDays;
        bool running;
        AdaptiveColor border;
    };
    const Row rows[] = {
        {CardStatus::inProgress, true, -3, true, mutedBorder}, // missing before overdue and running
        {CardStatus::complete, false, -3, true, mutedBorder}, // a complete card is never red
        {CardStatus::inProgress, false, -1, true, overdueBorder}, // overdue keeps red while running
        {CardStatus::waiting, false, -1, false, overdueBorder},
        {CardStatus::inProgress, false, 0, true, runningBorder}, // due today is not overdue
        {CardStatus::notStarted, false, std::nullopt, true, runningBorder},
        {CardStatus::notStarted, false, 1, false, plainBorder},
        {CardStatus::inProgress, false, std::nullopt, false, plainBorder},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(cardBorderColor(card(row.status, row.missing, row.deadlineInDays), row.running, now, utc), row.border)
            << rawValue(row.status).toStdString() << " missing " << row.missing << " running " << row.running;
    }
}

TEST(CardFaceRules, CompleteAndMissingCardsAreMuted)
{
    const CardFaceTone active = cardFaceTone(card(CardStatus::waiting, false, std::nullopt));
    EXPECT_FALSE(isMutedCard(card(CardStatus::waiting, false, std::nullopt)));
    // The parentheses around the braced value are needed: the preprocessor would otherwise take
    // the comma between the colours as one between macro arguments.
    EXPECT_EQ(active.ground, (AdaptiveColor {QStringLiteral("#26241F"), QStringLiteral("#FFFFFF")}));
    EXPECT_EQ(active.title, (AdaptiveColor {QStringLiteral("#EFECE6"), QStringLiteral("#1A1917")}));
    EXPECT_DOUBLE_EQ(active.shadowOpacity, 0.06);

    // Ground, title and shadow opacity, in that order. The opacity is half the 0.06 of an active
    // card.
    const CardFaceTone muted {{QStringLiteral("#211F1B"), QStringLiteral("#FBFAF8")},
        {QStringLiteral("#B2ACA2"), QStringLiteral("#6B675F")}, 0.03};
    // Each card meets just one of the two conditions, so either alone must mute. The second has a
    // deadline still two days off, so lateness plays no part.
    for (const Card& c : {card(CardStatus::complete, false, std::nullopt), card(CardStatus::notStarted, true, 2)}) {
        EXPECT_TRUE(isMutedCard(c));
        EXPECT_EQ(cardFaceTone(c), muted);
    }
}

// Priority::now alone has a label and a second colour pair; the next three share the quiet ink and
// differ in symbol and help text.
TEST(CardFaceRules, PriorityBadges)
{
    const AdaptiveColor quiet {QStringLiteral("#9A948A"), QStringLiteral("#726D65")};
    EXPECT_EQ(priorityBadge(Priority::now),
        (PriorityBadge {QStringLiteral("flag.fill"), QStringLiteral("NOW"),
            {QStringLiteral("#F2A06B"), QStringLiteral("#B0400C")},
            AdaptiveColor {QStringLiteral("#3B2419"), QStringLiteral("#FBEADF")}, QStringLiteral("Priority: Now")}));
    EXPECT_EQ(priorityBadge(Priority::next),
        (PriorityBadge {QStringLiteral("flag"), QString(), quiet, std::nullopt, QStringLiteral("Priority: Next")}));
    EXPECT_EQ(priorityBadge(Priority::today),
        (PriorityBadge {QStringLiteral("sun.max"), QString(), quiet, std::nullopt, QStringLiteral("Priority: Today")}));
    EXPECT_EQ(priorityBadge(Priority::thisWeek),
        (PriorityBadge {
            QStringLiteral("calendar"), QString(), quiet, std::nullopt, QStringLiteral("Priority: This Week")}));
    // An empty optional, not a badge with empty fields, stands for "no badge".
    EXPECT_EQ(priorityBadge(Priority::later), std::nullopt);
}

TEST(CardFaceRules, PlayButtonOnlyUnderThePointerOnAnUntrackedCardWithAToggle)
{
    // Of the eight combinations just one shows the button: toggle true, running false, hovering
    // true.
    for (bool toggle : {false, true}) {
        for (bool running : {false, true}) {
            for (bool hovering : {false, true}) {
                EXPECT_EQ(showsPlayButton(toggle, running, hovering), toggle && !running && hovering)
                    << toggle << running << hovering;
            }
            // Hovering is no argument of the strip's rule, so this check sits outside the
            // innermost loop.
            EXPECT_EQ(showsRunningStrip(toggle, running), toggle && running) << toggle << running;
        }
    }
    EXPECT_EQ(playButtonHelpText(), QStringLiteral("Start tracking time on this card"));
}

// The second argument is the number of tags. Either a tag or a deadline is enough, and a complete
// card keeps its row for a deadline 12 days ahead.
TEST(CardFaceRules, ChipRowOnlyWithADeadlineOrATag)
{
    EXPECT_FALSE(showsChipRow(card(CardStatus::notStarted, false, std::nullopt), 0));
    EXPECT_TRUE(showsChipRow(card(CardStatus::notStarted, false, std::nullopt), 1));
    EXPECT_TRUE(showsChipRow(card(CardStatus::complete, false, 12), 0));
}

TEST(CardFaceRules, RepairChip)
{
    using Availability = CardResolution::Availability;
    // Returns an optional so that a built resolution and std::nullopt, which stands for no
    // resolution, can both be passed to repairChip.
    const auto resolution = [](Availability availability, std::optional<QString> failure) {
        CardResolution r;
        r.availability = availability;
        r.failure = std::move(failure);
        return std::optional<CardResolution>(r);
    };
    // Starts with a space because it is appended straight to the failure text of an unreachable
    // folder.
    const QString locate = QStringLiteral(" Choose Locate… to pick it again and restore access.");
    const QString denied = QStringLiteral("Permission denied: /home/me/Work/Site");
    const Card missing = card(CardStatus::inProgress, true, std::nullopt);
    const Card present = card(CardStatus::inProgress, false, std::nullopt);
    const RepairChipContent missingChip {QStringLiteral("questionmark.folder"), QStringLiteral("Folder missing"),
        QStringLiteral("The folder could not be found.")};

    // For a card flagged missing the label stays the same and only the help varies: the
    // resolution's failure text if there is one, else the fixed sentence.
    EXPECT_EQ(repairChip(missing, std::nullopt), missingChip);
    EXPECT_EQ(repairChip(missing, resolution(Availability::missing, std::nullopt)), missingChip);
    EXPECT_EQ(repairChip(missing, resolution(Availability::missing, CardResolution::goneText())),
        (RepairChipContent {
            QStringLiteral("questionmark.folder"), QStringLiteral("Folder missing"), CardResolution::goneText()}));
    // Missing wins over unreachable, and its help names no Locate.
    EXPECT_EQ(repairChip(missing, resolution(Availability::unreachable, denied)),
        (RepairChipContent {QStringLiteral("questionmark.folder"), QStringLiteral("Folder missing"), denied}));

    // Without a failure text the fixed sentence already ends in the Locate hint; with one, the
    // hint follows that text.
    EXPECT_EQ(repairChip(present, resolution(Availability::unreachable, std::nullopt)),
        (RepairChipContent {QStringLiteral("lock.slash"), QStringLiteral("No access"),
            QStringLiteral(
                "Plenko cannot read this folder right now. Choose Locate… to pick it again and restore access.")}));
    EXPECT_EQ(repairChip(present, resolution(Availability::unreachable, denied)),
        (RepairChipContent {QStringLiteral("lock.slash"), QStringLiteral("No access"), denied + locate}));

    EXPECT_EQ(repairChip(present, std::nullopt), std::nullopt);
    EXPECT_EQ(repairChip(present, resolution(Availability::available, std::nullopt)), std::nullopt);
    // The card's own flag decides here: a resolution that says missing brings no chip while
    // isMissing is false.
    EXPECT_EQ(repairChip(present, resolution(Availability::missing, CardResolution::goneText())), std::nullopt);
}

} // namespace
} // namespace plenko
