#pragma once

#include "board/widgets/CardFaceRules.h"
#include "board/widgets/CardFaceValues.h"
#include "board/widgets/DeadlineChip.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QLocale>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTimeZone>

#include <array>
#include <optional>

namespace plenko {

// What a card face is drawn from besides its values: the font its sizes derive from, the moment and zone
// its deadline is read in, the home folder its path line strips and the locale of the deadline's date.
struct CardFaceContext {
    QFont font;
    QDateTime now;
    QTimeZone zone;
    QString home;
    QLocale locale;

    // The present moment, the system's zone (or the one given, as read before), the user's home folder and
    // locale.
    static CardFaceContext current(const QFont& font);
    static CardFaceContext current(const QFont& font, const QTimeZone& zone);
    // Enough to measure a face that has no deadline, whose height reads neither the time nor the zone;
    // reading the system's zone costs more than measuring the face.
    static CardFaceContext forMeasuring(const CardFaceValues& values, const QFont& font);
    static CardFaceContext forMeasuring(const CardFaceValues& values, const QFont& font, const QTimeZone& zone);
};

// The parts of a face that the pointer can be over.
enum class CardFaceElement {
    none, // outside the card's shape
    card, // the card's ground, padding included
    playButton,
    title,
    priorityBadge,
    pathLine,
    stopButton,
    runningStrip,
    deadlineChip,
    tagChip,
    progressRow,
    repairChip,
};

// Where everything of one face lies, in the cell's coordinates, for a cell of a given width.
struct CardFaceLayout {
    // Room left around the card in its cell for the shadow, which may not paint outside the cell.
    static constexpr QMarginsF shadowRoom {1, 0, 1, 2};

    struct PathItem {
        enum class Kind { text, separator, projectDot };
        Kind kind = Kind::text;
        QString text; // the words shown; for the project's dot, its colour text
        QRectF rect;
        Qt::TextElideMode elide = Qt::ElideRight;
    };

    // The fonts of the title, the path line and the "NOW" pill, from the context's font.
    static QFont titleFont(const QFont& base);
    static QFont pathFont(const QFont& base);
    static QFont pillFont(const QFont& base);

    QRectF card; // the card's shape; its height is the content's, the cell may be taller
    qreal height = 0; // of the whole cell

    std::optional<QRectF> playButton;
    QList<QString> titleLines; // at most two, the second elided
    QList<QRectF> titleLineRects;
    QRectF title;
    std::optional<PriorityBadge> badge;
    QRectF badgeRect; // the pill's ground, or the frame of a symbol alone
    QRectF badgeSymbol;
    QRectF badgeText; // empty for a symbol alone

    QList<PathItem> pathItems;
    QRectF pathLine;

    std::optional<QRectF> runningStrip;
    QRectF stopButton;

    std::optional<DeadlineChip::Content> deadline;
    QRectF deadlineRect;
    QList<QRectF> tagRects; // in the order of the values' tags

    std::optional<QRectF> progressRow;
    std::optional<RepairChipContent> repair;
    QRectF repairRect;
};

// What a guess at a face's height is made of, read from the fonts once for many faces.
struct CardFaceMetrics {
    explicit CardFaceMetrics(const QFont& base);

    QFont base;
    qreal titleLine = 0;
    qreal titleAdvance = 0; // of a title's character, on average
    qreal pathLine = 0;
    qreal runningStrip = 0;
    qreal chip = 0; // the height of a chip
    qreal tagChipFrame = 0; // a tag chip's width besides its name
    qreal tagAdvance = 0;
    qreal deadlineChip = 0; // the width of a usual one
    qreal progressRow = 0;
    qreal repairChip = 0;
    // The priority badge of each priority, in their order; none for a priority without one.
    std::array<std::optional<QSizeF>, 5> badges;
};

// Lays one face out in a cell `width` wide. The play button takes its place only while hovering; the
// height and every row below the title are the same with the pointer over the card or not.
CardFaceLayout layoutCardFace(
    const CardFaceValues& values, qreal width, bool hovering, bool hasTimerToggle, const CardFaceContext& context);
// The layout's height alone, at a fraction of its cost: a list measures every row.
qreal cardFaceHeight(const CardFaceValues& values, qreal width, bool hasTimerToggle, const CardFaceContext& context);
// A guess at that height that reads no text, close for most faces: titles and tag names as wide as their
// characters on average, a deadline chip as wide as a usual one.
qreal estimatedCardFaceHeight(
    const CardFaceValues& values, qreal width, bool hasTimerToggle, const CardFaceMetrics& metrics);

} // namespace plenko
