/*
 * Follows a card's face from its values through layout to height, pixels and hit areas.
 * layoutCardFace yields rectangles and text lines, and the tests hold CardFaceView's height, paint
 * and hitTest against them. Usually a test builds values with face(), takes a rectangle from
 * laidOut(), and then samples an image from painted() or probes a point through hitAt(). That
 * works only while both sides use the same values, width, context and hover state, because each of
 * these can move the rectangles. Sizes that depend on the font are compared with each other or
 * searched for, rather than written down as numbers.
 */
#include "board/widgets/CardFaceView.h"

#include "app/AppearanceSetting.h"
#include "support/PaintedImage.h"
#include "widgets/PlainToolTip.h"
#include "widgets/StatusPalette.h"
#include "widgets/ViewFont.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;
using Element = CardFaceElement;

const QTimeZone utc("UTC");
const QDateTime now(QDate(2024, 5, 14), QTime(10, 0), Qt::UTC);
// Shared by painted(), hitAt() and the default of laidOut(), so a rectangle from the layout can be
// used directly on the image.
constexpr int width = 280;

// A function rather than a constant, so the application's font is read while a test runs and not
// during static initialisation. The home directory is what the path line leaves off: /home/me/Work
// shows as Work.
CardFaceContext context()
{
    return CardFaceContext {QApplication::font(), now, utc, u"/home/me/"_s, QLocale::c()};
}

// The smallest face: no badge, chips, progress or timer unless a test adds them. With no title
// set, the display name stands in for it, and the path ends in that same name.
CardFaceValues face(const QString& name = u"Site"_s, Priority priority = Priority::later)
{
    CardFaceValues values;
    values.card.id = u"C1"_s;
    values.card.displayName = name;
    values.card.displayPath = u"/home/me/Work/Clients/"_s + name;
    values.card.priority = priority;
    values.card.status = CardStatus::inProgress;
    return values;
}

// Goes with laidOut(values, true). A hovered layout probed without this state would look for a
// play button that is not there.
CardFaceView::State hovering()
{
    CardFaceView::State state;
    state.hovering = true;
    return state;
}

// The fixed `true` says that the board has a timer toggle. Tests of a board without one call
// layoutCardFace themselves.
CardFaceLayout laidOut(const CardFaceValues& values, bool hovering = false, int cellWidth = width)
{
    return layoutCardFace(values, cellWidth, hovering, true, context());
}

// The cell starts at (0, 0) and is as tall as height() says, so layout coordinates are also pixel
// coordinates of the image.
QImage painted(const CardFaceValues& values, const QPalette& palette, CardFaceView::State state = {})
{
    const QRect rect(0, 0, width, CardFaceView::height(values, width, context()));
    return test::paintedImage(
        rect.size(), [&](QPainter& painter) { CardFaceView::paint(painter, rect, values, state, palette, context()); });
}

// The cell lies away from the origin and the point is moved along with it: layout point (5, 50) is
// probed at (45, 150). A hit test that ignored the cell's position would fail here.
CardFaceView::Hit hitAt(const CardFaceValues& values, QPointF point, CardFaceView::State state = {})
{
    const QRect rect(40, 100, width, CardFaceView::height(values, width, context()));
    return CardFaceView::hitTest(values, rect, point + QPointF(rect.topLeft()), state, context());
}

