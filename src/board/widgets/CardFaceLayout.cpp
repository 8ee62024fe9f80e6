#include "board/widgets/CardFaceLayout.h"

#include "board/widgets/CardFaceText.h"
#include "board/widgets/ParentPath.h"
#include "board/widgets/ProgressRow.h"
#include "board/widgets/RepairChip.h"
#include "board/widgets/RunningSession.h"
#include "board/widgets/TagChip.h"
#include "widgets/FaceShapes.h"
#include "widgets/FlowGeometry.h"
#include "widgets/ViewFont.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// The card's padding and the gaps of its stack.
constexpr qreal topPadding = 10;
constexpr qreal bottomPadding = 10;
constexpr qreal leadingPadding = 12;
constexpr qreal trailingPadding = 11;
constexpr qreal rowGap = 6;
constexpr qreal titleRowGap = 7;
constexpr qreal pathGap = 6;
constexpr qreal chipGap = 5;
constexpr qreal projectDotSize = 7;
constexpr qreal playPoints = 12; // the callout text style
constexpr int titleLineLimit = 2;
constexpr qreal symbolBadgeTop = 2; // a badge of a symbol alone sits this far down

QString withoutTrailingSpace(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The title with its line breaks as line separators, which the line breaker takes; whether it holds one.
QString titleText(const QString& title, bool& breaks)
{
    QString text = title;
    breaks = false;
    for (QChar& c : text) {
        if (isLineBreak(c)) {
            c = QChar::LineSeparator;
            breaks = true;
        }
    }
    return text;
}

// The title's lines at that width, at most two, wrapped at word boundaries or, for a word too long for a
// line, anywhere; `more` tells whether text is left over.
QList<QTextLine> breakTitle(QTextLayout& layout, qreal width, bool& more)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    more = false;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        if (lines.size() == titleLineLimit) {
            more = true;
            break;
        }
        line.setLineWidth(std::max<qreal>(1, width));
        lines.append(line);
    }
    layout.endLayout();
    return lines;
}

// How many lines the title takes, without forming their texts.
qsizetype titleLineCount(const QString& title, const QFont& font, qreal width)
{
    bool breaks = false;
    const QString text = titleText(title, breaks);
    // Most titles fit on their line; the line breaker is only needed when they do not.
    if (!breaks && QFontMetricsF(font).horizontalAdvance(text) <= width)
        return 1;
    QTextLayout layout(text, font);
    bool more = false;
    return std::max<qsizetype>(1, breakTitle(layout, width, more).size());
}

// The title's lines, at most two; what does not fit on the second is elided.
QList<QString> wrapTitle(const QString& title, const QFont& font, qreal width)
{
    bool breaks = false;
    const QString text = titleText(title, breaks);
    if (!breaks && QFontMetricsF(font).horizontalAdvance(text) <= width)
        return {withoutTrailingSpace(text)};
    QTextLayout layout(text, font);
    bool more = false;
    const QList<QTextLine> lines = breakTitle(layout, width, more);

    QList<QString> shown;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool last = i == lines.size() - 1;
        if (last && more) {
            const QString rest = singleLine(text.mid(lines[i].textStart()));
            shown.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width));
        } else {
            shown.append(withoutTrailingSpace(singleLine(text.mid(lines[i].textStart(), lines[i].textLength()))));
        }
    }
    if (shown.isEmpty())
        shown.append(QString());
    return shown;
}

