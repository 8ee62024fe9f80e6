/*
 * Draws a checklist row and answers its tooltips: toggle, name and, for a missing file, a mark
 * after the name. The geometry comes from the row's rectangle through bodyOf, toggleRect and
 * layoutOf, and paint and helpEvent share layoutOf, so the tooltip's area stays on the painted
 * mark. Nothing is kept between calls; the item's state is read from the model's roles each time.
 */
#include "card_detail/widgets/ChecklistRowDelegate.h"

#include "card_detail/widgets/ChecklistListModel.h"
#include "core/IsolatedText.h"
#include "widgets/FaceShapes.h"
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

// Changing one of these moves the drawing, the tooltip's area and the row height together, as they
// are all computed from them.
constexpr int sidePadding = 6;
constexpr int endPadding = 3;
constexpr int rowGap = 2; // between rows
constexpr int spacing = 7;
constexpr int toggleSize = 15;
constexpr int markSize = 11;

QFont nameFont()
{
    return textStyleFont(TextStyle::body);
}

// The row without the gap below it.
QRect bodyOf(const QRect& rect)
{
    return rect.adjusted(0, 0, 0, -rowGap);
}

// Where the name ends and the missing mark stands, for a row of this width.
struct Layout {
    QRectF name;
    QRectF mark; // empty when the item is not missing
};

// For a row 200 wide starting at 0, the name starts at 6 + 15 + 7 = 28 and may reach 194, which is
// 166 wide. If the file is missing, 7 + 11 are kept for the mark, leaving 148: a name of 60 puts
// the mark at 95, right behind the text, and a name of 300 is cut to 148 with the mark at 183,
// ending at 194.
Layout layoutOf(const QRect& rect, const QString& name, bool missing)
{
    const QRect body = bodyOf(rect).adjusted(sidePadding, endPadding, -sidePadding, -endPadding);
    const qreal left = body.left() + toggleSize + spacing;
    // QRect::right() is the last pixel inside the rectangle, so one is added to get the edge.
    qreal right = body.right() + 1;
    const qreal natural = QFontMetricsF(nameFont()).horizontalAdvance(name);
    Layout layout;
    qreal nameWidth = std::max<qreal>(0, right - left);
    if (missing) {
        // A very narrow row would give a negative width; the name then shrinks to nothing.
        nameWidth = std::max<qreal>(0, std::min(natural, right - left - spacing - markSize));
        // QRect::center() is rounded to whole pixels. A body from 0 to 20 has its centre at 10
        // while its true middle is 10.5, hence the added half.
        layout.mark = QRectF(left + nameWidth + spacing, body.center().y() - markSize / 2.0 + 0.5, markSize, markSize);
    }
    layout.name = QRectF(left, body.top(), nameWidth, body.height());
    return layout;
}

} // namespace

QString ChecklistRowDelegate::missingHelpText()
{
    return tr("This file is no longer in the folder. Plenko has not moved or deleted anything.");
}

QRect ChecklistRowDelegate::toggleRect(const QRect& row)
{
    const QRect body = bodyOf(row);
    // Integer division makes toggleSize / 2 equal 7, so a body from 0 to 20 gives a toggle from 4
    // to 18.
    return QRect(body.left() + sidePadding, body.center().y() - toggleSize / 2 + 1, toggleSize, toggleSize);
}

QSize ChecklistRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const int text = int(std::ceil(QFontMetricsF(nameFont()).height()));
    // The height does not depend on the item, so rows are equally high whatever their name or
    // state. A font height of 16.2 is rounded up to 17 and gives 17 + 6 + 2 = 25; a font lower
    // than 15 leaves the toggle to decide.
    return QSize(option.rect.width(), std::max(text, toggleSize) + 2 * endPadding + rowGap);
}

void ChecklistRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QPalette& palette = option.palette;
    const bool done = index.data(ChecklistListModel::isDoneRole).toBool();
    const bool missing = index.data(ChecklistListModel::isMissingRole).toBool();
    const QString name = index.data(Qt::DisplayRole).toString();
    // The painter is shared with the view, so its pen, font and hints are put back at the end; an
    // early return in between would leak them into the next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    if (index.data(ChecklistListModel::isSelectedRole).toBool()) {
        // Painted before the toggle and the name so that it lies beneath them, and on the body
        // only, which keeps the gap between two selected rows clear.
        QColor tint = platformColor(PlatformColor::accent, palette);
        tint.setAlphaF(0.18f);
        fillRounded(*painter, QRectF(bodyOf(option.rect)), 4, tint);
    }

    const QColor secondary = platformColor(PlatformColor::secondaryText, palette);
    Symbols::paint(*painter, QRectF(toggleRect(option.rect)), done ? u"checkmark.circle.fill"_s : u"circle"_s,
        done ? platformColor(PlatformColor::accent, palette) : secondary);

    const Layout layout = layoutOf(option.rect, name, missing);
    const QFont font = nameFont();
    const QFontMetricsF metrics(font);
    // Cutting in the middle keeps both the beginning of the name and its extension readable. The
    // bare name is measured and cut first, and isolated() gets the finished text.
    const QString shown = isolated(metrics.elidedText(name, Qt::ElideMiddle, layout.name.width()));
    painter->setFont(font);
    painter->setPen(missing ? secondary : palette.color(QPalette::WindowText));
    painter->drawText(layout.name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    if (done) {
        // A solid line through the name, in the secondary colour whatever the name's own.
        const qreal y = std::round(layout.name.center().y()) + 0.5;
        // The half pixel in y lets a line one pixel wide fill a single pixel row: a centre of 12.3
        // is rounded to 12, and a line at 12.5 covers 12 to 13 without blurring.
        painter->setPen(QPen(secondary, 1));
        // The line ends with the text that is drawn, and never beyond the name's rectangle.
        painter->drawLine(QPointF(layout.name.left(), y),
            QPointF(layout.name.left() + std::min(metrics.horizontalAdvance(shown), layout.name.width()), y));
    }
    if (missing)
        Symbols::paint(*painter, layout.mark, u"questionmark.circle"_s, platformColor(PlatformColor::orange, palette));
    painter->restore();
}

bool ChecklistRowDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const bool missing = index.data(ChecklistListModel::isMissingRole).toBool();
    const Layout layout = layoutOf(option.rect, index.data(Qt::DisplayRole).toString(), missing);
    // The mark is small, so two pixels on each side also count: one from 95 to 106 answers from 93
    // to 108.
    const bool overMark = missing && layout.mark.adjusted(-2, -2, 2, 2).contains(event->pos());
    showPlainToolTip(*event, overMark ? missingHelpText() : QString(), view);
    // Reported as handled even with an empty text, so the base class does not go on to show a
    // tooltip of its own.
    return true;
}

} // namespace plenko