// Growth is measured against a bare face. The 6 is the gap between rows, so growing by more than 6
// means that the row adds some height of its own besides its gap.
TEST(CardFaceView, HeightFollowsTheRowsShown)
{
    const CardFaceValues plain = face();
    const int base = CardFaceView::height(plain, width, context());
    EXPECT_EQ(CardFaceView::height(plain, width, context()), base) << "a function of values and width";

    CardFaceValues priority = plain;
    priority.card.priority = Priority::next;
    EXPECT_EQ(CardFaceView::height(priority, width, context()), base) << "the badge sits beside the title";

    // Neither a deadline nor a tag: no chip row and no gap for one; each other row adds its height and a gap.
    CardFaceValues tagged = plain;
    tagged.tags = {{u"T"_s, u"design"_s, u"#2A78D6"_s}};
    CardFaceValues dated = plain;
    dated.card.deadline = now.addDays(3);
    CardFaceValues running = plain;
    running.isTimerRunning = true;
    CardFaceValues progress = plain;
    progress.progress = ChecklistProgress {1, 2};
    CardFaceValues missing = plain;
    missing.card.isMissing = true;
    for (const CardFaceValues* more : {&tagged, &dated, &running, &progress, &missing})
        EXPECT_GT(CardFaceView::height(*more, width, context()), base + 6);
    // A tag and a deadline share the one chip row, so either alone costs the same height.
    EXPECT_EQ(CardFaceView::height(tagged, width, context()), CardFaceView::height(dated, width, context()));

    // Tags that no longer fit on one row wrap onto a second.
    CardFaceValues wrapping = plain;
    // Eight tags are more than a 280 wide card can hold in one row; the last chip must then start
    // lower than the first.
    for (int i = 0; i < 8; ++i)
        wrapping.tags.append({QString::number(i), u"tag number "_s + QString::number(i), u"#2A78D6"_s});
    const CardFaceLayout wrapped = laidOut(wrapping);
    EXPECT_GT(wrapped.tagRects.back().top(), wrapped.tagRects.front().top());
    for (const QRectF& chip : wrapped.tagRects)
        EXPECT_LE(chip.right(), wrapped.card.right() - 11 + 0.01);
}

// The height of a face can be asked for alone or read from its full layout, and the two must agree
// exactly, with no tolerance. If they drifted apart, a cell would be taller or shorter than what
// is painted in it. A change to one row's height has to reach both.
TEST(CardFaceView, TheMeasuredHeightIsTheLaidOutOne)
{
    QList<CardFaceValues> cases;
    cases.append(face());
    cases.append(face(u"A title long enough to wrap onto a second line and then some more words"_s, Priority::now));
    // With no space to wrap at, this title has to break inside the word.
    cases.append(face(QString(200, u'W')));
    CardFaceValues rich = face(u"site"_s, Priority::today);
    rich.card.title = u"Launch\nthe site"_s;
    rich.project = Project {u"P"_s, u"A project with a long name"_s, u"#2A78D6"_s};
    rich.card.deadline = now.addDays(4);
    for (int i = 0; i < 6; ++i)
        rich.tags.append({QString::number(i), u"tag "_s + QString::number(i), u"#2A78D6"_s});
    rich.progress = ChecklistProgress {1, 3};
    rich.card.isMissing = true;
    // append stores a copy, so setting the timer afterwards adds a further case and leaves this
    // one as it is.
    cases.append(rich);
    rich.isTimerRunning = true;
    cases.append(rich);
    for (const CardFaceValues& values : cases) {
        // The widths run from one that forces wrapping to one with room to spare. The toggle is
        // varied because a board with one keeps room for the play button even at rest.
        for (int cellWidth : {120, 200, 280, 500}) {
            for (bool toggle : {true, false}) {
                EXPECT_EQ(cardFaceHeight(values, cellWidth, toggle, context()),
                    layoutCardFace(values, cellWidth, false, toggle, context()).height)
                    << values.card.displayTitle().toStdString() << " at " << cellWidth << " toggle " << toggle;
            }
        }
    }
}

