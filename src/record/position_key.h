#pragma once

#include <array>
#include <cstdint>

#include "rules/position.h"

namespace zrk {

// The library's key of a position: four 16-bit words, word i in bits 16i to 16i+15, so the key's
// little-endian bytes are the words in file order, word 0 first. Word i covers files 2i+1 and
// 2i+2; the side to move does not enter it, so a position with White to move and the same
// position with Black to move share their key.
using PositionKey = std::uint64_t;

PositionKey positionKey(const Position& position);

inline std::array<std::uint16_t, 4> keyWords(PositionKey key) {
    return {static_cast<std::uint16_t>(key), static_cast<std::uint16_t>(key >> 16),
            static_cast<std::uint16_t>(key >> 32), static_cast<std::uint16_t>(key >> 48)};
}

} // namespace zrk
