/*
 * Checks the values that decide how a deadline chip, a running strip and a checklist row look. The
 * rule functions are called directly and their results compared with literal colours, texts and
 * widths, so no painter or widget is involved. Styles and colour sets are compared as whole
 * values, which means a change to one field fails the comparison. The painting tests for the chips
 * rely on the same colours.
 */
#include "board/widgets/CardChipRules.h"

#include "support/FacePrinters.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace plenko {
namespace {

TEST(CardChipRules, DeadlineChipStylePerUrgency)
{
    // The first colour of a pair belongs to the dark appearance and the second to the light one.
    // The overdue ground below shows it: CardChipsTest finds #D9503F under the dark palette and
    // #C0392B under the light one.
    const AdaptiveColor amber {QStringLiteral("#E5C07B"), QStringLiteral("#7A5B12")};
    const AdaptiveColor amberGround {QStringLiteral("#2B2418"), QStringLiteral("#F7EFDD")};
    EXPECT_EQ(deadlineChipStyle(DeadlineUrgency::none), (DeadlineChipStyle {QString(), amber, amberGround, false}));
    EXPECT_EQ(deadlineChipStyle(DeadlineUrgency::upcoming),
        (DeadlineChipStyle {QStringLiteral("calendar"), amber, amberGround, false}));
    EXPECT_EQ(deadlineChipStyle(DeadlineUrgency::soon),
        (DeadlineChipStyle {QStringLiteral("clock.badge.exclamationmark"),
            {QStringLiteral("#F2A06B"), QStringLiteral("#A03A12")},
            {QStringLiteral("#3B2419"), QStringLiteral("#FBE9DE")}, false}));
    // White on red in both appearances, semibold.
    EXPECT_EQ(deadlineChipStyle(DeadlineUrgency::overdue),
        (DeadlineChipStyle {QStringLiteral("exclamationmark.triangle.fill"),
            {QStringLiteral("#FFFFFF"), QStringLiteral("#FFFFFF")},
            {QStringLiteral("#D9503F"), QStringLiteral("#C0392B")}, true}));
}

TEST(CardChipRules, RunningStripText)
{
    // Seconds are rounded before they are split into fields: 59.6 becomes 60 and reads 1:00,
    // 3599.4 becomes 3599 and reads 59:59, and 3599.6 becomes 3600, which brings in the hour
    // field. A negative time reads as zero.
    EXPECT_EQ(runningStripText(59.6), QStringLiteral("Tracking · 1:00"));
    EXPECT_EQ(runningStripText(3599.4), QStringLiteral("Tracking · 59:59"));
    EXPECT_EQ(runningStripText(3599.6), QStringLiteral("Tracking · 1:00:00"));
    EXPECT_EQ(runningStripText(-4), QStringLiteral("Tracking · 0:00"));
    // "Tracking " takes indexes 0 to 8, so the separator is at 9. Comparing its code point keeps
    // the check independent of how this source file is encoded.
    EXPECT_EQ(runningStripText(0).at(9), QChar(0x00B7));
    EXPECT_EQ(stopButtonHelpText(), QStringLiteral("Stop tracking time on this card"));
}

TEST(CardChipRules, ProgressRow)
{
    const AdaptiveColor greenFill {QStringLiteral("#46B584"), QStringLiteral("#1E8A5B")};
    const AdaptiveColor greyFill {QStringLiteral("#7F7A70"), QStringLiteral("#B3AEA4")};
    struct Row {
        ChecklistProgress progress;
        double fill; // over a track of 120
        // Complete needs equal counts and a total above zero: 5/3 fills the track but stays
        // incomplete, and so does 0/0.
        bool complete;
        const char* figures;
        const char* help;
    };
    const Row rows[] = {
        {{0, 3}, 0, false, "0/3", "0 of 3 checklist items done"},
        {{2, 4}, 60, false, "2/4", "2 of 4 checklist items done"},
        {{3, 3}, 120, true, "3/3", "3 of 3 checklist items done"},
        {{5, 3}, 120, false, "5/3", "5 of 3 checklist items done"}, // the fill never passes its track
        {{-1, 3}, 0, false, "-1/3", "-1 of 3 checklist items done"},
        {{0, 0}, 0, false, "0/0", "0 of 0 checklist items done"},
        {{2, 0}, 0, false, "2/0", "2 of 0 checklist items done"},
        {{12345, 20000}, 120 * 12345.0 / 20000, false, "12345/20000", "12345 of 20000 checklist items done"},
    };
    for (const Row& row : rows) {
        const ChecklistProgress& p = row.progress;
        EXPECT_DOUBLE_EQ(progressFillWidth(p, 120), row.fill) << p.done << '/' << p.total;
        EXPECT_EQ(isChecklistComplete(p), row.complete) << p.done << '/' << p.total;
        EXPECT_EQ(progressFigures(p), QString::fromUtf8(row.figures));
        EXPECT_EQ(progressHelpText(p), QString::fromUtf8(row.help));
        EXPECT_EQ(progressRowColors(p).fill, row.complete ? greenFill : greyFill) << p.done << '/' << p.total;
    }
    // A track without positive width gives a fill of zero, never a negative width.
    EXPECT_EQ(progressFillWidth({2, 4}, 0), 0);
    EXPECT_EQ(progressFillWidth({2, 4}, -10), 0);
    EXPECT_EQ(progressRowColors({3, 3}),
        (ProgressRowColors {{QStringLiteral("#26302A"), QStringLiteral("#DCE6DE")}, greenFill,
            {QStringLiteral("#62C89B"), QStringLiteral("#166743")}}));
    EXPECT_EQ(progressRowColors({2, 4}),
        (ProgressRowColors {{QStringLiteral("#35322B"), QStringLiteral("#EBE7DF")}, greyFill,
            {QStringLiteral("#9A948A"), QStringLiteral("#726D65")}}));
}

} // namespace
} // namespace plenko