// Below its chips a face keeps the gap before the next row, or its bottom padding; on a narrow card no chip
// reaches past the card's content, however long its text.
TEST(CardFaceView, ChipsKeepTheirGapAndPaddingAndStayWithinANarrowCard)
{
    CardFaceValues dated = face();
    dated.card.deadline = now.addDays(3);
    CardFaceValues tagged = face();
    tagged.tags = {{u"T1"_s, u"a tag whose name is far longer than a card is wide"_s, u"#2A78D6"_s},
        {u"T2"_s, u"client"_s, u"#2A78D6"_s}};
    // The cases build on each other: a deadline alone, tags alone, both, and both with a progress
    // row beneath.
    CardFaceValues both = dated;
    both.tags = tagged.tags;
    CardFaceValues above = both;
    above.progress = ChecklistProgress {1, 3};
    for (const CardFaceValues& values : {dated, tagged, both, above}) {
        for (const int cellWidth : {90, 160, 280}) {
            SCOPED_TRACE(testing::Message() << values.tags.size() << " tags, deadline " << bool(values.card.deadline)
                                            << ", progress " << bool(values.progress) << " at " << cellWidth);
            const CardFaceLayout laid = laidOut(values, false, cellWidth);
            // The deadline chip goes to the front, as front() is held against the path line below
            // and so has to be a chip of the first row.
            QList<QRectF> chips = laid.tagRects;
            if (laid.deadline)
                chips.prepend(laid.deadlineRect);
            ASSERT_FALSE(chips.isEmpty());
            // The content runs from 12 inside the card's left edge to 11 inside its right, which
            // leaves the card's width less 23 for the chips.
            const qreal contentLeft = laid.card.left() + 12;
            const qreal contentRight = laid.card.right() - 11;
            qreal bottom = 0;
            for (const QRectF& chip : chips) {
                EXPECT_GE(chip.left(), contentLeft - 0.01);
                EXPECT_LE(chip.right(), contentRight + 0.01);
                // Chips may wrap, so the lowest bottom edge counts and not that of the last chip
                // in the list. After a progress row, that row's bottom takes its place.
                bottom = std::max(bottom, chip.bottom());
            }
            EXPECT_DOUBLE_EQ(chips.front().top(), laid.pathLine.bottom() + 6) << "the gap above the chips";
            if (laid.progressRow) {
                EXPECT_DOUBLE_EQ(laid.progressRow->top(), bottom + 6) << "the gap below them";
                bottom = laid.progressRow->bottom();
            }
            // Between 10 and just under 11: the padding may carry a fraction of a pixel, but not a
            // whole one.
            EXPECT_GE(laid.card.bottom() - bottom, 10) << "the bottom padding";
            EXPECT_LT(laid.card.bottom() - bottom, 11);
        }
    }
}

TEST(CardFaceView, TheTitleTakesTwoLinesAtMostAndElidesTheSecond)
{
    const CardFaceLayout shortTitle = laidOut(face(u"Site"_s));
    EXPECT_EQ(shortTitle.titleLines, QList<QString> {u"Site"_s});

    const CardFaceLayout longTitle
        = laidOut(face(u"A very long title that wraps onto a second line and is then cut off well before its end"_s));
    ASSERT_EQ(longTitle.titleLines.size(), 2);
    EXPECT_TRUE(longTitle.titleLines[1].endsWith(u'…'));
    EXPECT_TRUE(longTitle.titleLines[0].startsWith(u"A very long"_s));
    // Has to be the very font the title is laid out in, or the widths compared below would say
    // nothing.
    const QFontMetricsF metrics(viewFont(QApplication::font(), 13.5, QFont::DemiBold));
    for (qsizetype i = 0; i < 2; ++i)
        EXPECT_LE(metrics.horizontalAdvance(longTitle.titleLines[i]), longTitle.title.width() + 0.5);
    // Two lines are exactly two line heights, with no extra space between them.
    EXPECT_EQ(longTitle.title.height(), 2 * longTitle.titleLineRects[0].height());

    // A line break in a title breaks the line; what follows the second line joins it.
    CardFaceValues titled = face();
    // Three lines written, two shown: the break after "First" is kept, while the one after
    // "Second" turns into a space.
    titled.card.title = u"First\nSecond\nThird"_s;
    EXPECT_EQ(laidOut(titled).titleLines, (QList<QString> {u"First"_s, u"Second Third"_s}));
    // A folder's name standing in for the title never breaks it, nor grows the card.
    for (const QString& name :
        {u"First\nSecond"_s, u"First\rSecond"_s, u"First\u2028Second"_s, u"First\u2029Second"_s}) {
        // Each of the four break characters must come out as one space, giving the same line and
        // the same height as a name spelled with a space.
        const CardFaceLayout named = laidOut(face(name));
        EXPECT_EQ(named.titleLines, QList<QString> {u"First Second"_s}) << name.toStdString();
        EXPECT_EQ(named.height, laidOut(face(u"First Second"_s)).height);
    }

    // A word longer than the line breaks inside itself rather than running past the badge.
    const CardFaceLayout oneWord = laidOut(face(QString(80, u'W'), Priority::now));
    ASSERT_EQ(oneWord.titleLines.size(), 2);
    EXPECT_LT(oneWord.title.right(), oneWord.badgeRect.left());
}

