#pragma once

#include "storage/CardStatus.h"

#include <QString>

namespace plenko {

// How the file manager shows one status: the status's raw value is the badge identifier, its title the
// label and the image's description.
struct StatusBadge {
    QString symbolName;
    QString colorText;

    bool operator==(const StatusBadge&) const = default;

    static StatusBadge of(CardStatus status);
};

} // namespace plenko
