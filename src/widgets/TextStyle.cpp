/*
 * Maps a text style to a size and has viewFont build the font; the overload without a weight picks
 * bold for headline and normal for the rest.
 */
#include "widgets/TextStyle.h"

#include "widgets/ViewFont.h"

namespace plenko {

namespace {

qreal points(TextStyle style)
{
    switch (style) {
    case TextStyle::caption:
        return 10;
    case TextStyle::subheadline:
        return 11;
    case TextStyle::callout:
        return 12;
    // Both leave the switch for the shared size below.
    case TextStyle::body:
    case TextStyle::headline:
        break;
    }
    return 13;
}

} // namespace

QFont textStyleFont(TextStyle style)
{
    return textStyleFont(style, style == TextStyle::headline ? QFont::Bold : QFont::Normal);
}

QFont textStyleFont(TextStyle style, QFont::Weight weight)
{
    return viewFont(points(style), weight);
}

} // namespace plenko