TEST(CardFaceView, ThePlayButtonOnlyWhileHoveringAnUntrackedCardWithAToggle)
{
    const CardFaceValues card = face();
    EXPECT_FALSE(laidOut(card).playButton);
    const CardFaceLayout hovered = laidOut(card, true);
    ASSERT_TRUE(hovered.playButton);
    // The button pushes the title to the right instead of covering it, so the title starts further
    // in than it does at rest.
    EXPECT_LT(hovered.playButton->right(), hovered.title.left()) << "at the leading end of the title row";
    EXPECT_GT(hovered.title.left(), laidOut(card).title.left());

    CardFaceValues running = card;
    running.isTimerRunning = true;
    EXPECT_FALSE(laidOut(running, true).playButton);
    EXPECT_TRUE(laidOut(running, true).runningStrip);
    // Pressed, the button dims.
    const QPalette light = AppearanceSetting::lightPalette();
    CardFaceView::State pressed = hovering();
    pressed.pressed = Element::playButton;
    // Rounded outwards to whole pixels, so that no edge of the button is left out of the count.
    const QRect button = hovered.playButton->toAlignedRect();
    // The light palette's quiet ink. Dimming moves pixels away from this colour, so fewer of them
    // match it. This card has no badge in the same ink, and the count is limited to the button's
    // area.
    const QColor ink(0x72, 0x6D, 0x65);
    EXPECT_LT(test::pixelsOf(painted(card, light, pressed), ink, button, 6),
        test::pixelsOf(painted(card, light, hovering()), ink, button, 6));

    // Hovering is true in both calls, so the absent toggle alone keeps the button and the strip
    // away.
    EXPECT_FALSE(layoutCardFace(card, width, true, false, context()).playButton) << "no toggle";
    EXPECT_FALSE(layoutCardFace(running, width, true, false, context()).runningStrip) << "no toggle";
}

TEST(CardFaceView, HoveringNeverChangesTheHeight)
{
    // A title that just fits beside the badge, but not once the play button takes its room too.
    QString title = u"Word word"_s;
    // The width of the text depends on the font, so the title is found by search: one letter is
    // added at a time until it no longer fits on one line beside both badge and button. The space
    // gives it a place to wrap.
    while (laidOut(face(title, Priority::now), true).titleLines.size() < 2)
        title += u'x';
    const CardFaceValues card = face(title, Priority::now);
    // At rest the title already wraps as if the button were there. Were it to use the free room,
    // it would go from one line to two as the pointer arrives, and the cards below would jump.
    EXPECT_EQ(laidOut(card).titleLines, laidOut(card, true).titleLines) << "the title keeps its lines at rest";
    const CardFaceLayout resting = laidOut(card);
    const CardFaceLayout hovered = laidOut(card, true);
    EXPECT_EQ(hovered.titleLines.size(), 2);
    EXPECT_EQ(resting.height, hovered.height);
    EXPECT_EQ(resting.pathLine, hovered.pathLine) << "nothing below the title moves";
    // The layout's height may have a fraction while a cell's is a whole number, so it is rounded
    // up: 96.2 would become 97. Rounding down would cut off the last row of pixels.
    EXPECT_EQ(CardFaceView::height(card, width, context()), static_cast<int>(std::ceil(hovered.height)));
    // Without a toggle no button can come, and the title row is as tall as the title.
    EXPECT_LT(layoutCardFace(card, width, false, false, context()).height, resting.height);
}

