/*
 * Pins the colours drawn for card statuses, the parser for their texts, and the rule that tells a
 * dark palette from a light one. A status colour carries a dark and a light value and becomes a
 * plain colour only when resolved against a palette, so the tests resolve each one against both
 * application palettes. The platform colours are looked up directly with a palette and follow the
 * same split.
 */
#include "widgets/StatusPalette.h"
#include "app/AppearanceSetting.h"
#include "widgets/AdaptiveColor.h"
#include "widgets/Appearance.h"
#include "widgets/PlatformColors.h"

#include <QPalette>

#include <gtest/gtest.h>

#include <optional>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

// QColor writes the digits in lower case, so they are raised to match the tables. This form leaves
// out the alpha, which therefore needs a check of its own.
QString hex(const QColor& colour)
{
    return colour.name(QColor::HexRgb).toUpper();
}

TEST(StatusPalette, EveryFamilyResolvesToItsTextInEachAppearance)
{
    struct Case {
        // The families share one signature, so a function pointer lets a single loop check them
        // all.
        AdaptiveColor (*family)(CardStatus);
        CardStatus status;
        const char* dark;
        const char* light;
    };
    // Four families by four statuses, with the dark text before the light one. A status added
    // later is not noticed here until it gets its own row in each family.
    const Case cases[] = {
        {&StatusPalette::accent, CardStatus::notStarted, "#7F7A70", "#B3AEA4"},
        {&StatusPalette::accent, CardStatus::inProgress, "#E0A030", "#D98A0B"},
        {&StatusPalette::accent, CardStatus::waiting, "#5B9CE8", "#2A6FD6"},
        {&StatusPalette::accent, CardStatus::complete, "#46B584", "#1E8A5B"},
        {&StatusPalette::ground, CardStatus::notStarted, "#1C1B18", "#EAE8E2"},
        {&StatusPalette::ground, CardStatus::inProgress, "#1F1D18", "#EDE9E0"},
        {&StatusPalette::ground, CardStatus::waiting, "#1A1C1E", "#E7E8E6"},
        {&StatusPalette::ground, CardStatus::complete, "#1A1D1A", "#E6E9E5"},
        {&StatusPalette::raised, CardStatus::notStarted, "#2B2925", "#E6E4DE"},
        {&StatusPalette::raised, CardStatus::inProgress, "#33290F", "#F5E8D2"},
        {&StatusPalette::raised, CardStatus::waiting, "#1C2A39", "#DFE9F7"},
        {&StatusPalette::raised, CardStatus::complete, "#17291F", "#DDEDE4"},
        {&StatusPalette::ink, CardStatus::notStarted, "#ACA69C", "#7A756C"},
        {&StatusPalette::ink, CardStatus::inProgress, "#E8B860", "#8A5A08"},
        {&StatusPalette::ink, CardStatus::waiting, "#86BAF5", "#1F5AAF"},
        {&StatusPalette::ink, CardStatus::complete, "#62C89B", "#166743"},
    };
    const QPalette dark = AppearanceSetting::darkPalette();
    const QPalette light = AppearanceSetting::lightPalette();
    for (const Case& c : cases) {
        // The dark texts are all different, so this names the failing row.
        SCOPED_TRACE(c.dark);
        const AdaptiveColor colour = c.family(c.status);
        EXPECT_EQ(hex(colour.resolve(dark)), QLatin1StringView(c.dark));
        EXPECT_EQ(hex(colour.resolve(light)), QLatin1StringView(c.light));
    }
    const QColor waiting = StatusPalette::accent(CardStatus::waiting).resolve(dark);
    // The same colour as "#5B9CE8" in the table, given in decimal: 0x5B is 91, 0x9C is 156 and
    // 0xE8 is 232.
    EXPECT_EQ(waiting, QColor::fromRgb(91, 156, 232));
    EXPECT_EQ(waiting.alpha(), 255);
}

