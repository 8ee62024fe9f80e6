/*
 * Holds controller calls as plain values in one variant, so that a recorded sequence can be
 * compared whole: two calls are equal when they are of the same kind and their fields match.
 */
#pragma once

#include "platform/FinderSyncController.h"

#include <variant>
#include <vector>

namespace plenko {

// One call made on a FinderSyncController, as the recorders keep it.
struct SetDirectoryURLsCall {
    // A set, so two calls naming the same folders in another order are equal.
    QSet<QUrl> urls;

    bool operator==(const SetDirectoryURLsCall&) const = default;
};

struct SetBadgeImageCall {
    BadgeImage image;
    QString label;
    QString identifier;

    bool operator==(const SetBadgeImageCall&) const = default;
};

struct SetBadgeIdentifierCall {
    QString identifier;
    QUrl url;

    bool operator==(const SetBadgeIdentifierCall&) const = default;
};

using FinderSyncCall = std::variant<SetDirectoryURLsCall, SetBadgeImageCall, SetBadgeIdentifierCall>;
using FinderSyncCalls = std::vector<FinderSyncCall>;

} // namespace plenko