// A title that fits on one line at the full width but not beside the play button is laid out beside the
// button at rest too: no line of it stays empty there, and the pointer reflows nothing.
TEST(CardFaceView, TheTitleLeavesNoLineEmptyAndKeepsItsLinesUnderThePointer)
{
    QString title = u"Word word"_s;
    // The same search without a badge. It stops at the first title that needs a second line beside
    // the button.
    while (laidOut(face(title), true).titleLines.size() < 2)
        title += u'x';
    ASSERT_EQ(layoutCardFace(face(title), width, false, false, context()).titleLines.size(), 1)
        << "it fits at the full width";
    // The two sides of the limit: one letter fewer is the longest title found to fit beside the
    // button, and the full one is the first that does not.
    for (const QString& shown : {title.chopped(1), title}) {
        const CardFaceValues card = face(shown);
        for (const bool hovering : {false, true}) {
            SCOPED_TRACE(hovering ? "under the pointer" : "at rest");
            const CardFaceLayout laid = laidOut(card, hovering);
            // Compared with the opposite hover state, so that neither the arrival nor the
            // departure of the pointer may reflow the title.
            EXPECT_EQ(laid.titleLines, laidOut(card, !hovering).titleLines) << shown.toStdString();
            // Measured from the last line that holds text. A second line reserved but left empty
            // would push the path line down and break this.
            EXPECT_EQ(laid.pathLine.top(), laid.titleLineRects.last().bottom() + 6)
                << "the path line follows the title";
        }
    }
}

TEST(CardFaceView, ThePathLineElidesTheParentPathFirst)
{
    CardFaceValues card = face(u"site-2024"_s);
    // A title unlike the folder's name, so the path line has that name to show as its first item.
    card.card.title = u"Launch"_s;
    card.project = Project {u"P"_s, u"Acme"_s, u"#4A3AA7"_s};
    card.card.displayPath = u"/home/me/Work/Clients/Acme/Sites/Archive/2024/site-2024"_s;
    using Kind = CardFaceLayout::PathItem::Kind;

    // Wide enough for every item in full; these widths are what the narrow layout is held against.
    const CardFaceLayout wide = laidOut(card, false, 600);
    ASSERT_EQ(wide.pathItems.size(), 6);
    const QList<Kind> kinds {Kind::text, Kind::separator, Kind::projectDot, Kind::text, Kind::separator, Kind::text};
    QList<QString> texts;
    for (qsizetype i = 0; i < wide.pathItems.size(); ++i) {
        EXPECT_EQ(wide.pathItems[i].kind, kinds[i]) << i;
        texts.append(wide.pathItems[i].text);
    }
    // The dot carries the project's colour as its text. The parent path comes without the home
    // directory in front and without the folder's own name at the end, since that name is already
    // the first item.
    EXPECT_EQ(texts,
        (QList<QString> {
            u"site-2024"_s, u"/"_s, u"#4A3AA7"_s, u"Acme"_s, u"/"_s, u"Work/Clients/Acme/Sites/Archive/2024"_s}));

    // Items 0 and 3 are the folder's and the project's names, item 5 the parent path. The path
    // alone gives way at this width, and it loses its start, so the part nearest the folder stays
    // readable.
    const CardFaceLayout narrow = laidOut(card, false, 220);
    for (qsizetype i : {0, 3})
        EXPECT_DOUBLE_EQ(narrow.pathItems[i].rect.width(), wide.pathItems[i].rect.width()) << "names keep their width";
    EXPECT_LT(narrow.pathItems[5].rect.width(), wide.pathItems[5].rect.width());
    EXPECT_EQ(narrow.pathItems[5].elide, Qt::ElideLeft);
    EXPECT_LE(narrow.pathLine.right(), narrow.card.right() - 11 + 0.01);

    // Names too long for the card share what room there is, and nothing passes the card's edge.
    card.card.displayName = QString(60, u'n');
    card.project->name = QString(60, u'p');
    const CardFaceLayout crowded = laidOut(card, false, 220);
    const QFontMetricsF path(viewFont(QApplication::font(), 11));
    // Eliding the text again at the width it was given must leave the ellipsis alone. A narrower
    // item would show nothing, and the reader could not tell that a path was cut off.
    EXPECT_EQ(path.elidedText(crowded.pathItems[5].text, Qt::ElideLeft, crowded.pathItems[5].rect.width()), u"…"_s)
        << "the parent path keeps its ellipsis";
    // Both names get the same width, although their letters differ.
    EXPECT_NEAR(crowded.pathItems[0].rect.width(), crowded.pathItems[3].rect.width(), 0.01);
    EXPECT_LE(crowded.pathItems[5].rect.right(), crowded.card.right() - 11 + 0.01);
}