TEST(StatusPalette, ParseHexReadsOnlyAnOptionalHashAndSixDigits)
{
    struct Case {
        QString text;
        std::optional<QColor> expected;
    };
    const QColor amber = QColor::fromRgb(0xE0, 0xA0, 0x30);
    // A leading space is refused here, whereas colorFromHex trims it. "#E0 A03" and "#+E0A03" have
    // six characters after the hash, so each character has to be checked and not only the length.
    const Case cases[] = {
        {u"#E0A030"_s, amber},
        {u"E0A030"_s, amber},
        {u"#e0a030"_s, amber},
        {u"#E0a03F"_s, QColor::fromRgb(0xE0, 0xA0, 0x3F)},
        {u"##E0A030"_s, std::nullopt},
        {u"#E0A03"_s, std::nullopt},
        {u"#E0A0301"_s, std::nullopt},
        {u"#E0A03G"_s, std::nullopt},
        {u"#E0 A03"_s, std::nullopt},
        {u"#+E0A03"_s, std::nullopt},
        {u" #E0A030"_s, std::nullopt},
        {u"#"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(StatusPalette::parseHex(c.text), c.expected);
    }
}

TEST(StatusPalette, AColourTextThatIsNoColourDrawsInTheLabelColour)
{
    const QPalette dark = AppearanceSetting::darkPalette();
    const QPalette light = AppearanceSetting::lightPalette();
    // One text is a digit short, the other has the right length but no hexadecimal digits. The
    // fallback is taken from the palette at resolve time, so it still differs between dark and
    // light.
    const AdaptiveColor broken = StatusPalette::dynamicColor(u"#12345"_s, u"#GGGGGG"_s);
    EXPECT_EQ(broken.resolve(dark), dark.color(QPalette::WindowText));
    EXPECT_EQ(broken.resolve(light), light.color(QPalette::WindowText));
}

TEST(Appearance, ComesFromThePalette)
{
    EXPECT_EQ(appearanceOf(AppearanceSetting::darkPalette()), Appearance::dark);
    EXPECT_EQ(appearanceOf(AppearanceSetting::lightPalette()), Appearance::light);
    // A desktop palette of its own, and one that tells nothing.
    QPalette desktop;
    // These colours do not come from the application's own palettes, so the answer has to follow
    // from the window and text colours: light text on a dark window means dark.
    desktop.setColor(QPalette::Window, QColor(0x30, 0x30, 0x38));
    desktop.setColor(QPalette::WindowText, QColor(0xDD, 0xDD, 0xDD));
    EXPECT_EQ(appearanceOf(desktop), Appearance::dark);
    QPalette flat;
    // Window and text are equal here, and such a tie counts as light.
    flat.setColor(QPalette::Window, Qt::gray);
    flat.setColor(QPalette::WindowText, Qt::gray);
    EXPECT_EQ(appearanceOf(flat), Appearance::light);
}

TEST(PlatformColors, EachHasItsLightAndDarkValue)
{
    // Light comes before dark here, the reverse of the status table above.
    struct Case {
        PlatformColor colour;
        QColor light;
        QColor dark;
    };
    const QPalette dark = AppearanceSetting::darkPalette();
    const QPalette light = AppearanceSetting::lightPalette();
    // The text and separator colours are translucent, black on light and white on dark. The accent
    // has no fixed value: it is whatever the given palette highlights with.
    const Case cases[] = {
        {PlatformColor::secondaryText, QColor(0, 0, 0, 128), QColor(255, 255, 255, 140)},
        {PlatformColor::separator, QColor(0, 0, 0, 26), QColor(255, 255, 255, 26)},
        {PlatformColor::accent, light.color(QPalette::Highlight), dark.color(QPalette::Highlight)},
        {PlatformColor::orange, QColor(0xFF, 0x95, 0x00), QColor(0xFF, 0x9F, 0x0A)},
        {PlatformColor::red, QColor(0xFF, 0x3B, 0x30), QColor(0xFF, 0x45, 0x3A)},
        {PlatformColor::green, QColor(0x28, 0xCD, 0x41), QColor(0x32, 0xD7, 0x4B)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.colour));
        // Compares whole colours, alpha included, so a separator with the right black but another
        // opacity fails.
        EXPECT_EQ(platformColor(c.colour, light), c.light);
        EXPECT_EQ(platformColor(c.colour, dark), c.dark);
    }
}

} // namespace
} // namespace plenko
