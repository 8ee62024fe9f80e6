#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace plenko {

// A colour text read as an opaque sRGB colour: surrounding white space and line breaks are ignored, then
// one optional "#" and exactly six hexadecimal digits. Nothing for any other text.
std::optional<QColor> colorFromHex(const QString& hex);

// The colour text a swatch draws for a stored project or tag colour: in a dark appearance the palette's
// dark partner, looked up on the text as stored (so a text with surrounding spaces keeps its light colour).
QString swatchHex(const QString& hex, bool darkAppearance);

// The swatch's fill: the colour of swatchHex, or `fallback` (the palette's secondary colour) when that
// text is no colour.
QColor swatchFill(const QString& hex, bool darkAppearance, const QColor& fallback);

} // namespace plenko
