/*
 * Fills the panel in its own paintEvent and leaves the message to a child label, which Qt draws
 * over it.
 */
#include "time/widgets/EmptyChartHint.h"

#include "widgets/ColouredLabel.h"

#include <QPainter>
#include <QVBoxLayout>

namespace plenko {

EmptyChartHint::EmptyChartHint(const QString& message, QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(120);
    // Vertically the size hint is a floor, so a message wrapped over many lines can make the panel
    // higher than its minimum.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    text = new ColouredLabel(PlatformColor::secondaryText, message, this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text);
}

QString EmptyChartHint::message() const
{
    return text->text();
}

// The colour is read from the palette at each paint, so nothing has to be stored or renewed.
void EmptyChartHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The faintest fill of the text colour, so that it reads on either appearance.
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(0.06f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

} // namespace plenko
