/*
 * Builds the symbols as filled areas on a small grid and gives them out painted or as icons. Path
 * builders are combined in one table keyed by symbol name; shapes() turns that table once into
 * finished paths, and Symbols::paint scales a path into the caller's rectangle. An icon is the
 * theme's own when no tint is given and the theme has it; otherwise an engine calls back into
 * Symbols::paint with the colour of the moment. The table, the paths and the sorted names are
 * local statics, made on first use and constant from then on.
 */
#include "widgets/Symbols.h"

#include <QAction>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPalette>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// Shapes are drawn on a 16 × 16 grid and scaled to the rectangle asked for.
constexpr qreal grid = 16;
// The usual stroke width in grid units, so it grows with the symbol: drawn 32 pixels wide, a line
// is 1.5 × 32 / 16 = 3 pixels thick.
constexpr qreal line = 1.5;

// Turns a centre line into the area a round pen would cover. Symbols::paint fills without a pen,
// so an outline left unstroked would come out as a solid shape, and only areas can be united or
// subtracted sensibly. The area reaches half the width beyond the line on either side.
QPainterPath stroked(const QPainterPath& path, qreal width = line)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

// The union of the shapes, as one area.
template <typename... More>
QPainterPath unite(const QPainterPath& first, const More&... more)
{
    // The fold unites the arguments from left to right; with an empty pack the first shape comes
    // back as it is.
    QPainterPath result = first;
    ((result = result.united(more)), ...);
    return result;
}