// The badge's frame with its top-leading corner at `origin`, and its symbol and text within it.
void layoutBadge(CardFaceLayout& layout, QPointF origin, const QFont& base)
{
    const PriorityBadge& badge = *layout.badge;
    if (!badge.background) {
        const qreal side = symbolSide(10);
        layout.badgeRect = QRectF(origin, QSizeF(side, side + symbolBadgeTop));
        layout.badgeSymbol = QRectF(origin + QPointF(0, symbolBadgeTop), QSizeF(side, side));
        return;
    }
    // A pill: 5 points of padding left and right and 2 above and below, 3 between symbol and text.
    const QFont font = CardFaceLayout::pillFont(base);
    const qreal side = symbolSide(8);
    const qreal height = std::max(side, lineHeight(font)) + 4;
    const qreal text = textWidth(badge.text, font);
    layout.badgeRect = QRectF(origin, QSizeF(5 + side + 3 + text + 5, height));
    layout.badgeSymbol = QRectF(origin.x() + 5, origin.y() + (height - side) / 2, side, side);
    layout.badgeText = QRectF(layout.badgeSymbol.right() + 3, origin.y(), text, height);
}

// Fair shares of `room` for texts that keep their width as long as they can: the narrowest is served
// first, and none gets more than it needs.
QList<qreal> shareRoom(const QList<qreal>& wanted, qreal room)
{
    QList<qsizetype> order(wanted.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return wanted[a] < wanted[b]; });
    QList<qreal> given(wanted.size(), 0);
    qreal left = std::max<qreal>(0, room);
    for (qsizetype n = 0; n < order.size(); ++n) {
        const qsizetype i = order[n];
        given[i] = std::min(wanted[i], left / static_cast<qreal>(order.size() - n));
        left -= given[i];
    }
    return given;
}

qreal pathLineHeight(const QFont& font)
{
    return std::max(lineHeight(font), projectDotSize);
}

void layoutPathLine(
    CardFaceLayout& layout, const CardFaceValues& values, QPointF origin, qreal width, const CardFaceContext& context)
{
    using Item = CardFaceLayout::PathItem;
    const QFont font = CardFaceLayout::pathFont(context.font);
    const QString separator = CardFaceText::tr("/");
    QList<Item> items;
    const auto addName = [&](const QString& name) {
        items.append(Item {Item::Kind::text, name, {}, Qt::ElideRight});
        items.append(Item {Item::Kind::separator, separator, {}, Qt::ElideRight});
    };
    if (values.card.hasCustomTitle())
        addName(values.card.displayName);
    if (values.project) {
        items.append(Item {Item::Kind::projectDot, values.project->color, {}, Qt::ElideRight});
        addName(values.project->name);
    }
    items.append(Item {Item::Kind::text, parentPath(values.card.displayPath, context.home), {}, Qt::ElideLeft});

    // The parent path gives way first; the names only once it has nothing left.
    QList<qreal> widths;
    qreal fixed = pathGap * static_cast<qreal>(items.size() - 1);
    QList<qreal> names;
    for (const Item& item : items) {
        const qreal natural = item.kind == Item::Kind::projectDot ? projectDotSize : textWidth(item.text, font);
        widths.append(natural);
        if (item.kind == Item::Kind::text && item.elide == Qt::ElideRight)
            names.append(natural);
        else if (item.kind != Item::Kind::text)
            fixed += natural;
    }
    const qreal parentWanted = widths.back();
    // Cut to nothing, the parent path still shows its ellipsis, so that the cut is seen.
    const qreal parentLeast = std::min(parentWanted, textWidth(u"…"_s, font));
    const qreal namesWanted = std::accumulate(names.begin(), names.end(), qreal(0));
    const qreal room = std::max<qreal>(0, width - fixed);
    const qreal namesRoom = std::max<qreal>(0, room - parentLeast);
    if (namesWanted > namesRoom) {
        const QList<qreal> shares = shareRoom(names, namesRoom);
        qsizetype next = 0;
        for (qsizetype i = 0; i + 1 < items.size(); ++i) {
            if (items[i].kind == Item::Kind::text)
                widths[i] = shares[next++];
        }
    }
    widths.back() = std::clamp(room - std::min(namesWanted, namesRoom), parentLeast, parentWanted);

    const qreal height = pathLineHeight(font);
    qreal x = origin.x();
    for (qsizetype i = 0; i < items.size(); ++i) {
        items[i].rect = QRectF(x, origin.y(), widths[i], height);
        x += widths[i] + pathGap;
    }
    layout.pathItems = items;
    layout.pathLine = QRectF(origin, QSizeF(std::min(width, x - pathGap - origin.x()), height));
}

