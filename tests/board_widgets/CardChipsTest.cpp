/*
 * Paints the chips, the progress row and the running strip into images and checks single pixels,
 * pixel counts and ink bounds against expected colours. Sizes come from the same static functions
 * that the painting code offers, so the tests follow the font in use instead of fixing widths. The
 * deadline and tag chips are also exercised as widgets, through their size hints and, for the
 * deadline chip, its tooltip. Deadlines are counted from one fixed instant, which keeps the day
 * counts in the texts stable.
 */
#include "board/widgets/DeadlineChip.h"
#include "board/widgets/ProgressRow.h"
#include "board/widgets/RepairChip.h"
#include "board/widgets/RunningSession.h"
#include "board/widgets/TagChip.h"

#include "app/AppearanceSetting.h"
#include "support/PaintedImage.h"
#include "widgets/PlatformColors.h"
#include "widgets/ViewFont.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

const QTimeZone utc("UTC");
const QDateTime now(QDate(2024, 5, 14), QTime(10, 0), Qt::UTC);

// The palette is built on the first call, not during static initialisation. It then lives until
// the program ends, so tests may keep the address of the returned reference.
const QPalette& light()
{
    static const QPalette palette = AppearanceSetting::lightPalette();
    return palette;
}

const QPalette& dark()
{
    static const QPalette palette = AppearanceSetting::darkPalette();
    return palette;
}

// Negative days give a deadline in the past. The default status is one for which urgency counts;
// with a complete card the same date would be drawn in the plain style.
Card dueIn(int days, CardStatus status = CardStatus::inProgress)
{
    Card card;
    card.status = status;
    card.deadline = now.addDays(days);
    return card;
}

TEST(CardChips, DeadlineChipContentFollowsTheUrgency)
{
    EXPECT_EQ(DeadlineChip::content(Card {}, now, utc), std::nullopt);
    // Ten days ahead is far enough for the urgency to be none. The chip still has a text, but its
    // style carries no symbol.
    const std::optional<DeadlineChip::Content> far = DeadlineChip::content(dueIn(10), now, utc);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->text, u"Due in 10 days"_s);
    EXPECT_EQ(far->style, deadlineChipStyle(DeadlineUrgency::none));
    EXPECT_TRUE(far->style.symbol.isEmpty());
    // The help text states the deadline itself, so it takes a zone and a locale but no current
    // time. Without a deadline it is empty.
    EXPECT_EQ(
        DeadlineChip::helpText(dueIn(10), utc, QLocale::c()), deadlineHelpText(now.addDays(10), utc, QLocale::c()));
    EXPECT_EQ(DeadlineChip::helpText(Card {}, utc, QLocale::c()), QString());
    // A complete card is worded from the date but drawn without urgency.
    const auto done = DeadlineChip::content(dueIn(-3, CardStatus::complete), now, utc);
    EXPECT_EQ(done->text, u"Overdue by 3 days"_s);
    EXPECT_EQ(done->style, deadlineChipStyle(DeadlineUrgency::none));
}

TEST(CardChips, AnOverdueChipIsWhiteOnRedInBothAppearances)
{
    const DeadlineChip::Content overdue = *DeadlineChip::content(dueIn(-1), now, utc);
    const DeadlineChip::Content soon = *DeadlineChip::content(dueIn(1), now, utc);
    const QFont base = viewFont(13);
    const QSizeF size = DeadlineChip::naturalSize(overdue, base);
    EXPECT_GT(size.width(), DeadlineChip::naturalSize(soon, base).width()) << "semibold, and a longer text";
    // Each palette is paired with the red expected under it. Pointers are used so that the pairs
    // refer to the shared palettes without copying them.
    for (const auto& [palette, red] :
        {std::pair {&light(), QColor(0xC0, 0x39, 0x2B)}, std::pair {&dark(), QColor(0xD9, 0x50, 0x3F)}}) {
        const QImage image = test::paintedImage(size.toSize(),
            [&](QPainter& painter) { DeadlineChip::paint(painter, QRectF(QPointF(), size), overdue, *palette, base); });
        // Column 3 at mid height lies inside the chip but before its symbol, so it shows the bare
        // ground.
        EXPECT_EQ(image.pixelColor(3, image.height() / 2), red);
        EXPECT_GT(test::pixelsOf(image, Qt::white), 20) << "the symbol and the text";
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "rounded corners";
    }
}