QPainterPath circle(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// The stroke straddles the radius: at 6.5 with the usual width the ring runs from 5.75 to 7.25,
// which stays within the 8 units between middle and the edge of the grid.
QPainterPath ring(QPointF centre, qreal radius)
{
    return stroked(circle(centre, radius));
}

// An open path through the points in order. The first point must be a moveTo, since a lineTo on a
// new path would draw from the origin. An empty list gives an empty path.
QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (QPointF point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path = polyline(points);
    // Filling closes a path by itself, but stroking does not: without this the side from the last
    // point back to the first would be missing from every outline made of a polygon.
    path.closeSubpath();
    return path;
}

QPainterPath roundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Centre of the grid, and the fixed point about which checkmark and xmark are scaled.
const QPointF middle(8, 8);

// An open line which the caller strokes. Scaling moves the points towards middle and leaves the
// pen width to the caller, so a small mark keeps a readable stroke. At 0.62 the left end (3.2,
// 8.4) moves to (5.024, 8.248).
QPainterPath checkmark(qreal scale = 1)
{
    const auto at = [scale](qreal x, qreal y) { return middle + (QPointF(x, y) - middle) * scale; };
    return polyline({at(3.2, 8.4), at(6.5, 11.6), at(12.8, 4.6)});
}

// Scaled like checkmark: at 0.5 the corners 3.5 and 12.5 become 5.75 and 10.25, which fits the
// cross inside a disc of radius 7.
QPainterPath xmark(qreal scale = 1)
{
    const auto at = [scale](qreal x, qreal y) { return middle + (QPointF(x, y) - middle) * scale; };
    QPainterPath path = polyline({at(3.5, 3.5), at(12.5, 12.5)});
    // Two open lines, stroked by the caller: joined as they are, not as areas.
    path.addPath(polyline({at(12.5, 3.5), at(3.5, 12.5)}));
    return path;
}

// An exclamation mark: a bar from top to bottom and a dot below it.
QPainterPath exclamation(qreal x, qreal top, qreal bottom, qreal width = line)
{
    QPainterPath path = stroked(polyline({QPointF(x, top), QPointF(x, bottom)}), width);
    // Both offsets follow the width, so the gap survives a thinner mark. With the bar ending at
    // 9.6 and width 1.5, its round cap reaches 10.35; the dot has its centre at 12 and radius 0.9,
    // so it begins at 11.1, leaving 0.75 clear.
    path = path.united(circle(QPointF(x, bottom + width * 1.6), width * 0.6));
    return path;
}

QPainterPath triangle()
{
    return polygon({QPointF(8, 1.6), QPointF(15, 14.2), QPointF(1, 14.2)});
}

QPainterPath folderOutline()
{
    return polygon({QPointF(1.5, 3), QPointF(6, 3), QPointF(7.5, 4.8), QPointF(14.5, 4.8), QPointF(14.5, 13.5),
        QPointF(1.5, 13.5)});
}

// A sheet 9 wide and 12 high whose upper right corner is cut off; offset is where its upper left
// corner lies. It is an unstroked area, so doc.on.doc can use the same page both as an outline and
// as the cutter.
QPainterPath page(QPointF offset)
{
    return polygon({offset + QPointF(0, 0), offset + QPointF(6, 0), offset + QPointF(9, 3), offset + QPointF(9, 12),
        offset + QPointF(0, 12)});
}

QPainterPath flagShape()
{
    return polygon({QPointF(4, 2), QPointF(13.5, 2), QPointF(11, 5.5), QPointF(13.5, 9), QPointF(4, 9)});
}

QPainterPath flagPole()
{
    return stroked(polyline({QPointF(4, 2), QPointF(4, 14.5)}));
}

// A frame, a rule under its head and two short strokes that cross the top edge.
QPainterPath calendar()
{
    return unite(stroked(roundedRect(QRectF(1.8, 3, 12.4, 11), 2)),
        stroked(polyline({QPointF(1.8, 6.5), QPointF(14.2, 6.5)})), stroked(polyline({QPointF(5, 1.5), QPointF(5, 4)})),
        stroked(polyline({QPointF(11, 1.5), QPointF(11, 4)})));
}

QPainterPath clockFace(QPointF centre, qreal radius)
{
    return unite(ring(centre, radius),
        stroked(polyline({centre + QPointF(0, -radius * 0.55), centre, centre + QPointF(radius * 0.45, 0)})));
}

// A small "!" badge at the lower right, cut free of what lies below it.
QPainterPath withBadge(const QPainterPath& base)
{
    // The hole has radius 4.4 and the disc 3.6, which leaves a clear rim of 0.8 around the badge.
    // The disc reaches 15.8 to the right and 15.4 down, so moving or enlarging it soon runs off
    // the grid. The mark is subtracted from the disc, so the background shows through it and one
    // colour is enough.
    const QPointF centre(12.2, 11.8);
    return unite(base.subtracted(circle(centre, 4.4)),
        circle(centre, 3.6).subtracted(exclamation(centre.x(), centre.y() - 2, centre.y() + 0.3, 1.2)));
}

QPainterPath slash(const QPainterPath& base)
{
    // The cut is 1.5 × 2.6 = 3.9 wide and the bar 1.5, so 1.2 units stay clear on each side. The
    // cut has to come before the bar is added, or it would remove the bar as well.
    const QPainterPath diagonal = polyline({QPointF(2, 1.5), QPointF(14.5, 14)});
    // A gap on either side of the bar keeps it apart from what it crosses.
    return unite(base.subtracted(stroked(diagonal, line * 2.6)), stroked(diagonal));
}

QPainterPath lock()
{
    QPainterPath shackle;
    shackle.moveTo(5, 7);
    shackle.lineTo(5, 5);
    // Qt counts angles counter-clockwise from three o'clock. The arc starts at 180°, which is the
    // point (5, 5) the line has just reached, and the negative sweep takes it over the top to (11,
    // 5); a positive one would pass below.
    shackle.arcTo(QRectF(5, 2, 6, 6), 180, -180);
    shackle.lineTo(11, 7);
    return unite(stroked(roundedRect(QRectF(3, 7, 10, 7.5), 1.5)), stroked(shackle));
}

// Four long points on the axes with a waist between each pair, at 0.28 of the radius both across
// and down. A radius of 5.5 puts the waist 1.54 units from the centre in each direction.
QPainterPath star(QPointF centre, qreal radius)
{
    const qreal waist = radius * 0.28;
    return polygon({centre + QPointF(0, -radius), centre + QPointF(waist, -waist), centre + QPointF(radius, 0),
        centre + QPointF(waist, waist), centre + QPointF(0, radius), centre + QPointF(-waist, waist),
        centre + QPointF(-radius, 0), centre + QPointF(-waist, -waist)});
}

QPainterPath questionMark(QPointF centre, qreal size)
{
    QPainterPath hook;
    const qreal r = size * 0.28;
    // Places the start on the arc; without it arcTo would first draw a line from the origin to the
    // arc.
    hook.arcMoveTo(QRectF(centre.x() - r, centre.y() - size * 0.5, 2 * r, 2 * r), 160);
    // From 160°, at the upper left, clockwise by 250° to −90°, the lowest point of the circle.
    // That point lies straight above or below centre.x(), so the line that follows is a vertical
    // stem. At size 8 the circle ends 0.48 below the centre, the stem ends at 0.96 and the dot is
    // centred at 2.88.
    hook.arcTo(QRectF(centre.x() - r, centre.y() - size * 0.5, 2 * r, 2 * r), 160, -250);
    hook.lineTo(centre.x(), centre.y() + size * 0.12);
    return unite(stroked(hook, size * 0.13), circle(QPointF(centre.x(), centre.y() + size * 0.36), size * 0.08));
}

using Shape = std::function<QPainterPath()>;

// An empty theme name means that no theme icon stands for the symbol and the shape is used. The
// shape is a function, not a path, so looking up a theme name or listing the keys costs no path
// operations.
struct Entry {
    QString theme;
    Shape shape;
};

// The one source of symbol names: names(), themeName() and shapes() all read it, so a new symbol
// needs an entry here and nothing else in these functions. Several symbols may share a theme name;
// both warning triangles do, so their untinted icons are the same wherever the theme supplies that
// icon.
const QHash<QString, Entry>& table()
{
    static const QHash<QString, Entry> entries {
        {u"arrow.down.app"_s,
            {u"system-software-install"_s,
                [] {
                    return unite(stroked(roundedRect(QRectF(1.5, 1.5, 13, 13), 3.2)),
                        stroked(polyline({QPointF(8, 4), QPointF(8, 11)})),
                        stroked(polyline({QPointF(5, 8.3), QPointF(8, 11.3), QPointF(11, 8.3)})));
                }}},
        {u"calendar"_s, {u"x-office-calendar"_s, [] { return calendar(); }}},
        {u"calendar.badge.exclamationmark"_s, {QString(), [] { return withBadge(calendar()); }}},
        {u"checkmark"_s, {QString(), [] { return stroked(checkmark(), line * 1.2); }}},
        {u"checkmark.circle.fill"_s,
            {QString(), [] { return circle(middle, 7).subtracted(stroked(checkmark(0.62), line * 1.1)); }}},
        {u"chevron.down"_s,
            {u"go-down"_s,
                [] {
                    return stroked(polyline({QPointF(3, 5.8), QPointF(8, 10.8), QPointF(13, 5.8)}));
                }}},
        {u"circle"_s, {QString(), [] { return ring(middle, 6.5); }}},
        {u"circle.fill"_s, {QString(), [] { return circle(middle, 7); }}},
        {u"circle.dotted"_s,
            {QString(),
                [] {
                    QPainterPath path;
                    // Twelve dots, 30° apart, on a circle of radius 6.5. Neighbouring centres are
                    // about 3.36 apart and each dot is 1.7 wide, so they stay separate.
                    for (int i = 0; i < 12; ++i) {
                        const qreal angle = i * std::numbers::pi / 6;
                        path = path.united(circle(middle + QPointF(std::cos(angle), std::sin(angle)) * 6.5, 0.85));
                    }
                    return path;
                }}},
        {u"circle.lefthalf.filled"_s,
            {QString(),
                [] {
                    QPainterPath half;
                    half.moveTo(8, 1);
                    // Starts at the top, (8, 1), and sweeps counter-clockwise through the left
                    // side to (8, 15); closing the path then draws the straight edge up the
                    // middle.
                    half.arcTo(QRectF(1, 1, 14, 14), 90, 180);
                    half.closeSubpath();
                    return unite(ring(middle, 6.5), half);
                }}},
        {u"clock.badge.exclamationmark"_s, {QString(), [] { return withBadge(clockFace(middle, 6.5)); }}},
        {u"doc"_s, {u"text-x-generic"_s, [] { return stroked(page(QPointF(3.5, 2))); }}},
        {u"doc.on.doc"_s,
            {u"edit-copy"_s,
                [] {
                    // The front page hides what of the back page lies under it.
                    return unite(stroked(page(QPointF(2, 1))).subtracted(page(QPointF(5.5, 3.5))),
                        stroked(page(QPointF(5.5, 3.5))));
                }}},
        {u"exclamationmark.circle.fill"_s,
            {u"dialog-error"_s, [] { return circle(middle, 7).subtracted(exclamation(8, 4, 8.8)); }}},
        {u"exclamationmark.triangle"_s,
            {u"dialog-warning"_s, [] { return unite(stroked(triangle()), exclamation(8, 6, 9.6)); }}},
        {u"exclamationmark.triangle.fill"_s,
            {u"dialog-warning"_s, [] { return triangle().subtracted(exclamation(8, 6, 9.6)); }}},
        {u"flag"_s, {QString(), [] { return unite(stroked(flagShape()), flagPole()); }}},
        {u"flag.fill"_s, {QString(), [] { return unite(flagShape(), flagPole()); }}},
        {u"flag.slash"_s, {QString(), [] { return slash(unite(stroked(flagShape()), flagPole())); }}},
        {u"folder"_s, {u"folder"_s, [] { return stroked(folderOutline()); }}},
        {u"hourglass"_s,
            {QString(),
                [] {
                    // Two triangles that touch tip to tip at the centre, between a longer bar
                    // above and below.
                    return unite(stroked(polygon({QPointF(4, 2), QPointF(12, 2), QPointF(8, 8)})),
                        stroked(polygon({QPointF(8, 8), QPointF(12, 14), QPointF(4, 14)})),
                        stroked(polyline({QPointF(3, 2), QPointF(13, 2)})),
                        stroked(polyline({QPointF(3, 14), QPointF(13, 14)})));
                }}},
        {u"largecircle.fill.circle"_s, {QString(), [] { return unite(ring(middle, 6.5), circle(middle, 3.6)); }}},
        {u"line.3.horizontal.decrease"_s,
            {QString(),
                [] {
                    return unite(stroked(polyline({QPointF(2, 4), QPointF(14, 4)})),
                        stroked(polyline({QPointF(4.5, 8), QPointF(11.5, 8)})),
                        stroked(polyline({QPointF(6.5, 12), QPointF(9.5, 12)})));
                }}},
        {u"lock.slash"_s, {QString(), [] { return slash(lock()); }}},
        {u"magnifyingglass"_s,
            {u"edit-find"_s,
                [] {
                    return unite(ring(QPointF(6.8, 6.8), 4.6),
                        stroked(polyline({QPointF(10.2, 10.2), QPointF(14, 14)}), line * 1.3));
                }}},
        {u"play.circle"_s,
            {QString(),
                [] {
                    return unite(ring(middle, 6.5), polygon({QPointF(6.3, 4.8), QPointF(11.2, 8), QPointF(6.3, 11.2)}));
                }}},
        {u"play.fill"_s,
            {u"media-playback-start"_s,
                [] {
                    return polygon({QPointF(4, 2.2), QPointF(13.5, 8), QPointF(4, 13.8)});
                }}},
        {u"plus"_s,
            {u"list-add"_s,
                [] {
                    return unite(stroked(polyline({QPointF(8, 2.5), QPointF(8, 13.5)}), line * 1.2),
                        stroked(polyline({QPointF(2.5, 8), QPointF(13.5, 8)}), line * 1.2));
                }}},
        {u"questionmark.circle"_s,
            {u"dialog-question"_s, [] { return unite(ring(middle, 6.5), questionMark(middle, 8)); }}},
        {u"questionmark.folder"_s,
            {QString(), [] { return unite(stroked(folderOutline()), questionMark(QPointF(8, 9.2), 6.4)); }}},
        {u"record.circle"_s, {u"media-record"_s, [] { return unite(ring(middle, 6.5), circle(middle, 3.4)); }}},
        {u"rectangle.split.1x2"_s,
            {QString(),
                [] {
                    return unite(stroked(roundedRect(QRectF(1.5, 2.5, 13, 11), 2)),
                        stroked(polyline({QPointF(1.5, 8), QPointF(14.5, 8)})));
                }}},
        {u"rectangle.split.3x1"_s,
            {QString(),
                [] {
                    return unite(stroked(roundedRect(QRectF(1.5, 2.5, 13, 11), 2)),
                        stroked(polyline({QPointF(5.8, 2.5), QPointF(5.8, 13.5)})),
                        stroked(polyline({QPointF(10.2, 2.5), QPointF(10.2, 13.5)})));
                }}},
        {u"sparkles"_s,
            {QString(),
                [] {
                    return unite(star(QPointF(6.5, 9), 5.5), star(QPointF(12.5, 3.5), 2.8), star(QPointF(13, 12.5), 2));
                }}},
        {u"stop.circle"_s,
            {QString(), [] { return unite(ring(middle, 6.5), roundedRect(QRectF(5.2, 5.2, 5.6, 5.6), 1)); }}},
        {u"stop.fill"_s, {u"media-playback-stop"_s, [] { return roundedRect(QRectF(2.5, 2.5, 11, 11), 2); }}},
        {u"sun.max"_s,
            {u"weather-clear"_s,
                [] {
                    QPainterPath path = circle(middle, 3.2);
                    // Eight rays at steps of 45°. Each runs from 5.2 to 7.2 and its round caps add
                    // 0.75 at both ends, so the rays stay clear of the disc of radius 3.2 and end
                    // at 7.95, just within the grid.
                    for (int i = 0; i < 8; ++i) {
                        const QPointF direction(std::cos(i * std::numbers::pi / 4), std::sin(i * std::numbers::pi / 4));
                        path = path.united(stroked(polyline({middle + direction * 5.2, middle + direction * 7.2})));
                    }
                    return path;
                }}},
        {u"timer"_s,
            {QString(),
                [] {
                    return unite(ring(QPointF(8, 9), 5.8), stroked(polyline({QPointF(6.3, 1.5), QPointF(9.7, 1.5)})),
                        stroked(polyline({QPointF(8, 1.5), QPointF(8, 3.2)})),
                        stroked(polyline({QPointF(8, 9), QPointF(10.4, 6.6)})));
                }}},
        {u"trash"_s,
            {u"user-trash"_s,
                [] {
                    return unite(stroked(polygon(
                                     {QPointF(3.5, 4.5), QPointF(12.5, 4.5), QPointF(11.7, 14.5), QPointF(4.3, 14.5)})),
                        stroked(polyline({QPointF(2, 4.5), QPointF(14, 4.5)})),
                        stroked(polyline({QPointF(6, 4.5), QPointF(6.5, 2), QPointF(9.5, 2), QPointF(10, 4.5)})));
                }}},
        {u"xmark"_s, {u"window-close"_s, [] { return stroked(xmark(), line * 1.2); }}},
        {u"xmark.circle.fill"_s,
            {u"edit-clear"_s, [] { return circle(middle, 7).subtracted(stroked(xmark(0.5), line * 1.1)); }}},
    };
    return entries;
}

// Every shape built once: the boolean operations that make them cost far more than filling them, and a
// board paints a few symbols on every card.
const QHash<QString, QPainterPath>& shapes()
{
    // The first symbol painted pays for building all of them. The language runs this initialiser
    // once even if several threads arrive together, and the hash holds the same keys as the table.
    static const QHash<QString, QPainterPath> built = [] {
        QHash<QString, QPainterPath> paths;
        for (auto entry = table().cbegin(); entry != table().cend(); ++entry)
            paths.insert(entry.key(), entry->shape());
        return paths;
    }();
    return built;
}

// Where an icon is shown decides what its highlighted form is: a menu paints its highlighted entry on
// the accent, and asks for the icon's active form there; a button asks for the same form while it has the
// focus, on its own face. Only a selected row, and a menu's highlighted entry, take the light colour.
enum class Place { button, menuEntry };

// Our own shape as an icon: painted at the size asked, in the tint or in the palette's colour of the
// moment, so that it follows a change of appearance.
class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(QString symbol, std::optional<QColor> tint, Place place)
        : symbol(std::move(symbol))
        , tint(std::move(tint))
        , place(place)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // The result is dropped: a name that is not in the table leaves the target as it was,
        // without an error.
        Symbols::paint(*painter, rect, symbol, colour(mode));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1);
    }

    // Renders into a pixmap of its own, with paint() doing the drawing in logical units. A size of
    // 16 × 16 at scale 1.5 gives an image of 24 × 24 pixels in which the symbol still fills a 16 ×
    // 16 rectangle.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap image(size * scale);
        // A new pixmap has undefined content, and paint() covers only the shape itself.
        image.fill(Qt::transparent);
        // Set before the painter opens the image, so that the painter's coordinates are logical
        // ones and the plain size covers the whole pixmap.
        image.setDevicePixelRatio(scale);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return image;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // The copy carries the place as well, so a copied menu icon still changes colour under the
    // highlight.
    QIconEngine* clone() const override { return new SymbolIconEngine(symbol, tint, place); }
    QString key() const override { return u"plenko.symbol"_s; }
    // No theme icon of that name exists: a name makes the tray hand the desktop the name in place of the
    // pixels, and the desktop shows a missing icon.
    QString iconName() override { return {}; }

