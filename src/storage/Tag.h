#pragma once

#include <QString>

namespace plenko {

// A tag (table tags); color is "#" and six hexadecimal digits.
struct Tag {
    QString id;
    QString name;
    QString color;

    bool operator==(const Tag&) const = default;
};
} // namespace plenko