TEST(CardChips, ATagWhoseColourCannotBeReadShowsTheFallbackSwatch)
{
    const QFont base = viewFont(13);
    const QSizeF size = TagChip::naturalSize(u"Clients"_s, base);
    for (const QPalette* palette : {&light(), &dark()}) {
        // Paints the whole chip with the given colour string and returns one pixel from the
        // swatch. The swatch covers 7 to 13 across, so column 10 is its middle, away from the
        // blended edges.
        const auto swatchPixel = [&](const QString& color) {
            const QImage image = test::paintedImage(size.toSize(), [&](QPainter& painter) {
                TagChip::paint(painter, QRectF(QPointF(), size), u"Clients"_s, color, *palette, base);
            });
            // The swatch is 6 across, 7 in from the leading edge, centred vertically.
            return image.pixelColor(10, static_cast<int>(size.height() / 2));
        };
        EXPECT_TRUE(
            test::sameColour(swatchPixel(u"not a colour"_s), platformColor(PlatformColor::secondaryText, *palette)));
        EXPECT_EQ(swatchPixel(u"#123456"_s), QColor(0x12, 0x34, 0x56));
    }
}

TEST(CardChips, ChipsStayWithinARectNarrowerThanTheirText)
{
    const QFont base = viewFont(13);
    const QString name = u"a tag with a very long name indeed"_s;
    const QSizeF natural = TagChip::naturalSize(name, base);
    // The image is as wide as the full text needs, while the chip gets only 60 of it. Text running
    // over the rect would therefore leave ink that the check can see; the last column allowed is
    // 59.
    const QImage image = test::paintedImage(QSize(static_cast<int>(natural.width()), 30), [&](QPainter& painter) {
        TagChip::paint(painter, QRectF(0, 0, 60, natural.height()), name, u"#2A78D6"_s, light(), base);
    });
    EXPECT_LE(test::inkBounds(image).right(), 59);
}

TEST(CardChips, ProgressFillsItsShareAndNeverPassesItsTrack)
{
    const QFont base = viewFont(13);
    const QRectF rect(0, 0, 200, ProgressRow::height(base));
    const QColor greyTrack(0xEB, 0xE7, 0xDF);
    const QColor greyFill(0xB3, 0xAE, 0xA4);
    const QColor greenFill(0x1E, 0x8A, 0x5B);
    const QColor greenText(0x16, 0x67, 0x43);
    struct Row {
        ChecklistProgress progress;
        QColor fill;
        double share;
    };
    // The share is the part of the track that should be filled. 5/3 is capped at the full track
    // yet keeps the grey fill, because only equal counts turn it green.
    const Row rows[] = {{{0, 3}, greyFill, 0}, {{2, 4}, greyFill, 0.5}, {{3, 3}, greenFill, 1}, {{5, 3}, greyFill, 1}};
    for (const Row& row : rows) {
        const QRectF track = ProgressRow::track(rect, row.progress, base);
        const QImage image = test::paintedImage(rect.size().toSize(),
            [&](QPainter& painter) { ProgressRow::paint(painter, rect, row.progress, light(), base); });
        const int middle = static_cast<int>(track.center().y());
        // Counts fill pixels in a single line through the middle of the track. For 2/4 about half
        // the track's width must match; the margin of 3 allows for blended or rounded ends.
        const int filled = test::pixelsOf(image, row.fill, QRect(0, middle, static_cast<int>(track.width()), 1));
        EXPECT_NEAR(filled, track.width() * row.share, 3) << row.progress.done << '/' << row.progress.total;
        // Past the track's end lie only the gap and the figures.
        EXPECT_EQ(test::pixelsOf(image, row.fill, QRect(static_cast<int>(track.right()) + 1, middle, 7, 1)), 0);
        // Only the empty row is sure to show bare track along its whole length. Two pixels are
        // left out at either end to keep clear of the edges.
        if (row.share == 0) {
            EXPECT_GT(test::pixelsOf(image, greyTrack, QRect(2, middle, static_cast<int>(track.width()) - 4, 1)), 0);
        }
    }
    const QImage complete = test::paintedImage(rect.size().toSize(), [&](QPainter& painter) {
        ProgressRow::paint(painter, rect, {3, 3}, light(), base);
    });
    // The text's green is 0x67 in its green channel and the fill's is 0x8A, a difference of 35, so
    // a tolerance of 10 takes in smoothed glyph edges without counting the fill.
    EXPECT_GT(test::pixelsOf(complete, greenText, {}, 10), 0) << "3/3 in green";
}

// The rightmost inked column of the strip's text area.
int clockEnd(double elapsed)
{
    const QFont base = viewFont(13);
    const QRectF rect(0, 0, 240, RunningSession::height(base));
    const QImage image = test::paintedImage(rect.size().toSize(),
        [&](QPainter& painter) { RunningSession::paint(painter, rect, elapsed, false, light(), base); });
    const QColor ground(0xFD, 0xF4, 0xE4);
    // Scans from right to left and stops at the first column that differs from the strip's ground.
    // Six rows at the top and bottom are skipped to keep the border out. The result is -1 if
    // columns 200 down to 31 hold nothing but ground.
    for (int x = 200; x > 30; --x) {
        for (int y = 6; y < image.height() - 6; ++y) {
            if (!test::sameColour(image.pixelColor(x, y), ground, 8))
                return x;
        }
    }
    return -1;
}

