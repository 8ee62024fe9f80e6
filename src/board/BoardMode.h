#pragma once

#include "storage/RawValue.h"

#include <QString>

#include <array>

namespace plenko {

// What the board window shows: the board itself or the list of cards due soon.
enum class BoardMode { board, dueSoon };

template <>
struct EnumCases<BoardMode> {
    static constexpr std::array values {BoardMode::board, BoardMode::dueSoon};
};

inline QString rawValue(BoardMode mode)
{
    return mode == BoardMode::board ? QStringLiteral("board") : QStringLiteral("dueSoon");
}

} // namespace plenko
