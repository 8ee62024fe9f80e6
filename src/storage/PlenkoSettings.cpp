/*
 * Opens a preference suite by name and reads the badge switch from it.
 */
#include "storage/PlenkoSettings.h"

#include "platform/PreferenceSuite.h"

namespace plenko {

std::optional<PlenkoSettings> PlenkoSettings::open(const PreferenceSuiteProvider& provider, const QString& identifier)
{
    auto suite = provider.open(identifier);
    if (!suite)
        return std::nullopt;
    return PlenkoSettings {std::move(suite)};
}

bool PlenkoSettings::showBadgesInFinder() const
{
    // The fallback covers only an absent value; a stored false stays false.
    return defaults->boolValue(showBadgesInFinderKey()).value_or(true);
}

} // namespace plenko
