/*
 * Lays out, paints and explains one due-soon row. Painting and hover help both take their
 * rectangles from geometry, so the pointer is tested against the places where the parts are drawn,
 * and a change to the layout belongs there. The layout differs from row to row, since the project
 * dot and the width of the status title change the room left for the name. Rows are read straight
 * from DueSoonListModel, not through data roles.
 */
#include "board/widgets/DueSoonRowDelegate.h"

#include "board/widgets/CardSymbols.h"
#include "board/widgets/DueSoonListModel.h"
#include "core/IsolatedText.h"
#include "widgets/DeadlineBadgePainter.h"
#include "widgets/FaceShapes.h"
#include "widgets/PlainToolTip.h"
#include "widgets/PlatformColors.h"
#include "widgets/RowSeparator.h"
#include "widgets/Swatch.h"
#include "widgets/Symbols.h"
#include "widgets/TextStyle.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

constexpr int verticalPadding = 7;
constexpr int horizontalPadding = 6;
constexpr int spacing = 10;
// The badge column keeps this width whether or not a card has a badge, so what follows it starts
// at the same x in each row.
constexpr int badgeColumn = 150;
constexpr int dotSize = 7;
constexpr int flexibleSpace = 12;
constexpr int statusSymbolSpacing = 4;
constexpr int divider = 1;

QFont nameFont()
{
    return textStyleFont(TextStyle::body);
}

QFont captionFont()
{
    return textStyleFont(TextStyle::caption);
}

int lineHeight()
{
    return std::max(QFontMetrics(nameFont()).height(), QFontMetrics(captionFont()).height());
}

int statusSymbolSide()
{
    return static_cast<int>(std::round(QFontMetrics(captionFont()).height() * 0.85));
}

// Null for an index of another model, a proxy included, and then nothing is painted. The pointer
// leads into the model's rows, so use it at once and don't keep it across a model change.
const DueSoonRow* rowAt(const QModelIndex& index)
{
    const auto* model = qobject_cast<const DueSoonListModel*>(index.model());
    if (!model || !index.isValid() || index.row() >= model->rowCount())
        return nullptr;
    return &model->row(index.row());
}

} // namespace

DueSoonRowDelegate::DueSoonRowDelegate(Clock clockSource, TimeZoneSource zoneSource, QObject* parent)
    : QAbstractItemDelegate(parent)
    , clock(std::move(clockSource))
    , zone(std::move(zoneSource))
{
}

// The height depends on the fonts and paddings, not on the row, which the view's uniform item
// sizes rely on. With a 16 px line it is 7 + 16 + 7 + 1 = 31.
QSize DueSoonRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), verticalPadding + lineHeight() + verticalPadding + divider);
}

DueSoonRowDelegate::Geometry DueSoonRowDelegate::geometry(const QRect& rect, const DueSoonRow& row) const
{
    const QFontMetrics name(nameFont());
    const QFontMetrics caption(captionFont());
    const int top = rect.top() + verticalPadding;
    const int line = lineHeight();
    // Every text of the row stands on the name's baseline.
    Geometry parts;
    // With the row's top at 0, a 16 px name line of ascent 13 and a caption ascent of 10, the
    // baseline is 7 + 0 + 13 = 20 and captions start at 10.
    parts.baseline = top + (line - name.height()) / 2 + name.ascent();
    const int captionTop = parts.baseline - caption.ascent();

    int x = rect.left() + horizontalPadding;
    // QRect::right() is one less than left plus width, hence the + 1: a row from 0 of width 500
    // gives 494.
    const int right = rect.right() + 1 - horizontalPadding;
    parts.badge = QRect(x, captionTop, badgeColumn, caption.height());
    x += badgeColumn + spacing;
    if (row.project) {
        // Centred on the name's lower-case letters.
        const int middle = parts.baseline - name.xHeight() / 2;
        parts.dot = QRect(x, middle - dotSize / 2, dotSize, dotSize);
        x += dotSize + spacing;
    }
    const int statusWidth
        = statusSymbolSide() + statusSymbolSpacing + caption.horizontalAdvance(title(row.card.status));
    parts.status = QRect(right - statusWidth, captionTop, statusWidth, caption.height());
    // A long status or a narrow row leaves the name a width of 0, never a negative one.
    const int nameRight = std::max(x, parts.status.left() - flexibleSpace);
    parts.name = QRect(x, parts.baseline - name.ascent(), nameRight - x, name.height());
    return parts;
}

void DueSoonRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const DueSoonRow* row = rowAt(index);
    if (!row)
        return;
    const QPalette& palette = option.palette;
    const QRect rowRect = option.rect.adjusted(0, 0, 0, -divider);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    if (row->isSelected) {
        QColor tint = platformColor(PlatformColor::accent, palette);
        tint.setAlphaF(0.15f);
        fillRounded(*painter, QRectF(rowRect), 4, tint);
    }

    const Geometry parts = geometry(option.rect, *row);
    if (const auto look = DeadlineBadgeLook::of(row->card, clock(), zone())) {
        painter->save();
        // A badge wider than its column is cut off instead of running into the dot or the name.
        painter->setClipRect(parts.badge);
        DeadlineBadgePainter::paint(
            *painter, QPointF(parts.badge.left(), parts.baseline), *look, captionFont(), palette);
        painter->restore();
    }
    if (parts.dot && row->project)
        Swatch::paint(*painter, QRectF(*parts.dot), row->project->color, dotSize, false, palette);

    const QFont name = nameFont();
    painter->setFont(name);
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(QPoint(parts.name.left(), parts.baseline), isolated(nameText(option.rect, *row)));

    const QColor secondary = platformColor(PlatformColor::secondaryText, palette);
    const QFontMetrics caption(captionFont());
    const int side = statusSymbolSide();
    // Half of ascent minus descent above the baseline is the middle of the caption's line, which
    // centres the symbol on the text beside it.
    const int middle = parts.baseline - (caption.ascent() - caption.descent()) / 2;
    Symbols::paint(*painter, QRectF(parts.status.left(), middle - side / 2.0, side, side),
        statusSymbol(row->card.status), secondary);
    painter->setFont(captionFont());
    painter->setPen(secondary);
    painter->drawText(
        QPoint(parts.status.left() + side + statusSymbolSpacing, parts.baseline), title(row->card.status));

    painter->setRenderHint(QPainter::Antialiasing, false);
    paintRowSeparator(*painter, option.rect, palette);
    painter->restore();
}

QString DueSoonRowDelegate::nameText(const QRect& rect, const DueSoonRow& row) const
{
    // The folder's name, never a custom title.
    return QFontMetrics(nameFont())
        .elidedText(singleLine(row.card.displayName), Qt::ElideMiddle, geometry(rect, row).name.width());
}

QString DueSoonRowDelegate::helpText(const QRect& rect, const DueSoonRow& row, QPoint at) const
{
    const Geometry parts = geometry(rect, row);
    // Two pixels around the 7 px dot count too, which makes an 11 px target.
    if (parts.dot && row.project && parts.dot->adjusted(-2, -2, 2, 2).contains(at))
        return row.project->name;
    if (const auto look = DeadlineBadgeLook::of(row.card, clock(), zone())) {
        // Only the badge as drawn answers, not the whole 150 px column; its size is capped at the
        // column just as painting clips it.
        const QRect drawn(parts.badge.topLeft(),
            DeadlineBadgePainter::size(*look, captionFont()).toSize().boundedTo(parts.badge.size()));
        if (drawn.contains(at))
            return look->helpText;
    }
    return {};
}

bool DueSoonRowDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractItemDelegate::helpEvent(event, view, option, index);
    const DueSoonRow* row = rowAt(index);
    // The event's position and option.rect are both in viewport coordinates. Without a row or a
    // help text the string passed is empty.
    showPlainToolTip(
        *event, row ? helpText(option.rect, *row, event->pos()) : QString(), view->viewport(), option.rect);
    return true;
}

} // namespace plenko
