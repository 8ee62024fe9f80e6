#pragma once

#include <QtGlobal>

namespace plenko {

// The checklist count of one card.
struct ChecklistProgress {
    qint64 done = 0;
    qint64 total = 0;

    bool operator==(const ChecklistProgress&) const = default;
};

} // namespace plenko
