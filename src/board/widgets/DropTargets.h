#pragma once

#include "storage/CardStatus.h"

#include <QHash>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QFont;
class QPainter;
class QPalette;
class QVariantAnimation;

namespace plenko {

// The places of a column that take drops, drawn in its card list: the thin insertion bar before,
// between and after the cards, and the hint that stands in an empty column. Both show the status's
// accent only while a drag that the board takes is over them, fading in and out; shown is how much of
// it they show, from 0 to 1.
class DropTarget {
public:
    DropTarget() = delete;

    // The bar and its padding above and below.
    static constexpr int barHeight = 3;
    static constexpr int padding = 6;
    static constexpr int height = barHeight + 2 * padding;

    // Paints the target whose receiving area is rect.
    static void paint(QPainter& painter, const QRect& rect, CardStatus status, qreal shown, const QPalette& palette);
};

class EmptyColumnHint {
public:
    EmptyColumnHint() = delete;

    static constexpr int padding = 24;

    static QString text(CardStatus status);
    static QFont font(const QFont& base);
    static int height(CardStatus status, int width, const QFont& base);
    static void paint(QPainter& painter, const QRect& rect, CardStatus status, qreal shown, const QPalette& palette,
        const QFont& base);
};

// How much of its accent each row of a card list shows: the row a drag comes over fades in and the one
// it leaves fades out, each over 0.12 s on an ease-out curve, from wherever it stood. Main thread only.
class DropTargetFade final : public QObject {
    Q_OBJECT

public:
    static constexpr int duration = 120; // milliseconds

    // repaint is called for a row whenever what it shows changes.
    explicit DropTargetFade(std::function<void(int row)> repaint, QObject* parent = nullptr);

    // The row a drag is over now, or none.
    void setTargeted(std::optional<int> row);
    // From 0, nothing, to 1, the full accent.
    qreal shown(int row) const;
    // The row's fade while it runs or stays lit; null once the row shows nothing.
    QVariantAnimation* fade(int row) const { return fades.value(row); }

private:
    void fadeTo(int row, qreal target);

    const std::function<void(int row)> repaint;
    std::optional<int> targeted;
    QHash<int, QVariantAnimation*> fades;
};

} // namespace plenko