TEST(CardFaceView, EachElementShowsItsHelpText)
{
    CardFaceValues card = face(u"Site"_s, Priority::next);
    card.card.deadline = QDateTime(QDate(2024, 5, 24), QTime(12, 0), Qt::UTC);
    card.tags = {{u"T1"_s, u"one"_s, u"#2A78D6"_s}, {u"T2"_s, u"two"_s, u"#EB6834"_s}};
    card.progress = ChecklistProgress {2, 4};
    // Unreachable and not flagged missing, which brings up the "No access" chip whose help is
    // checked below.
    CardResolution unreachable;
    unreachable.availability = CardResolution::Availability::unreachable;
    card.resolution = unreachable;
    // Laid out as hovered, to match the hovering() state passed to hitAt in the loop; otherwise
    // the play button would be absent and the title would lie elsewhere.
    const CardFaceLayout layout = laidOut(card, true);

    struct Row {
        QPointF point;
        Element element;
        QString help;
    };
    // An empty help text means that the element is hit but has nothing to tell, as with the title,
    // a tag chip or the bare card. Points in the rounded corner or the shadow lie within the cell,
    // yet belong to no element.
    const Row rows[] = {
        {layout.playButton->center(), Element::playButton, u"Start tracking time on this card"_s},
        {layout.badgeRect.center(), Element::priorityBadge, u"Priority: Next"_s},
        {layout.title.center(), Element::title, {}},
        {layout.pathLine.center(), Element::pathLine, u"/home/me/Work/Clients/Site"_s},
        {layout.deadlineRect.center(), Element::deadlineChip, deadlineHelpText(*card.card.deadline, utc, QLocale::c())},
        {layout.tagRects[1].center(), Element::tagChip, {}},
        {layout.progressRow->center(), Element::progressRow, u"2 of 4 checklist items done"_s},
        {layout.repairRect.center(), Element::repairChip,
            u"Plenko cannot read this folder right now. Choose Locate… to pick it again and restore access."_s},
        {QPointF(5, layout.card.center().y()), Element::card, {}}, // the padding is the card's
        {QPointF(layout.card.center().x(), layout.card.bottom() - 2), Element::card, {}},
        {QPointF(0.5, 0.5), Element::none, {}}, // outside the rounded corner
        {QPointF(width / 2.0, layout.height - 0.5), Element::none, {}}, // the shadow's room
    };
    for (const Row& row : rows) {
        const CardFaceView::Hit hit = hitAt(card, row.point, hovering());
        EXPECT_EQ(hit.element, row.element) << row.point.x() << ',' << row.point.y();
        EXPECT_EQ(hit.help, row.help) << row.point.x() << ',' << row.point.y();
    }
    // The hit also carries the index of the tag, counted from 0, so that chips of the same element
    // can be told apart.
    EXPECT_EQ(hitAt(card, layout.tagRects[1].center(), hovering()).tag, 1);
    // The area comes back in the coordinates of the cell's surroundings, not of the layout: the
    // button's rectangle moved by the (40, 100) at which hitAt places the cell.
    EXPECT_EQ(hitAt(card, layout.playButton->center(), hovering()).area, layout.playButton->translated(40, 100));
    // Without the pointer over the card there is no play button to hit: the title lies there then.
    EXPECT_EQ(hitAt(card, layout.playButton->center()).element, Element::title);

    CardFaceValues running = card;
    running.isTimerRunning = true;
    const CardFaceLayout strip = laidOut(running, true);
    const CardFaceView::Hit stop = hitAt(running, strip.stopButton.center(), hovering());
    EXPECT_EQ(stop.element, Element::stopButton);
    EXPECT_EQ(stop.help, u"Stop tracking time on this card"_s);
    // The strip contains the stop button, so this probes 60 to the right of the strip's centre,
    // where the strip itself answers.
    EXPECT_EQ(hitAt(running, strip.runningStrip->center() + QPointF(60, 0), hovering()).element, Element::runningStrip);
    // Starting and stopping both count as a toggle; a hit on the rest of the strip must not switch
    // the timer.
    EXPECT_TRUE(CardFaceView::isTimerToggle(Element::playButton));
    EXPECT_TRUE(CardFaceView::isTimerToggle(Element::stopButton));
    EXPECT_FALSE(CardFaceView::isTimerToggle(Element::runningStrip));
}

