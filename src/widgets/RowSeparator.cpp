/*
 * Fills a strip one pixel high instead of stroking a line.
 */
#include "widgets/RowSeparator.h"

#include "widgets/PlatformColors.h"

#include <QPainter>

namespace plenko {

void paintRowSeparator(QPainter& painter, const QRect& row, const QPalette& palette)
{
    // QRect::bottom() is the last pixel row inside: top 0 and height 20 give 19.
    painter.fillRect(QRect(row.left(), row.bottom(), row.width(), 1), platformColor(PlatformColor::separator, palette));
}

} // namespace plenko
