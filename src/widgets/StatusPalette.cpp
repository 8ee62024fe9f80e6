/*
 * Looks up status colours in four constant tables, one per use, and builds an adaptive colour from
 * the dark and light text found there. The public getters differ only in the table they pass to
 * colourOf. parseHex stands apart and turns a colour text into a QColor.
 */
#include "widgets/StatusPalette.h"

#include <array>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// Dark comes first here and in dynamicColor; both halves have the same type, so the compiler would
// not notice a swap.
struct Pair {
    const char16_t* dark;
    const char16_t* light;
};

// One family: the pairs of not started, in progress, waiting and complete, in that order.
using Family = std::array<Pair, 4>;

AdaptiveColor colourOf(const Family& family, CardStatus status)
{
    // The status's number is the index, and operator[] does not check it: the enum's values must
    // run from 0 to 3 in the order of the tables.
    const Pair& pair = family[static_cast<size_t>(status)];
    return StatusPalette::dynamicColor(QString::fromUtf16(pair.dark), QString::fromUtf16(pair.light));
}

constexpr Family accents {
    {{u"#7F7A70", u"#B3AEA4"}, {u"#E0A030", u"#D98A0B"}, {u"#5B9CE8", u"#2A6FD6"}, {u"#46B584", u"#1E8A5B"}}};
constexpr Family grounds {
    {{u"#1C1B18", u"#EAE8E2"}, {u"#1F1D18", u"#EDE9E0"}, {u"#1A1C1E", u"#E7E8E6"}, {u"#1A1D1A", u"#E6E9E5"}}};
constexpr Family raisedSurfaces {
    {{u"#2B2925", u"#E6E4DE"}, {u"#33290F", u"#F5E8D2"}, {u"#1C2A39", u"#DFE9F7"}, {u"#17291F", u"#DDEDE4"}}};
constexpr Family inks {
    {{u"#ACA69C", u"#7A756C"}, {u"#E8B860", u"#8A5A08"}, {u"#86BAF5", u"#1F5AAF"}, {u"#62C89B", u"#166743"}}};

} // namespace

AdaptiveColor StatusPalette::dynamicColor(QString dark, QString light)
{
    return AdaptiveColor {std::move(dark), std::move(light)};
}

std::optional<QColor> StatusPalette::parseHex(const QString& text)
{
    // Only one leading "#" is dropped; a second one counts as a character and fails the digit
    // test.
    const QStringView digits = text.startsWith(u'#') ? QStringView(text).mid(1) : QStringView(text);
    if (digits.size() != 6)
        return std::nullopt;
    // toUInt would also take a sign or surrounding blanks; only the sixteen digits count.
    for (QChar c : digits) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            return std::nullopt;
    }
    // Six checked hex digits always fit, so no success flag is needed. "#E0A030" becomes 0xE0A030,
    // which splits into red 224, green 160 and blue 48.
    const uint value = digits.toUInt(nullptr, 16);
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

AdaptiveColor StatusPalette::accent(CardStatus status)
{
    return colourOf(accents, status);
}

AdaptiveColor StatusPalette::ground(CardStatus status)
{
    return colourOf(grounds, status);
}

AdaptiveColor StatusPalette::raised(CardStatus status)
{
    return colourOf(raisedSurfaces, status);
}

AdaptiveColor StatusPalette::ink(CardStatus status)
{
    return colourOf(inks, status);
}

} // namespace plenko
