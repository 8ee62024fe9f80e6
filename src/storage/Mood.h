#pragma once

#include "storage/RawValue.h"

#include <array>

namespace plenko {

enum class Mood { deep, focused, ok, scattered, interrupted };

template <>
struct EnumCases<Mood> {
    static constexpr std::array values {Mood::deep, Mood::focused, Mood::ok, Mood::scattered, Mood::interrupted};
};

QString rawValue(Mood mood);

} // namespace plenko
