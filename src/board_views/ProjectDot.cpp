#include "board_views/ProjectDot.h"

#include "board_views/Appearance.h"
#include "board_views/PlatformColors.h"
#include "board_views/StatusPalette.h"
#include "storage/ProjectPalette.h"

#include <QPainter>

namespace plenko {

ProjectDot::ProjectDot(QString color, QWidget* parent)
    : QWidget(parent)
    , hex(std::move(color))
{
    setFixedSize(size, size);
}

QColor ProjectDot::fill() const
{
    // The partner is looked up on the text as stored; only reading it as a colour trims.
    const QString text = appearanceOf(*this) == Appearance::dark ? ProjectPalette::darkHex(hex) : hex;
    return StatusPalette::parseHex(text.trimmed()).value_or(platformColor(PlatformColor::secondaryText, *this));
}

void ProjectDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill());
    painter.drawEllipse(QRectF(rect()));
}

} // namespace plenko
