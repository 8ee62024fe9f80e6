/*
 * Turns the user's choice of system, light or dark into the application's palette and keeps it as
 * text in the preferences. The constructor reads the stored text into the current choice, and
 * setPreference() replaces and stores it; both end in apply(), which is where the palette is set.
 * The two fixed palettes are written as named colours and pass through one function that assigns
 * the roles, so that they cover the same ones.
 */
#include "app/AppearanceSetting.h"

#include "core/ObservedField.h"
#include "platform/PreferenceSuite.h"

#include <QColor>
#include <QGuiApplication>

namespace plenko {

namespace {

// The designated initialisers below must follow this order. A colour left out would be a default
// QColor, which is invalid.
struct Colours {
    QColor window, windowText, base, alternateBase, text, button, buttonText, brightText, highlight, highlightedText,
        link, linkVisited, toolTipBase, toolTipText, placeholderText, light, midlight, mid, dark, shadow, disabledText;
};

// QColor ignores the alpha byte of a QRgb and makes the colour opaque, so six digits are enough:
// 0x2A6FD6 is red 42, green 111, blue 214.
QColor rgb(QRgb value)
{
    return QColor(value);
}

// Setting a role without naming a group sets it for the active, inactive and disabled groups
// alike, so the disabled exceptions have to come last.
QPalette paletteOf(const Colours& c)
{
    QPalette palette;
    palette.setColor(QPalette::Window, c.window);
    palette.setColor(QPalette::WindowText, c.windowText);
    palette.setColor(QPalette::Base, c.base);
    palette.setColor(QPalette::AlternateBase, c.alternateBase);
    palette.setColor(QPalette::Text, c.text);
    palette.setColor(QPalette::Button, c.button);
    palette.setColor(QPalette::ButtonText, c.buttonText);
    palette.setColor(QPalette::BrightText, c.brightText);
    palette.setColor(QPalette::Highlight, c.highlight);
    palette.setColor(QPalette::HighlightedText, c.highlightedText);
    palette.setColor(QPalette::Link, c.link);
    palette.setColor(QPalette::LinkVisited, c.linkVisited);
    palette.setColor(QPalette::ToolTipBase, c.toolTipBase);
    palette.setColor(QPalette::ToolTipText, c.toolTipText);
    palette.setColor(QPalette::PlaceholderText, c.placeholderText);
    palette.setColor(QPalette::Light, c.light);
    palette.setColor(QPalette::Midlight, c.midlight);
    palette.setColor(QPalette::Mid, c.mid);
    palette.setColor(QPalette::Dark, c.dark);
    palette.setColor(QPalette::Shadow, c.shadow);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, c.disabledText);
    // A selection in a disabled widget turns to the palette's mid grey in place of the blue
    // highlight.
    palette.setColor(QPalette::Disabled, QPalette::Highlight, c.mid);
    return palette;
}

} // namespace

// Assigns the choice directly, without a signal, as nothing can be connected yet.
AppearanceSetting::AppearanceSetting(std::shared_ptr<PreferenceSuite> suite, QObject* parent)
    : QObject(parent)
    , defaults(std::move(suite))
{
    if (defaults) {
        // Another type, another text, or another letter case all mean "system".
        if (const auto stored = defaults->textValue(preferenceKey()))
            current = fromRawValue(*stored).value_or(AppearancePreference::system);
    }
    // Also runs when nothing was stored or there is no suite; the choice is then system.
    apply();
}

// These texts are what is stored, so changing one would make choices saved earlier read as system.
QString AppearanceSetting::rawValue(AppearancePreference preference)
{
    switch (preference) {
    case AppearancePreference::light:
        return QStringLiteral("light");
    case AppearancePreference::dark:
        return QStringLiteral("dark");
    // Leaves the switch for the return below, which also gives any value outside the enumeration a
    // text.
    case AppearancePreference::system:
        break;
    }
    return QStringLiteral("system");
}

// Searches through rawValue(), so each text is spelled in one place: "dark" finds dark, "Dark"
// finds nothing. A new case must also be added to allPreferences to be found.
std::optional<AppearancePreference> AppearanceSetting::fromRawValue(const QString& text)
{
    for (AppearancePreference preference : allPreferences) {
        if (rawValue(preference) == text)
            return preference;
    }
    return std::nullopt;
}

QPalette AppearanceSetting::lightPalette()
{
    // The shades from light to shadow run from brightest to darkest, here FF, CA, B8, 9F, 76.
    return paletteOf({.window = rgb(0xEFEFEF),
        .windowText = rgb(0x1A1917),
        .base = rgb(0xFFFFFF),
        .alternateBase = rgb(0xF5F5F4),
        .text = rgb(0x1A1917),
        .button = rgb(0xEFEFEF),
        .buttonText = rgb(0x1A1917),
        .brightText = rgb(0xFFFFFF),
        .highlight = rgb(0x2A6FD6),
        .highlightedText = rgb(0xFFFFFF),
        .link = rgb(0x1F5FBF),
        .linkVisited = rgb(0x7A3FB0),
        .toolTipBase = rgb(0xFFFFDC),
        .toolTipText = rgb(0x1A1917),
        .placeholderText = rgb(0x8A8780),
        .light = rgb(0xFFFFFF),
        .midlight = rgb(0xCACACA),
        .mid = rgb(0xB8B8B8),
        .dark = rgb(0x9F9F9F),
        .shadow = rgb(0x767676),
        .disabledText = rgb(0xA09D96)});
}

QPalette AppearanceSetting::darkPalette()
{
    // The same order holds on the dark side: light and midlight are brighter than the window
    // colour, while mid, dark and shadow are darker.
    return paletteOf({.window = rgb(0x2B2A28),
        .windowText = rgb(0xEFECE6),
        .base = rgb(0x1F1E1C),
        .alternateBase = rgb(0x2F2E2B),
        .text = rgb(0xEFECE6),
        .button = rgb(0x353431),
        .buttonText = rgb(0xEFECE6),
        .brightText = rgb(0xFFFFFF),
        .highlight = rgb(0x3A7FE0),
        .highlightedText = rgb(0xFFFFFF),
        .link = rgb(0x6AA8F0),
        .linkVisited = rgb(0xB08CE8),
        .toolTipBase = rgb(0x3A3936),
        .toolTipText = rgb(0xEFECE6),
        .placeholderText = rgb(0x8C8880),
        .light = rgb(0x4A4844),
        .midlight = rgb(0x3F3E3A),
        .mid = rgb(0x242321),
        .dark = rgb(0x191817),
        .shadow = rgb(0x0A0A0A),
        .disabledText = rgb(0x7F7A70)});
}

// The choice is assigned first because apply() reads it. A slot on preferenceChanged therefore
// runs before the text is stored and the palette replaced.
void AppearanceSetting::setPreference(AppearancePreference preference)
{
    assignObserved(this, current, preference, &AppearanceSetting::preferenceChanged);
    if (defaults)
        defaults->setValue(preferenceKey(), rawValue(preference));
    apply();
}

void AppearanceSetting::apply() const
{
    // The cast also fails for a plain QCoreApplication, so a process without a GUI can hold this
    // setting without touching palettes.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    switch (current) {
    case AppearancePreference::light:
        QGuiApplication::setPalette(lightPalette());
        break;
    case AppearancePreference::dark:
        QGuiApplication::setPalette(darkPalette());
        break;
    case AppearancePreference::system:
        // A palette that sets nothing resolves every colour from the desktop's again.
        QGuiApplication::setPalette(QPalette());
        break;
    }
}

} // namespace plenko
