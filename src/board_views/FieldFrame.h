#pragma once

#include <QRectF>

class QPainter;
class QWidget;

namespace plenko {

// The frame the filter bar's search field, Filter button and chips share: a rounded rectangle (a
// capsule when radius is half the height or more) in the field fill, with a 1-point border inside its
// edge in the field border colour.
void paintFieldFrame(QPainter& painter, const QRectF& rect, qreal radius, const QWidget& widget);

} // namespace plenko
