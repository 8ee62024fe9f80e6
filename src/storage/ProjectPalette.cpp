/*
 * Keeps a fixed table of paired light and dark colours and finds the dark one from the light one
 * by a scan in table order.
 */
#include "storage/ProjectPalette.h"

namespace plenko {

const std::array<ProjectPalette::Slot, 8>& ProjectPalette::slots()
{
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const std::array<Slot, 8> table {{
        {QStringLiteral("Blue"), QStringLiteral("#2A78D6"), QStringLiteral("#3987E5")},
        {QStringLiteral("Orange"), QStringLiteral("#EB6834"), QStringLiteral("#D95926")},
        {QStringLiteral("Aqua"), QStringLiteral("#1BAF7A"), QStringLiteral("#199E70")},
        {QStringLiteral("Yellow"), QStringLiteral("#EDA100"), QStringLiteral("#C98500")},
        {QStringLiteral("Magenta"), QStringLiteral("#E87BA4"), QStringLiteral("#D55181")},
        {QStringLiteral("Green"), QStringLiteral("#008300"), QStringLiteral("#008300")},
        {QStringLiteral("Violet"), QStringLiteral("#4A3AA7"), QStringLiteral("#9085E9")},
        {QStringLiteral("Red"), QStringLiteral("#E34948"), QStringLiteral("#E66767")},
    }};
    return table;
}

QString ProjectPalette::darkHex(const QString& light)
{
    // Both sides are upper-cased before comparing, so "#2a78d6" matches the Blue slot and gives
    // "#3987E5".
    const QString wanted = light.toUpper();
    for (const Slot& slot : slots()) {
        if (slot.light.toUpper() == wanted)
            return slot.dark;
    }
    // A colour outside the table comes back in its own spelling, not the upper-cased copy.
    return light;
}

} // namespace plenko
