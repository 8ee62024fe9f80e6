#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

class QAction;
class QPainter;

namespace plenko {

// The symbols the views name ("flag.fill", "exclamationmark.triangle"): each maps to a freedesktop
// icon-theme name where freedesktop's icon naming list has one, and every one has a shape of our own,
// painted when the theme has no icon for it or a colour is asked for.
class Symbols {
public:
    Symbols() = delete;

    // Every symbol the views use, each with a painted shape.
    static const QStringList& names();
    // The icon-theme name standing for the symbol; empty when there is none.
    static QString themeName(const QString& symbol);

    // Paints the symbol's own shape filling rect (kept square, centred) in color. False, with nothing
    // painted, for a name that is not a symbol.
    static bool paint(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& color);

    // With a tint, the painted shape in that colour. Without, the theme's icon when the theme has one,
    // else the painted shape in the application palette's text colour of the moment it is drawn: the
    // same while the button that shows it has the focus or the pointer, the highlighted text colour in a
    // selected row, the disabled colour for a disabled item.
    static QIcon icon(const QString& symbol, std::optional<QColor> tint = std::nullopt);

    // Gives the menu entry the symbol's icon, which turns to the highlighted text colour while the menu
    // highlights the entry, and records the name in its "symbol" property.
    static void apply(QAction& action, const QString& symbol);
    static const char* propertyName() { return "symbol"; }
};

} // namespace plenko