qreal layoutChipRow(
    CardFaceLayout& layout, const CardFaceValues& values, QPointF origin, qreal width, const CardFaceContext& context)
{
    layout.deadline = DeadlineChip::content(values.card, context.now, context.zone);
    // A chip wider than the card is cut to the card's width, its text elided, rather than spilling over
    // the card's edge.
    const auto fitted = [width](QSizeF size) { return QSizeF(std::min(size.width(), width), size.height()); };
    QList<QSizeF> sizes;
    if (layout.deadline)
        sizes.append(fitted(DeadlineChip::naturalSize(*layout.deadline, context.font)));
    for (const Tag& tag : values.tags)
        sizes.append(fitted(TagChip::naturalSize(tag.name, context.font)));
    const QList<QRectF> placed = flowPlacement(sizes, QRectF(origin, QSizeF(width, 0)), chipGap);
    qsizetype next = 0;
    if (layout.deadline)
        layout.deadlineRect = placed[next++];
    layout.tagRects = placed.mid(next);
    return flowSize(sizes, width, chipGap).height();
}

} // namespace

QFont CardFaceLayout::titleFont(const QFont& base)
{
    return viewFont(base, 13.5, QFont::DemiBold);
}

QFont CardFaceLayout::pathFont(const QFont& base)
{
    return viewFont(base, 11);
}

QFont CardFaceLayout::pillFont(const QFont& base)
{
    return viewFont(base, 10, QFont::DemiBold, 0.4);
}

CardFaceContext CardFaceContext::current(const QFont& font)
{
    return current(font, QTimeZone::systemTimeZone());
}

CardFaceContext CardFaceContext::current(const QFont& font, const QTimeZone& zone)
{
    return CardFaceContext {font, QDateTime::currentDateTimeUtc(), zone, homeFolderPrefix(), QLocale()};
}

