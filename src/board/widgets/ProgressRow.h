#pragma once

#include "storage/ChecklistProgress.h"

#include <QFont>
#include <QRectF>

class QPainter;
class QPalette;

namespace plenko {

// A card's checklist progress: a bar that fills with the share done, and the figures "done/total" after
// it; green once every item is done. The fill never reaches past its track.
class ProgressRow {
public:
    ProgressRow() = delete;

    static qreal height(const QFont& base);
    // The bar's track in a row drawn in rect.
    static QRectF track(const QRectF& rect, const ChecklistProgress& progress, const QFont& base);
    static void paint(QPainter& painter, const QRectF& rect, const ChecklistProgress& progress, const QPalette& palette,
        const QFont& base);
};

} // namespace plenko
