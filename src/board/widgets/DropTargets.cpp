#include "board/widgets/DropTargets.h"

#include "widgets/StatusPalette.h"
#include "widgets/ViewFont.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

constexpr int textFlags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap;

} // namespace

void DropTarget::paint(QPainter& painter, const QRect& rect, CardStatus status, bool targeted, const QPalette& palette)
{
    if (!targeted)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(StatusPalette::accent(status).resolve(palette));
    const QRectF bar(rect.left(), rect.top() + (rect.height() - barHeight) / 2.0, rect.width(), barHeight);
    painter.drawRoundedRect(bar, 1.5, 1.5);
    painter.restore();
}

QString EmptyColumnHint::text(CardStatus status)
{
    return status == CardStatus::notStarted
        ? QCoreApplication::translate("EmptyColumnHint", "Drag a folder here, or press Ctrl+O.")
        : QCoreApplication::translate("EmptyColumnHint", "Nothing here.");
}

QFont EmptyColumnHint::font(const QFont& base)
{
    return viewFont(base, 11.5);
}

int EmptyColumnHint::height(CardStatus status, int width, const QFont& base)
{
    const QRect bounds
        = QFontMetrics(font(base)).boundingRect(QRect(0, 0, std::max(width, 1), 10000), textFlags, text(status));
    return bounds.height() + 2 * padding;
}

void EmptyColumnHint::paint(
    QPainter& painter, const QRect& rect, CardStatus status, bool targeted, const QPalette& palette, const QFont& base)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (targeted) {
        // The outline lies inside the edge: half the pen in from it.
        QPen pen(StatusPalette::accent(status).resolve(palette), 2);
        pen.setDashPattern({2, 2}); // 4 points drawn, 4 left out, in pen widths
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 7, 7);
    }
    painter.setFont(font(base));
    painter.setPen(StatusPalette::dynamicColor(u"#9A948A"_s, u"#726D65"_s).resolve(palette));
    painter.drawText(rect.adjusted(0, padding, 0, -padding), textFlags, text(status));
    painter.restore();
}

} // namespace plenko