namespace {

// What a layout is for: the whole face, or only its height, for which the path line's texts play no part
// and the title's lines need only be counted.
enum class Detail { full, height };

CardFaceLayout layOut(const CardFaceValues& values, qreal width, bool hovering, bool hasTimerToggle,
    const CardFaceContext& context, Detail detail)
{
    CardFaceLayout layout;
    const QMarginsF room = CardFaceLayout::shadowRoom;
    const qreal cardWidth = std::max<qreal>(0, width - room.left() - room.right());
    const qreal left = room.left() + leadingPadding;
    const qreal contentWidth = std::max<qreal>(0, cardWidth - leadingPadding - trailingPadding);
    qreal y = room.top() + topPadding;

    // The title row: play button, title, priority badge, aligned at the top.
    const QFont title = CardFaceLayout::titleFont(context.font);
    const qreal titleLine = lineHeight(title);
    qreal titleLeft = left;
    qreal titleRight = left + contentWidth;
    qreal rowHeight = 0;
    const qreal playSide = symbolSide(playPoints);
    // The title has the width it has beside the play button also while the button is away, so that the
    // pointer neither reflows it nor leaves a line of it empty.
    const bool playRoom = showsPlayButton(hasTimerToggle, values.isTimerRunning, true);
    if (playRoom) {
        titleRight -= playSide + titleRowGap;
        rowHeight = playSide;
    }
    if (showsPlayButton(hasTimerToggle, values.isTimerRunning, hovering)) {
        layout.playButton = QRectF(left, y + std::max<qreal>(0, (titleLine - playSide) / 2), playSide, playSide);
        titleLeft += playSide + titleRowGap;
        titleRight += playSide + titleRowGap;
    }
    layout.badge = priorityBadge(values.card.priority);
    if (layout.badge) {
        layoutBadge(layout, QPointF(0, y), context.font);
        const qreal badgeWidth = layout.badgeRect.width();
        const QPointF shift(left + contentWidth - badgeWidth, 0);
        layout.badgeRect.translate(shift);
        layout.badgeSymbol.translate(shift);
        layout.badgeText.translate(shift);
        titleRight -= badgeWidth + titleRowGap;
        rowHeight = std::max(rowHeight, layout.badgeRect.height());
    }
    const qreal titleWidth = std::max<qreal>(0, titleRight - titleLeft);
    QString displayTitle = values.card.displayTitle();
    // A title may break its lines; a folder's name standing in for one may not.
    if (displayTitle == values.card.displayName)
        displayTitle = singleLine(displayTitle);
    qsizetype lines = 0;
    if (detail == Detail::full) {
        layout.titleLines = wrapTitle(displayTitle, title, titleWidth);
        lines = layout.titleLines.size();
        for (qsizetype i = 0; i < lines; ++i) {
            layout.titleLineRects.append(
                QRectF(titleLeft, y + titleLine * static_cast<qreal>(i), titleWidth, titleLine));
        }
    } else {
        lines = titleLineCount(displayTitle, title, titleWidth);
    }
    layout.title = QRectF(titleLeft, y, titleWidth, titleLine * static_cast<qreal>(lines));
    rowHeight = std::max(rowHeight, titleLine * static_cast<qreal>(lines));
    y += rowHeight;

    if (detail == Detail::full) {
        layoutPathLine(layout, values, QPointF(left, y + rowGap), contentWidth, context);
    } else {
        layout.pathLine
            = QRectF(left, y + rowGap, contentWidth, pathLineHeight(CardFaceLayout::pathFont(context.font)));
    }
    y = layout.pathLine.bottom();

    if (showsRunningStrip(hasTimerToggle, values.isTimerRunning)) {
        layout.runningStrip = QRectF(left, y + rowGap, contentWidth, RunningSession::height(context.font));
        layout.stopButton = RunningSession::stopButton(*layout.runningStrip, context.font);
        y = layout.runningStrip->bottom();
    }
    if (showsChipRow(values.card, values.tags.size()))
        y += rowGap + layoutChipRow(layout, values, QPointF(left, y + rowGap), contentWidth, context);
    if (values.progress) {
        layout.progressRow = QRectF(left, y + rowGap, contentWidth, ProgressRow::height(context.font));
        y = layout.progressRow->bottom();
    }
    layout.repair = repairChip(values.card, values.resolution);
    if (layout.repair) {
        layout.repairRect = QRectF(left, y + rowGap, contentWidth, RepairChip::height(context.font));
        y = layout.repairRect.bottom();
    }

    layout.card = QRectF(room.left(), room.top(), cardWidth, std::ceil(y + bottomPadding - room.top()));
    layout.height = layout.card.bottom() + room.bottom();
    return layout;
}

} // namespace

CardFaceContext CardFaceContext::forMeasuring(const CardFaceValues& values, const QFont& font)
{
    return values.card.deadline ? current(font) : forMeasuring(values, font, QTimeZone());
}

CardFaceContext CardFaceContext::forMeasuring(const CardFaceValues& values, const QFont& font, const QTimeZone& zone)
{
    if (values.card.deadline)
        return current(font, zone);
    CardFaceContext context;
    context.font = font;
    return context;
}

CardFaceLayout layoutCardFace(
    const CardFaceValues& values, qreal width, bool hovering, bool hasTimerToggle, const CardFaceContext& context)
{
    return layOut(values, width, hovering, hasTimerToggle, context, Detail::full);
}

qreal cardFaceHeight(const CardFaceValues& values, qreal width, bool hasTimerToggle, const CardFaceContext& context)
{
    return layOut(values, width, false, hasTimerToggle, context, Detail::height).height;
}

