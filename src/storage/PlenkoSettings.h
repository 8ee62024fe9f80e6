#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace plenko {

class PreferenceSuite;
class PreferenceSuiteProvider;

// A reader over the App Group preferences suite, the one both processes share.
struct PlenkoSettings {
    std::shared_ptr<PreferenceSuite> defaults;

    // Nothing when the platform gives no suite of that name.
    static std::optional<PlenkoSettings> open(const PreferenceSuiteProvider& provider, const QString& identifier);

    // A stored Boolean, else true.
    bool showBadgesInFinder() const;

    static QString showBadgesInFinderKey() { return QStringLiteral("showBadgesInFinder"); }
};

} // namespace plenko