TEST(CardFaceView, NamesAndPathsFromDataShowLiterally)
{
    // A tag, a bare ampersand and a ready-made entity: each would change if it were read as markup
    // anywhere on the way.
    for (const QString& text : {u"<b>x</b>"_s, u"A & B"_s, u"a &amp; b"_s}) {
        CardFaceValues card = face(text);
        // The text stands in the middle of the path, with "leaf" as the folder, so it turns up in
        // the parent path, the last item of the path line.
        card.card.displayPath = u"/home/me/Work/"_s + text + u"/leaf"_s;
        card.tags = {{u"T"_s, text, u"#2A78D6"_s}};
        const CardFaceLayout layout = laidOut(card);
        EXPECT_EQ(layout.titleLines, QList<QString> {text});
        EXPECT_EQ(layout.pathItems.back().text, u"Work/"_s + text);
        // The hit hands out the raw path. Escaping is left to plainToolTip, and doing it in both
        // places would show entities to the user.
        EXPECT_EQ(hitAt(card, layout.pathLine.center()).help, card.card.displayPath);
        // A tooltip reads back as the very text, whatever Qt would have guessed of it.
        QTextDocument document;
        document.setHtml(plainToolTip(card.card.displayPath));
        EXPECT_EQ(document.toPlainText(), card.card.displayPath);
        // Qt chooses between plain and rich text by guessing. The result has to be taken for rich
        // text, or the escapes would be shown as they are.
        EXPECT_TRUE(Qt::mightBeRichText(plainToolTip(text)));
    }
    QTextDocument lines;
    // HTML folds a run of spaces and a line break into a single space, so plainToolTip has to
    // preserve both as well as escape the brackets.
    lines.setHtml(plainToolTip(u"first  line\nsecond <line>"_s));
    EXPECT_EQ(lines.toPlainText(), u"first  line\nsecond <line>"_s) << "spaces and line breaks kept";
    // Empty stays empty instead of becoming empty markup, as Qt shows no tooltip for an empty
    // text.
    EXPECT_EQ(plainToolTip(QString()), QString());
}

