/*
 * Builds each colour afresh on every call from a pair of hex texts, the dark appearance's first
 * and the light one's second. Nothing is stored; the bar's widgets call resolve() on the result
 * while they paint.
 */
#include "board/widgets/FilterBarPalette.h"

#include "widgets/StatusPalette.h"

namespace plenko {

using namespace Qt::StringLiterals;

AdaptiveColor FilterBarPalette::background()
{
    return StatusPalette::dynamicColor(u"#171613"_s, u"#F4F3F0"_s);
}

AdaptiveColor FilterBarPalette::fieldFill()
{
    return StatusPalette::dynamicColor(u"#26241F"_s, u"#FFFFFF"_s);
}

AdaptiveColor FilterBarPalette::fieldBorder()
{
    return StatusPalette::dynamicColor(u"#383530"_s, u"#E3E0DA"_s);
}

AdaptiveColor FilterBarPalette::muted()
{
    return StatusPalette::dynamicColor(u"#8B857B"_s, u"#7C776E"_s);
}

AdaptiveColor FilterBarPalette::menuSymbol()
{
    return StatusPalette::dynamicColor(u"#B2ACA2"_s, u"#6B675F"_s);
}

AdaptiveColor FilterBarPalette::title()
{
    return StatusPalette::dynamicColor(u"#EFECE6"_s, u"#1A1917"_s);
}

AdaptiveColor FilterBarPalette::badgeNumber()
{
    // Stands on badgeFill(), so the two pairs have to change together to keep the number readable.
    return StatusPalette::dynamicColor(u"#171613"_s, u"#FFFFFF"_s);
}

AdaptiveColor FilterBarPalette::badgeFill()
{
    return StatusPalette::dynamicColor(u"#E0A030"_s, u"#D98A0B"_s);
}

AdaptiveColor FilterBarPalette::addFolderText()
{
    return StatusPalette::dynamicColor(u"#171613"_s, u"#FFFFFF"_s);
}

AdaptiveColor FilterBarPalette::addFolderFill()
{
    // The same pair as title(), used as a ground: addFolderText() is near-black on it in the dark
    // appearance and white in the light one.
    return StatusPalette::dynamicColor(u"#EFECE6"_s, u"#1A1917"_s);
}

} // namespace plenko
