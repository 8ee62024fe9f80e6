/*
 * Paints a session row from the list model's roles and gives its height. The right-hand part is
 * laid out first, because its width decides how much room is left for the start text, which is
 * elided to fit.
 */
#include "card_detail/widgets/SessionRowDelegate.h"

#include "card_detail/widgets/SessionListModel.h"
#include "widgets/PlatformColors.h"
#include "widgets/RowSeparator.h"
#include "widgets/Symbols.h"
#include "widgets/TabularDigits.h"
#include "widgets/TextStyle.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace plenko {

namespace {

constexpr int inset = 4;
constexpr int gap = 8;
constexpr qreal markSymbol = 10;

QFont rowFont()
{
    return textStyleFont(TextStyle::callout);
}

QFont markFont()
{
    return textStyleFont(TextStyle::caption);
}

} // namespace

QString SessionRowDelegate::runningText()
{
    return tr("Running");
}

QSize SessionRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QFontMetrics metrics(rowFont());
    // The text height, the inset above and below, and one pixel for the separator: a font 15 high
    // gives 15 + 8 + 1 = 24. paint takes the same amounts off again, so the two have to change
    // together.
    return QSize(option.rect.width(), metrics.height() + 2 * inset + 1);
}

void SessionRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QPalette& palette = option.palette;
    const QRect row = option.rect.adjusted(0, inset, 0, -inset - 1);
    // Paired with the restore at the end, so that this row's pen and font do not leak into the
    // next one.
    painter->save();

    QRectF trailing;
    if (index.data(SessionListModel::isRunningRole).toBool()) {
        const QFont font = markFont();
        const QColor red = platformColor(PlatformColor::red, palette);
        const QString text = runningText();
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text);
        // Symbol, a space of 3, then the text: a text 40 wide gives 10 + 3 + 40 = 53.
        const qreal width = markSymbol + 3 + textWidth;
        // QRect::right is one less than left plus width, hence the + 1. In a row 300 wide starting
        // at 0, right is 299 and a width of 53 starts at 247.
        trailing = QRectF(row.right() + 1 - width, row.top(), width, row.height());
        Symbols::paint(*painter,
            QRectF(trailing.left(), trailing.center().y() - markSymbol / 2, markSymbol, markSymbol),
            QStringLiteral("record.circle"), red);
        painter->setPen(red);
        painter->setFont(font);
        painter->drawText(trailing.adjusted(markSymbol + 3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    } else {
        const QString text = index.data(SessionListModel::durationTextRole).toString();
        const QFont font = rowFont();
        const qreal width = TabularDigits::width(text, font);
        trailing = QRectF(row.right() + 1 - width, row.top(), width, row.height());
        painter->setPen(platformColor(PlatformColor::secondaryText, palette));
        TabularDigits::paint(*painter, trailing, Qt::AlignRight, text, font);
    }

    // What is left of the trailing part less the gap: 247 - 8 = 239 in a row starting at 0. A row
    // too narrow for both gets width 0 rather than a negative one.
    const QRect leading(row.left(), row.top(), std::max(0, int(trailing.left()) - gap - row.left()), row.height());
    painter->setFont(rowFont());
    painter->setPen(palette.color(QPalette::WindowText));
    const QString start = index.data(SessionListModel::startTextRole).toString();
    painter->drawText(leading, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetrics(rowFont()).elidedText(start, Qt::ElideRight, leading.width()));

    paintRowSeparator(*painter, option.rect, palette);
    painter->restore();
}

} // namespace plenko
