/*
 * Draws one row of a folder listing: a symbol, the name shortened to the room left, and at the far
 * end a checkmark, the word "Add" or nothing. markOf() decides on the mark and markRect() places
 * it. Both painting and the tooltip go through these two, so the sensitive area follows what is
 * drawn. The row's facts come from the model's roles and the hover state from the style option;
 * the delegate stores nothing between calls.
 */
#include "card_detail/widgets/FolderEntryDelegate.h"

#include "card_detail/widgets/FolderEntryListModel.h"
#include "core/IsolatedText.h"
#include "widgets/PlainToolTip.h"
#include "widgets/PlatformColors.h"
#include "widgets/Symbols.h"
#include "widgets/TextStyle.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>

#include <cmath>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// sizeHint(), paint() and markRect() share these measures, so a change to one moves the row height
// and the drawing together. The row gap is taken off the bottom only.
constexpr int sidePadding = 6;
constexpr int endPadding = 2;
constexpr int rowGap = 1;
constexpr int spacing = 7;
constexpr int symbolSize = 13;
constexpr int markSize = 10;
constexpr int leastGap = 4;

// One source for the font, so that sizeHint() measures the same one paint() draws with.
QFont nameFont()
{
    return textStyleFont(TextStyle::callout);
}

QFont markFont()
{
    return textStyleFont(TextStyle::caption);
}

// QRect::right() is the last pixel inside, hence the added one. In a row 200 wide and 20 high at
// the origin, the body ends at 194 and a checkmark takes 184 to 194, over the body's full height
// of 15. Without a mark the width is zero.
QRectF markRect(const QRect& row, FolderEntryDelegate::Mark mark)
{
    const QRect body = row.adjusted(sidePadding, endPadding, -sidePadding, -endPadding - rowGap);
    qreal width = 0;
    if (mark == FolderEntryDelegate::Mark::onChecklist)
        width = markSize;
    else if (mark == FolderEntryDelegate::Mark::add)
        width = QFontMetricsF(markFont()).horizontalAdvance(FolderEntryDelegate::addText());
    return QRectF(body.right() + 1 - width, body.top(), width, body.height());
}

} // namespace

QString FolderEntryDelegate::addText()
{
    return tr("Add");
}

QString FolderEntryDelegate::onChecklistHelpText()
{
    return tr("Already on the checklist");
}

// The order of the tests counts: a folder gets no mark whatever its other roles say, and a file on
// the checklist keeps its checkmark under the mouse. A file whose add is under way shows no "Add",
// even when hovered.
FolderEntryDelegate::Mark FolderEntryDelegate::markOf(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (index.data(FolderEntryListModel::isDirectoryRole).toBool())
        return Mark::none;
    if (index.data(FolderEntryListModel::isOnChecklistRole).toBool())
        return Mark::onChecklist;
    if (option.state.testFlag(QStyle::State_MouseOver) && !index.data(FolderEntryListModel::isAddingRole).toBool())
        return Mark::add;
    return Mark::none;
}

QSize FolderEntryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Rounded up so that the text is not clipped: a font height of 16.2 counts as 17 and gives a
    // row of 17 + 4 + 1 = 22.
    const int text = int(std::ceil(QFontMetricsF(nameFont()).height()));
    return QSize(option.rect.width(), std::max(text, symbolSize) + 2 * endPadding + rowGap);
}

void FolderEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QPalette& palette = option.palette;
    const bool folder = index.data(FolderEntryListModel::isDirectoryRole).toBool();
    const QColor secondary = platformColor(PlatformColor::secondaryText, palette);
    const QRect body = option.rect.adjusted(sidePadding, endPadding, -sidePadding, -endPadding - rowGap);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // QRect::center() works in whole pixels. For a body from 2 with height 15 it gives 9, while
    // the middle is 9.5; the added half makes up for that and the symbol spans 3 to 16.
    Symbols::paint(*painter, QRectF(body.left(), body.center().y() - symbolSize / 2.0 + 0.5, symbolSize, symbolSize),
        folder ? u"folder"_s : u"doc"_s, secondary);

    const Mark mark = markOf(option, index);
    const QRectF end = markRect(option.rect, mark);
    const qreal left = body.left() + symbolSize + spacing;
    // The name gives way to the mark. In a row 200 wide it runs from 26 to 194 without one and to
    // 180 beside a checkmark, so hovering can shorten a long name. In a very narrow row its width
    // stops at zero.
    const qreal right = mark == Mark::none ? body.right() + 1 : end.left() - leastGap;
    const QRectF nameRect(left, body.top(), std::max<qreal>(0, right - left), body.height());
    const QFont font = nameFont();
    painter->setFont(font);
    painter->setPen(folder ? secondary : palette.color(QPalette::WindowText));
    // The name is shortened first and isolated afterwards, so the shortening works on the plain
    // name.
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        isolated(
            QFontMetricsF(font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, nameRect.width())));

    // The end rectangle is a QRectF, whose centre is exact, so the half pixel added for the symbol
    // is not needed here.
    if (mark == Mark::onChecklist) {
        Symbols::paint(*painter, QRectF(end.left(), end.center().y() - markSize / 2.0, markSize, markSize),
            u"checkmark"_s, secondary);
    } else if (mark == Mark::add) {
        painter->setFont(markFont());
        painter->setPen(platformColor(PlatformColor::accent, palette));
        painter->drawText(end, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, addText());
    }
    painter->restore();
}

bool FolderEntryDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Three pixels of margin make the small checkmark easier to hit: drawn from 184 to 194, it
    // answers from 181 to 197.
    const bool overMark = markOf(option, index) == Mark::onChecklist
        && markRect(option.rect, Mark::onChecklist).adjusted(-3, -3, 3, 3).contains(event->pos());
    // Tooltip requests on valid rows are answered here wherever the mouse is, and returning true
    // marks the event as handled.
    showPlainToolTip(*event, overMark ? onChecklistHelpText() : QString(), view);
    return true;
}

} // namespace plenko