private:
    QColor colour(QIcon::Mode mode) const
    {
        // Read at each drawing rather than kept, which is what lets an untinted icon follow a
        // palette change. The order of the tests matters: disabled comes before the tint, so a
        // tinted icon also greys out, and the tint comes before the selection, so a selected row
        // does not change it.
        const QPalette palette = QGuiApplication::palette();
        if (mode == QIcon::Disabled)
            return palette.color(QPalette::Disabled, QPalette::WindowText);
        if (tint)
            return *tint;
        // Active counts only in a menu: a focused button keeps WindowText, while a menu's entry in
        // the same mode takes HighlightedText. Selected takes it in both places.
        const bool onAccent = mode == QIcon::Selected || (mode == QIcon::Active && place == Place::menuEntry);
        return palette.color(onAccent ? QPalette::HighlightedText : QPalette::WindowText);
    }

    const QString symbol;
    const std::optional<QColor> tint;
    const Place place;
};

QIcon iconAt(const QString& symbol, std::optional<QColor> tint, Place place)
{
    // A tint skips the theme, whose icons bring their own colours. Whether the theme has the icon
    // is asked here, when the icon is made, so an icon that got the painted shape keeps it after a
    // later theme change.
    if (!tint) {
        const QString theme = Symbols::themeName(symbol);
        if (!theme.isEmpty() && QIcon::hasThemeIcon(theme))
            return QIcon::fromTheme(theme);
    }
    // The QIcon takes ownership of the engine. An unknown symbol also ends here, since its theme
    // name is empty, and gives an icon that draws nothing.
    return QIcon(new SymbolIconEngine(symbol, std::move(tint), place));
}

} // namespace

