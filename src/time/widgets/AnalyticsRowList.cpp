/*
 * Paints a whole list of rows in one widget. setRows stores the list, and the rest is worked out
 * from it on demand: heights from the fonts, texts from layoutOf at the present width. Painting,
 * the tooltip and the queries for shown texts share layoutOf, so they agree on what is shortened.
 * All rows have the same height, which lets hit testing and painting turn a y coordinate into a
 * row by division.
 */
#include "time/widgets/AnalyticsRowList.h"

#include "widgets/Appearance.h"
#include "widgets/HexColor.h"
#include "widgets/MenuText.h"
#include "widgets/PlainToolTip.h"
#include "widgets/RowSeparator.h"
#include "widgets/TabularDigits.h"
#include "widgets/TextStyle.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plenko {

namespace {

constexpr qreal padding = 5; // above and below each row's text
constexpr qreal gap = 10; // between the items of a row
constexpr qreal flexibleGap = 12; // at least, before the figure
constexpr qreal dotSize = 8;

qreal advance(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

// The width may come in negative, when the figure leaves no room in a narrow widget; it then
// counts as 0.
QString elided(const QFont& font, const QString& text, qreal width)
{
    return QFontMetricsF(font).elidedText(text, Qt::ElideMiddle, std::max<qreal>(width, 0));
}

} // namespace

AnalyticsRowList::AnalyticsRowList(QWidget* parent)
    : QWidget(parent)
{
    setFont(textStyleFont(TextStyle::body));
    // The height follows from the number of rows through sizeHint, so a layout must neither
    // stretch nor squeeze it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AnalyticsRowList::setRows(const QList<AnalyticsRow>& rows)
{
    // Equal rows cost neither a layout pass nor a repaint.
    if (shown == rows)
        return;
    shown = rows;
    // The number of rows sets the height, so the layout has to ask for the size again; update()
    // alone would repaint at the old one.
    updateGeometry();
    update();
}

int AnalyticsRowList::rowHeight() const
{
    const qreal text
        = std::max(QFontMetricsF(font()).height(), QFontMetricsF(textStyleFont(TextStyle::caption)).height());
    // The hairline after the row is part of it.
    return static_cast<int>(std::ceil(text + 2 * padding)) + 1;
}

QSize AnalyticsRowList::sizeHint() const
{
    return QSize(400, rowHeight() * static_cast<int>(shown.size()));
}

QSize AnalyticsRowList::minimumSizeHint() const
{
    return QSize(120, rowHeight() * static_cast<int>(shown.size()));
}

// The figure is never shortened: the name and caption share what the dot, the gaps and the figure
// leave. At width 300 with a dot and a figure 40 wide, that is 300 - 18 - 12 - 40 = 230.
AnalyticsRowList::Layout AnalyticsRowList::layoutOf(const AnalyticsRow& row) const
{
    const QFont caption = textStyleFont(TextStyle::caption);
    qreal left = 0;
    if (row.dotHex)
        left += dotSize + gap;
    const qreal available = width() - left - flexibleGap - TabularDigits::width(row.figure, font());
    const QString name = oneLine(row.name);
    const qreal nameWidth = advance(font(), name);

    Layout layout;
    if (!row.caption) {
        layout.name = elided(font(), name, available);
        return layout;
    }
    const QString captionText = oneLine(*row.caption);
    const qreal captionWidth = advance(caption, captionText);
    if (nameWidth + gap + captionWidth <= available) {
        layout.name = name;
        layout.caption = captionText;
    } else {
        // Too long together: the caption gets at most two fifths, the name the rest.
        const qreal captionRoom = std::min(captionWidth, (available - gap) * 0.4);
        // With 230 available, a name of 200 and a caption of 120, the caption gets min(120, 88) =
        // 88 and the name 132. A caption of 30 stays whole and leaves the name 190.
        layout.name = elided(font(), name, available - gap - captionRoom);
        layout.caption = elided(caption, captionText, captionRoom);
    }
    // Measured from the name as shortened, so the caption follows the visible text and not the
    // room set aside for it.
    layout.captionX = left + advance(font(), layout.name) + gap;
    return layout;
}

// The row must be a valid index, as for the other queries by row; rowAt can return -1, so its
// result needs a test first.
QString AnalyticsRowList::shownName(qsizetype row) const
{
    return layoutOf(shown.at(row)).name;
}

std::optional<QString> AnalyticsRowList::shownCaption(qsizetype row) const
{
    return layoutOf(shown.at(row)).caption;
}

QColor AnalyticsRowList::dotColour(qsizetype row) const
{
    const std::optional<QString>& hex = shown.at(row).dotHex;
    const QColor secondary = platformColor(PlatformColor::secondaryText, *this);
    if (!hex)
        return secondary;
    return swatchFill(*hex, appearanceOf(*this) == Appearance::dark, secondary);
}

QColor AnalyticsRowList::figureColour(qsizetype row) const
{
    return platformColor(shown.at(row).figureColour, *this);
}

// Only y counts; above the first row and below the last the result is -1. Negative y is tested
// first because integer division rounds toward zero: -5 / 29 would give row 0.
qsizetype AnalyticsRowList::rowAt(QPoint point) const
{
    if (point.y() < 0 || rowHeight() <= 0)
        return -1;
    const qsizetype row = point.y() / rowHeight();
    return row < shown.size() ? row : -1;
}

bool AnalyticsRowList::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const qsizetype row = rowAt(help->pos());
        // Compared with the one-line form, which layoutOf starts from, so that only shortening
        // counts as a difference. The test of row comes first and keeps -1 away from shown.at.
        const bool shortened = row >= 0 && shownName(row) != oneLine(shown.at(row).name);
        showPlainToolTip(*help, shortened ? shown.at(row).name : QString(), this);
        return true;
    }
    return QWidget::event(event);
}

