/*
 * Loads two preferences in the constructor and serves them from members; each setter updates its
 * member first and then writes to the suite. Without a suite the defaults apply and changes last
 * only as long as the object.
 */
#include "time/FocusSettings.h"

#include "core/ObservedField.h"
#include "platform/PreferenceSuite.h"

#include <algorithm>

namespace plenko {

FocusSettings::FocusSettings(std::shared_ptr<PreferenceSuite> suite, QObject* parent)
    : QObject(parent)
    , defaults(std::move(suite))
    , target(defaultTargetSeconds)
    , showsCardName(true)
{
    if (!defaults)
        return;
    // A value of another type counts as absent.
    if (const auto stored = defaults->integerValue(targetSecondsKey()))
        target = clamped(*stored);
    showsCardName = defaults->boolValue(showsCardNameKey()).value_or(true);
}

// Used for stored and newly set values alike, so the target stays within 60 to 14,400 seconds: a
// stored 30 is read as 60.
qint64 FocusSettings::clamped(qint64 seconds)
{
    return std::clamp(seconds, minimumTargetSeconds, maximumTargetSeconds);
}

QList<qint64> FocusSettings::targetChoices() const
{
    QList<qint64> choices(presetTargets.begin(), presetTargets.end());
    // A target of 1,200 is no preset, so it is added and sorted in between 900 and 1,500.
    if (!choices.contains(target)) {
        choices.append(target);
        std::sort(choices.begin(), choices.end());
    }
    return choices;
}

void FocusSettings::setTargetSeconds(qint64 seconds)
{
    const qint64 value = clamped(seconds);
    assignObserved(this, target, value, &FocusSettings::targetSecondsChanged);
    if (defaults)
        defaults->setValue(targetSecondsKey(), value);
}

void FocusSettings::setShowsCardNameInFocusPanel(bool shows)
{
    assignObserved(this, showsCardName, shows, &FocusSettings::showsCardNameInFocusPanelChanged);
    if (defaults)
        defaults->setValue(showsCardNameKey(), shows);
}

} // namespace plenko
