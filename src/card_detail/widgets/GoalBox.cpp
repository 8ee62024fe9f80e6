/*
 * Lays out and paints a card's goal as a clickable box whose height depends on its width. The text
 * is either the stored goal or the placeholder, and one routine breaks it into lines for a given
 * width. The height calculation and the painting both go through that routine, so the box is as
 * tall as the lines it draws. Changing the goal asks for a new layout as well as a repaint, since
 * the number of lines may differ.
 */
#include "card_detail/widgets/GoalBox.h"

#include "widgets/PlatformColors.h"
#include "widgets/TextStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

namespace plenko {

namespace {

constexpr int padding = 8;

} // namespace

GoalBox::GoalBox(QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("goalBox"));
    setFont(textStyleFont(TextStyle::callout));
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString GoalBox::placeholderText()
{
    return tr("What would finishing this mean?");
}

// An unchanged goal returns early and costs neither layout nor repaint.
void GoalBox::setGoal(const std::optional<QString>& goal)
{
    if (shown == goal)
        return;
    shown = goal;
    setAccessibleName(textShown());
    updateGeometry();
    update();
}

// Only a missing goal gives the placeholder; a goal that is an empty string is shown as it is.
QString GoalBox::textShown() const
{
    return shown ? *shown : placeholderText();
}

QStringList GoalBox::shownLines(int width) const
{
    // At a width of 240 the text gets 240 - 16 = 224 pixels; the floor of 1 keeps the width
    // positive in a box narrower than its padding.
    const qreal lineWidth = std::max(1, width - 2 * padding);
    const QFontMetricsF metrics(font());
    QStringList lines;
    // Each paragraph has its own layout, and an empty one still yields one line, so blank lines in
    // the goal take up a row and count towards the limit.
    const QStringList paragraphs = textShown().split(u'\n');
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        QTextLayout layout(paragraphs.at(p), font());
        layout.beginLayout();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(lineWidth);
            if (lines.size() == mostLines) {
                // More follows: the last line shown ends in an ellipsis.
                lines.last() = metrics.elidedText(lines.last() + u'…', Qt::ElideRight, lineWidth);
                layout.endLayout();
                return lines;
            }
            lines.append(paragraphs.at(p).mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

int GoalBox::heightForWidth(int width) const
{
    const QFontMetricsF metrics(font());
    const qsizetype lines = std::max<qsizetype>(1, shownLines(width).size());
    // Rounded up so that the last line is not clipped: 3 lines at a spacing of 15.5 make 46.5,
    // thus 47, plus 16 of padding, 63.
    return int(std::ceil(lines * metrics.lineSpacing())) + 2 * padding;
}

QSize GoalBox::sizeHint() const
{
    const int width = 240;
    return QSize(width, heightForWidth(width));
}

QSize GoalBox::minimumSizeHint() const
{
    return QSize(2 * padding + 20, heightForWidth(2 * padding + 20));
}

void GoalBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ground = platformColor(PlatformColor::quaternaryFill, palette());
    ground.setAlphaF(ground.alphaF() * (isDown() ? 1.0f : 0.5f));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(shape, ground);

    painter.setFont(font());
    painter.setPen(
        shown ? palette().color(QPalette::WindowText) : platformColor(PlatformColor::tertiaryText, palette()));
    const QFontMetricsF metrics(font());
    // drawText places text by its baseline, so the first line starts one ascent below the padding.
    qreal y = padding + metrics.ascent();
    for (const QString& line : shownLines(width())) {
        painter.drawText(QPointF(padding, y), line);
        y += metrics.lineSpacing();
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        // Moved in by half a pixel so that the one-pixel outline stays within the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
}

} // namespace plenko