void AnalyticsRowList::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int height = rowHeight();
    if (height <= 0 || shown.isEmpty())
        return;
    const QFont caption = textStyleFont(TextStyle::caption);
    const QFontMetricsF metrics(font());
    const QColor text = palette().color(QPalette::WindowText);
    const QColor secondary = platformColor(PlatformColor::secondaryText, *this);

    // Only the rows the paint event asks for.
    const qsizetype first = std::max<qsizetype>(0, event->rect().top() / height);
    // With rows 29 high, a rectangle from y 30 to 90 paints rows 1 to 3. If it lies wholly below
    // the rows, first is greater than last and the loop does not run.
    const qsizetype last = std::min<qsizetype>(shown.size() - 1, event->rect().bottom() / height);
    for (qsizetype i = first; i <= last; ++i) {
        const AnalyticsRow& row = shown.at(i);
        const qreal top = static_cast<qreal>(i * height);
        // Name, caption and figure share this baseline, so texts in different fonts stand on one
        // line.
        const qreal baseline = top + padding + metrics.ascent();
        const Layout layout = layoutOf(row);
        qreal x = 0;
        if (row.dotHex) {
            // The 1 taken off is the hairline, so the dot is centred on the row without it.
            const qreal middle = top + (height - 1) / 2.0;
            painter.setPen(Qt::NoPen);
            painter.setBrush(dotColour(i));
            painter.drawEllipse(QRectF(x, middle - dotSize / 2, dotSize, dotSize));
            x += dotSize + gap;
        }
        painter.setFont(font());
        painter.setPen(text);
        painter.drawText(QPointF(x, baseline), layout.name);
        if (layout.caption) {
            painter.setFont(caption);
            painter.setPen(secondary);
            painter.drawText(QPointF(layout.captionX, baseline), *layout.caption);
        }
        painter.setPen(figureColour(i));
        const qreal figureWidth = TabularDigits::width(row.figure, font());
        // Placed back from the right edge by its own width, so the figures of all rows end at the
        // same x.
        TabularDigits::paint(painter, QPointF(width() - figureWidth, baseline), row.figure, font());
        paintRowSeparator(painter, QRect(0, static_cast<int>(i * height), width(), height), palette());
    }
}

} // namespace plenko
