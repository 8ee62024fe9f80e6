#pragma once

#include "board/widgets/CardFaceRules.h"

#include <QFont>
#include <QRectF>

class QPainter;
class QPalette;

namespace plenko {

// The notice of a folder that is missing or cannot be read: its symbol and label across the card's
// width, on an amber ground.
class RepairChip {
public:
    RepairChip() = delete;

    static qreal height(const QFont& base);
    static void paint(QPainter& painter, const QRectF& rect, const RepairChipContent& content, const QPalette& palette,
        const QFont& base);
};

} // namespace plenko