CardFaceMetrics::CardFaceMetrics(const QFont& font)
    : base(font)
{
    // Text of the usual mix of letters, figures and spaces gives the average advance.
    const QString sample = u"Client onboarding 2024 Q3 notes"_s;
    const qreal characters = static_cast<qreal>(sample.size());
    const QFont title = CardFaceLayout::titleFont(base);
    titleLine = lineHeight(title);
    titleAdvance = textWidth(sample, title) / characters;
    pathLine = pathLineHeight(CardFaceLayout::pathFont(base));
    runningStrip = RunningSession::height(base);
    const QSizeF frame = TagChip::naturalSize(QString(), base);
    tagChipFrame = frame.width();
    tagAdvance = (TagChip::naturalSize(sample, base).width() - frame.width()) / characters;
    const DeadlineChip::Content usual {deadlineChipStyle(DeadlineUrgency::upcoming), u"In 3 days"_s};
    const QSizeF deadline = DeadlineChip::naturalSize(usual, base);
    deadlineChip = deadline.width();
    chip = std::max(frame.height(), deadline.height());
    progressRow = ProgressRow::height(base);
    repairChip = RepairChip::height(base);
    for (Priority priority : allCases<Priority>()) {
        CardFaceLayout laid;
        laid.badge = priorityBadge(priority);
        if (!laid.badge)
            continue;
        layoutBadge(laid, QPointF(), base);
        badges.at(sortIndex(priority)) = laid.badgeRect.size();
    }
}

qreal estimatedCardFaceHeight(
    const CardFaceValues& values, qreal width, bool hasTimerToggle, const CardFaceMetrics& metrics)
{
    const QMarginsF room = CardFaceLayout::shadowRoom;
    const qreal cardWidth = std::max<qreal>(0, width - room.left() - room.right());
    const qreal contentWidth = std::max<qreal>(0, cardWidth - leadingPadding - trailingPadding);

    qreal titleWidth = contentWidth;
    qreal rowHeight = 0;
    if (showsPlayButton(hasTimerToggle, values.isTimerRunning, true)) {
        const qreal playSide = symbolSide(playPoints);
        titleWidth -= playSide + titleRowGap;
        rowHeight = playSide;
    }
    if (const std::optional<QSizeF>& badge = metrics.badges.at(sortIndex(values.card.priority))) {
        titleWidth -= badge->width() + titleRowGap;
        rowHeight = std::max(rowHeight, badge->height());
    }
    const QString title = values.card.displayTitle();
    // As laid out: a folder's name standing in for the title breaks no line.
    const bool breaks = title != values.card.displayName
        && std::any_of(title.cbegin(), title.cend(), [](QChar c) { return isLineBreak(c); });
    const bool twoLines = breaks || static_cast<qreal>(title.size()) * metrics.titleAdvance > titleWidth;
    qreal y = room.top() + topPadding + std::max(rowHeight, metrics.titleLine * (twoLines ? 2 : 1));
    y += rowGap + metrics.pathLine;
    if (showsRunningStrip(hasTimerToggle, values.isTimerRunning))
        y += rowGap + metrics.runningStrip;
    if (showsChipRow(values.card, values.tags.size())) {
        QList<QSizeF> sizes;
        if (values.card.deadline)
            sizes.append(QSizeF(std::min(metrics.deadlineChip, contentWidth), metrics.chip));
        for (const Tag& tag : values.tags) {
            const qreal chipWidth = metrics.tagChipFrame + static_cast<qreal>(tag.name.size()) * metrics.tagAdvance;
            sizes.append(QSizeF(std::min(chipWidth, contentWidth), metrics.chip));
        }
        y += rowGap + flowSize(sizes, contentWidth, chipGap).height();
    }
    if (values.progress)
        y += rowGap + metrics.progressRow;
    if (repairChip(values.card, values.resolution))
        y += rowGap + metrics.repairChip;
    return std::ceil(y + bottomPadding - room.top()) + room.top() + room.bottom();
}

} // namespace plenko
