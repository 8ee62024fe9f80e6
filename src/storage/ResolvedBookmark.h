#pragma once

#include "platform/FileSystem.h"

#include <QByteArray>
#include <QUrl>

#include <optional>

namespace plenko {

// Where a bookmark points now.
struct ResolvedBookmark {
    QUrl url;
    // New bytes for the same location when the stored ones were stale and new ones could be made.
    std::optional<QByteArray> refreshedData;
    // stat(2) at url as resolving saw it, for a check made right after (see accessProblem).
    std::optional<StatResult> seen;

    bool operator==(const ResolvedBookmark&) const = default;
};

} // namespace plenko
