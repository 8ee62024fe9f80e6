/*
 * QRect::bottom() is top + height - 1, so a row at 0 of height 20 is filled at y 19, its own last
 * line.
 */
#include "board_views/RowSeparator.h"

#include "board_views/PlatformColors.h"

#include <QPainter>

namespace plenko {

void paintRowSeparator(QPainter& painter, const QRect& row, const QPalette& palette)
{
    painter.fillRect(QRect(row.left(), row.bottom(), row.width(), 1), platformColor(PlatformColor::separator, palette));
}

} // namespace plenko
