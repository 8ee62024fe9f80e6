/*
 * Paints what a column shows a drag, the bar of a drop target and the outlined hint, and runs the
 * fades behind them. A DropTargetFade keeps one animation for each row that is lit or fading; its
 * steps call the repaint callback, and shown gives the row's strength from 0 to 1, the form both
 * paint functions take. When the target moves, the old row fades out while the new one fades in.
 */
#include "board/widgets/DropTargets.h"

#include "widgets/StatusPalette.h"
#include "widgets/ViewFont.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QVariantAnimation>

#include <algorithm>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// Measuring and drawing the hint share these flags, so the text wraps alike in both.
constexpr int textFlags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap;

// The status's accent, as much of it as is shown.
QColor accent(CardStatus status, qreal shown, const QPalette& palette)
{
    QColor colour = StatusPalette::accent(status).resolve(palette);
    // The share scales the accent's own opacity: an accent at 0.8 shown by half is drawn at 0.4.
    colour.setAlphaF(colour.alphaF() * static_cast<float>(std::clamp(shown, 0.0, 1.0)));
    return colour;
}

// The usual ease-out: quick to start, slow to settle.
QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

void DropTarget::paint(QPainter& painter, const QRect& rect, CardStatus status, qreal shown, const QPalette& palette)
{
    if (shown <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent(status, shown, palette));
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
    // The 10000 is only room for the wrapped text to run down; the bounds returned cover just the
    // lines used. A width of zero or less is measured as 1.
    const QRect bounds
        = QFontMetrics(font(base)).boundingRect(QRect(0, 0, std::max(width, 1), 10000), textFlags, text(status));
    return bounds.height() + 2 * padding;
}

void EmptyColumnHint::paint(
    QPainter& painter, const QRect& rect, CardStatus status, qreal shown, const QPalette& palette, const QFont& base)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (shown > 0) {
        // The outline lies inside the edge: half the pen in from it.
        QPen pen(accent(status, shown, palette), 2);
        pen.setDashPattern({2, 2}); // 4 points drawn, 4 left out, in pen widths
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 7, 7);
    }
    // The text does not depend on shown: it is there with or without a drag.
    painter.setFont(font(base));
    painter.setPen(StatusPalette::dynamicColor(u"#9A948A"_s, u"#726D65"_s).resolve(palette));
    painter.drawText(rect.adjusted(0, padding, 0, -padding), textFlags, text(status));
    painter.restore();
}

DropTargetFade::DropTargetFade(std::function<void(int row)> repaintRow, QObject* parent)
    : QObject(parent)
    , repaint(std::move(repaintRow))
{
}

void DropTargetFade::setTargeted(std::optional<int> row)
{
    if (row == targeted)
        return;
    if (targeted)
        fadeTo(*targeted, 0);
    targeted = row;
    if (row)
        fadeTo(*row, 1);
}

qreal DropTargetFade::shown(int row) const
{
    // A row without an animation shows nothing; one that has finished fading in keeps its
    // animation, which still holds the end value 1.
    const QVariantAnimation* running = fades.value(row);
    return running ? running->currentValue().toReal() : 0;
}

void DropTargetFade::fadeTo(int row, qreal target)
{
    QVariantAnimation*& running = fades[row];
    // A fade turned round midway starts from where it is: left at 0.4, the row goes from 0.4 to 0
    // without a jump.
    const qreal from = running ? running->currentValue().toReal() : 0;
    if (!running) {
        running = new QVariantAnimation(this);
        running->setDuration(duration);
        running->setEasingCurve(easeOut());
        // The handler below takes a copy of the pointer, since the reference does not outlive this
        // call.
        QVariantAnimation* animation = running;
        connect(animation, &QVariantAnimation::valueChanged, this, [this, row] {
            if (repaint)
                repaint(row);
        });
        connect(animation, &QVariantAnimation::finished, this, [this, row, animation] {
            // Faded out: the row shows nothing and needs no fade until a drag comes back.
            if (animation->endValue().toReal() > 0 || fades.value(row) != animation)
                return;
            fades.remove(row);
            // Deleted later, since the animation is still sending this very signal.
            animation->deleteLater();
        });
    }
    running->stop();
    running->setStartValue(from);
    running->setEndValue(target);
    running->start();
}

} // namespace plenko
