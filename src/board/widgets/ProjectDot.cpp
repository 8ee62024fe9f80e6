/*
 * Keeps the colour text as given and resolves it against the widget's current palette whenever it
 * is asked or painted, so fill and paintEvent follow a palette change.
 */
#include "board/widgets/ProjectDot.h"

#include "widgets/Swatch.h"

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
    return Swatch::fill(hex, palette());
}

void ProjectDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Swatch::paint(painter, rect(), hex, size, false, palette());
}

} // namespace plenko
