#pragma once

#include "storage/RawValue.h"

#include <array>

namespace plenko {

enum class CardStatus { notStarted, inProgress, waiting, complete };

template <>
struct EnumCases<CardStatus> {
    static constexpr std::array values {
        CardStatus::notStarted, CardStatus::inProgress, CardStatus::waiting, CardStatus::complete};
};

QString rawValue(CardStatus status);
QString title(CardStatus status);

} // namespace plenko
