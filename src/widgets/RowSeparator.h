#pragma once

#include <QRect>

class QPainter;
class QPalette;

namespace plenko {

// The hairline a painted list draws along the bottom edge of each row, inside the row.
void paintRowSeparator(QPainter& painter, const QRect& row, const QPalette& palette);

} // namespace plenko