TEST(CardFaceView, GroundStripeBorderAndSelectionRing)
{
    const QPalette light = AppearanceSetting::lightPalette();
    const QPalette dark = AppearanceSetting::darkPalette();
    const CardFaceValues card = face();
    const CardFaceLayout layout = laidOut(card);
    const int middle = static_cast<int>(layout.card.center().y());
    const int left = static_cast<int>(layout.card.left());
    // A rectangle's right edge lies just past its last column of pixels, hence the 1 less: this is
    // the column of the border.
    const int right = static_cast<int>(layout.card.right()) - 1;

    struct Row {
        const char* what;
        CardFaceValues values;
        const QPalette* palette;
        QColor ground;
        QColor border;
    };
    // Done and two days late: the muted border must win over the overdue one in the painted image
    // too.
    CardFaceValues complete = card;
    complete.card.status = CardStatus::complete;
    complete.card.deadline = now.addDays(-2);
    // Late and tracked at once, so the red border has to hold against the running one.
    CardFaceValues overdue = card;
    overdue.card.deadline = now.addDays(-1);
    overdue.isTimerRunning = true;
    CardFaceValues running = card;
    running.isTimerRunning = true;
    const Row rows[] = {
        {"active", card, &light, QColor(0xFF, 0xFF, 0xFF), QColor(0xE6, 0xE3, 0xDD)},
        {"active, dark", card, &dark, QColor(0x26, 0x24, 0x1F), QColor(0x38, 0x35, 0x30)},
        {"complete and past due", complete, &light, QColor(0xFB, 0xFA, 0xF8), QColor(0xE1, 0xE5, 0xDF)},
        {"overdue and running", overdue, &light, QColor(0xFF, 0xFF, 0xFF), QColor(0xF0, 0xD3, 0xCF)},
        {"running", running, &dark, QColor(0x26, 0x24, 0x1F), QColor(0x4A, 0x3C, 0x22)},
    };
    for (const Row& row : rows) {
        const QImage image = painted(row.values, *row.palette);
        // Four columns in from the border lies within the 11 of right padding, where no text or
        // chip can cover the ground.
        EXPECT_EQ(image.pixelColor(right - 4, middle), row.ground) << row.what;
        EXPECT_EQ(image.pixelColor(right, middle), row.border) << row.what;
        // The stripe runs along the left edge in the accent of the card's status, resolved for the
        // palette at hand.
        EXPECT_EQ(
            image.pixelColor(left + 1, middle), StatusPalette::accent(row.values.card.status).resolve(*row.palette))
            << row.what << ": the status stripe";
    }

    // The ring lies over the border, 2 wide, in the palette's highlight.
    CardFaceValues selected = card;
    selected.isSelected = true;
    for (const QPalette* palette : {&light, &dark}) {
        const QImage image = painted(selected, *palette);
        for (int x : {right, right - 1})
            EXPECT_EQ(image.pixelColor(x, middle), palette->color(QPalette::Highlight));
        // The third column in must be free of the highlight, which fixes the ring's width from the
        // inside.
        EXPECT_NE(image.pixelColor(right - 2, middle), palette->color(QPalette::Highlight));
    }
}

TEST(CardFaceView, AMutedCardCastsALighterShadow)
{
    const QPalette light = AppearanceSetting::lightPalette();
    CardFaceValues active = face();
    CardFaceValues muted = face();
    muted.card.isMissing = true;
    // Reads the alpha at the card's lower edge, half way across and so well away from the rounded
    // corners. Alpha is compared rather than colour because the two shadows differ in opacity.
    const auto shadowBelow = [&](const CardFaceValues& values) {
        const QImage image = painted(values, light);
        const int x = width / 2;
        const int y = static_cast<int>(laidOut(values).card.bottom());
        return image.pixelColor(x, y).alpha();
    };
    const int activeShadow = shadowBelow(active);
    const int mutedShadow = shadowBelow(muted);
    // Both must be above zero: the muted card's shadow is weaker, not gone.
    EXPECT_GT(activeShadow, 0);
    EXPECT_GT(mutedShadow, 0);
    EXPECT_LT(mutedShadow, activeShadow);
    // Nothing is painted outside the cell.
    const QImage image = painted(active, light);
    EXPECT_TRUE(image.rect().contains(test::inkBounds(image)));
}

TEST(CardFaceView, TheRepairChipSpansTheCard)
{
    CardFaceValues missing = face();
    missing.card.isMissing = true;
    const CardFaceLayout layout = laidOut(missing);
    // An assertion that ends the test, since the next line reads through the optional.
    ASSERT_TRUE(layout.repair);
    EXPECT_EQ(layout.repair->label, u"Folder missing"_s);
    // The chip fills the whole content width, from 12 inside the left edge to 11 inside the right,
    // however short its label.
    EXPECT_DOUBLE_EQ(layout.repairRect.left(), layout.card.left() + 12);
    EXPECT_DOUBLE_EQ(layout.repairRect.right(), layout.card.right() - 11);
    // The card is flagged missing and has no resolution, so the help is the fixed sentence and not
    // a failure text.
    EXPECT_EQ(hitAt(missing, layout.repairRect.center()).help, u"The folder could not be found."_s);
}

} // namespace
} // namespace plenko
