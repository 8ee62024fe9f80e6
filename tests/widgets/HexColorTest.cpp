/*
 * Pins which texts count as a colour and what a swatch draws for a stored text. Parsing trims the
 * text and takes six hexadecimal digits after at most one hash. For a dark appearance the stored
 * text is first looked up in a palette and only then parsed, and a text that is no colour gives
 * the caller's fallback.
 */
#include "widgets/HexColor.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

namespace plenko {
namespace {

TEST(HexColor, ReadsSixDigitsWithOrWithoutOneHashAfterTrimming)
{
    const QColor blue = QColor::fromRgb(42, 120, 214);
    for (const char* text : {"#2A78D6", "2A78D6", "2a78d6", " #2A78D6\n", "\t2a78D6 \r\n"}) {
        const std::optional<QColor> color = colorFromHex(QString::fromUtf8(text));
        // Fatal, because the lines below dereference the optional.
        ASSERT_TRUE(color) << text;
        EXPECT_EQ(*color, blue) << text;
        EXPECT_EQ(color->spec(), QColor::Rgb) << text;
        EXPECT_EQ(color->alpha(), 255) << text;
    }
    EXPECT_EQ(colorFromHex(QStringLiteral("#000000")), QColor(Qt::black));
    EXPECT_EQ(colorFromHex(QStringLiteral("#FFFFFF")), QColor(Qt::white));
}

TEST(HexColor, AnythingButSixHexadecimalDigitsIsNoColor)
{
    // Several of these have exactly six characters after the optional hash, such as "+2A78D" and
    // "0x2A78". A number parser may accept a sign or a prefix, so checking the length and
    // converting is not enough; each character has to be a digit.
    for (const char* text : {"#", "", "   ", "#2A78D", "#2A78D6F", "##2A78D6", "#GGGGGG", "#2A78G6", "#2A 8D6",
             "# 2A78D", "#+2A78D", "#-2A78D", "0x2A78", "#0x2A78", "2A78D6#"}) {
        EXPECT_EQ(colorFromHex(QString::fromUtf8(text)), std::nullopt) << '"' << text << '"';
    }
    // Full-width digits are digits to Unicode, not to a colour text.
    EXPECT_EQ(colorFromHex(QStringLiteral("#２Ａ７８Ｄ６")), std::nullopt);
}

TEST(HexColor, SwatchTakesTheDarkPartnerOfTheStoredTextInADarkAppearance)
{
    const QColor secondary(Qt::gray);
    struct Row {
        const char* stored;
        bool dark;
        const char* drawn;
    };
    const Row rows[] = {
        {"#2A78D6", false, "#2A78D6"}, {"#2A78D6", true, "#3987E5"},
        {"#2a78d6", true, "#3987E5"}, // the palette is matched ignoring case
        {"#123456", true, "#123456"}, // in no slot: drawn as stored
        {" #2A78D6", true, " #2A78D6"}, // looked up before trimming, so it keeps its light colour
    };
    for (const Row& row : rows) {
        const QString stored = QString::fromUtf8(row.stored);
        EXPECT_EQ(swatchHex(stored, row.dark), QString::fromUtf8(row.drawn)) << row.stored << row.dark;
        EXPECT_EQ(swatchFill(stored, row.dark, secondary), *colorFromHex(QString::fromUtf8(row.drawn)))
            << row.stored << row.dark;
    }
    // The loop takes its expected colour from colorFromHex; this one is given in numbers, so it
    // does not lean on the parser.
    EXPECT_EQ(swatchFill(QStringLiteral(" #2A78D6"), true, secondary), QColor::fromRgb(42, 120, 214));
}

TEST(HexColor, SwatchOfATextThatIsNoColorTakesTheFallback)
{
    const QColor secondary = QColor::fromRgb(128, 128, 133);
    for (bool dark : {false, true}) {
        // QColor itself knows "blue" by name, but a stored text counts only when written in
        // digits.
        EXPECT_EQ(swatchFill(QStringLiteral("blue"), dark, secondary), secondary);
        EXPECT_EQ(swatchFill(QString(), dark, secondary), secondary);
    }
}

} // namespace
} // namespace plenko