const QStringList& Symbols::names()
{
    static const QStringList all = [] {
        QStringList keys = table().keys();
        // A hash yields its keys in no fixed order; sorting makes the list the same on every run.
        std::sort(keys.begin(), keys.end());
        return keys;
    }();
    return all;
}

QString Symbols::themeName(const QString& symbol)
{
    // value() returns a default Entry for an unknown symbol, so the caller gets the same empty
    // name as for a symbol without a theme icon.
    return table().value(symbol).theme;
}

bool Symbols::paint(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& color)
{
    const auto shape = shapes().constFind(symbol);
    // Left before save(), so for an unknown name the painter's state is not touched either.
    if (shape == shapes().cend())
        return false;
    // The shorter side decides, which keeps the shape square. In a rectangle of 40 × 20 the side
    // is 20, the drawing begins 10 to the right of the left edge and one grid unit becomes 20 / 16
    // = 1.25.
    const qreal side = std::min(rect.width(), rect.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved first and scaled second: the offset is in the caller's units, and after the scale it
    // would be multiplied too.
    painter.translate(rect.center() - QPointF(side / 2, side / 2));
    painter.scale(side / grid, side / grid);
    // A pen left over from the caller would trace the edge and thicken the symbol.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Each shape keeps its own fill rule: strokes fill by winding, boolean results by parity.
    painter.drawPath(*shape);
    painter.restore();
    return true;
}

QIcon Symbols::icon(const QString& symbol, std::optional<QColor> tint)
{
    return iconAt(symbol, std::move(tint), Place::button);
}

void Symbols::apply(QAction& action, const QString& symbol)
{
    // No tint is passed, so the theme's icon is preferred here whenever there is one.
    action.setIcon(iconAt(symbol, std::nullopt, Place::menuEntry));
    // Recorded even when the icon came from the theme, so the symbol can still be read back from
    // the action.
    action.setProperty(propertyName(), symbol);
}

} // namespace plenko
