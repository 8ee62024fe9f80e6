#pragma once

#include <QString>

namespace plenko {

// A project (table projects); a card belongs to at most one.
struct Project {
    QString id;
    QString name;
    QString color;

    bool operator==(const Project&) const = default;
};

} // namespace plenko