TEST(CardChips, TheRunningClockKeepsItsWidthAsItTicks)
{
    const int reference = clockEnd(59 * 60 + 59);
    // Guards the comparisons below: a scan that found nothing returns -1, and matching -1 with -1
    // would prove nothing.
    ASSERT_GT(reference, 60);
    // The times read 11:11, 10:00 and 48:38, mixing narrow and wide digits. Their ends agree with
    // 59:59 only if every digit takes the same width.
    for (double elapsed : {11 * 60.0 + 11, 10 * 60.0, 48 * 60.0 + 38})
        EXPECT_NEAR(clockEnd(elapsed), reference, 1) << elapsed;
    EXPECT_GT(clockEnd(3600), reference) << "an hour adds its own digits";
}

TEST(CardChips, TheStopButtonStandsAtTheStripsLeadingEdge)
{
    const QFont base = viewFont(13);
    const QRectF rect(20, 40, 240, RunningSession::height(base));
    const QRectF stop = RunningSession::stopButton(rect, base);
    // The rect starts at 20 and the button is inset by 7. An origin other than zero shows that the
    // button is placed relative to the rect, both across and down.
    EXPECT_DOUBLE_EQ(stop.left(), 27);
    EXPECT_NEAR(stop.center().y(), rect.center().y(), 0.01);
    const QImage image = test::paintedImage(
        QSize(300, 100), [&](QPainter& painter) { RunningSession::paint(painter, rect, 5, false, light(), base); });
    EXPECT_GT(test::pixelsOf(image, QColor(0xC0, 0x39, 0x2B), stop.toAlignedRect(), 10), 5);
}

TEST(CardChips, TheRepairChipFillsItsRect)
{
    const QFont base = viewFont(13);
    const QRectF rect(0, 0, 300, RepairChip::height(base));
    const RepairChipContent content {u"lock.slash"_s, u"No access"_s, u"help"_s};
    const QImage image = test::paintedImage(
        rect.size().toSize(), [&](QPainter& painter) { RepairChip::paint(painter, rect, content, dark(), base); });
    const int middle = image.height() / 2;
    EXPECT_EQ(image.pixelColor(290, middle), QColor(0x2B, 0x24, 0x18)) << "the ground reaches the far edge";
    // The image is 300 wide, so 299 is its last column. Finding the border colour there shows that
    // the chip uses the full rect and not just the width of its label.
    EXPECT_EQ(image.pixelColor(299, middle), QColor(0x4A, 0x3C, 0x22)) << "inside the border";
    EXPECT_GT(test::pixelsOf(image, QColor(0xE5, 0xC0, 0x7B), {}, 10), 10) << "symbol and label";
}

TEST(CardChips, TheDeadlineChipWidgetReadsItsClockWhenDrawnAndAskedForHelp)
{
    QDateTime clockNow = now;
    Card card = dueIn(1);
    // The clock captures clockNow by reference, so assigning to that variable later changes what
    // the chip reads without any call on the chip.
    DeadlineChip chip(card, [&] { return clockNow; });
    chip.setLocale(QLocale::c());
    ASSERT_TRUE(chip.content());
    EXPECT_EQ(chip.content()->text, u"Due tomorrow"_s);
    const QSize tomorrow = chip.sizeHint();
    clockNow = now.addDays(2);
    // The deadline is one day after the start and the clock now stands two days after it, which
    // leaves one day overdue.
    EXPECT_EQ(chip.content()->text, u"Overdue by 1 day"_s) << "no redraw timer: the next reading is current";
    EXPECT_NE(chip.sizeHint(), tomorrow);

    chip.show();
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), chip.mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(&chip, &help);
    // The tooltip holds rich text. Loading it into a document and reading it back as plain text
    // undoes the markup and escaping before the comparison.
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    // The widget words its help in the system's time zone, unlike the static calls above, which
    // are given UTC.
    EXPECT_EQ(shown.toPlainText(), deadlineHelpText(now.addDays(1), QTimeZone::systemTimeZone(), QLocale::c()));
    // The tooltip is shared by the whole application, so it is hidden before it can reach another
    // test.
    QToolTip::hideText();

    chip.setCard(Card {});
    EXPECT_EQ(chip.content(), std::nullopt);
    EXPECT_EQ(chip.sizeHint(), QSize(0, 0));
}

TEST(CardChips, TheTagChipWidgetStandsAtItsNaturalSize)
{
    TagChip chip(u"A & B"_s, u"#2A78D6"_s);
    EXPECT_EQ(chip.sizeHint(), TagChip::naturalSize(u"A & B"_s, chip.font()).toSize());
    // A layout may squeeze the chip in width, but its height is fixed.
    EXPECT_LT(chip.minimumSizeHint().width(), chip.sizeHint().width());
    EXPECT_EQ(chip.minimumSizeHint().height(), chip.sizeHint().height());
}

} // namespace
} // namespace plenko
