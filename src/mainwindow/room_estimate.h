#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zrk {

// The memory one more move takes: its node record and the allocator's bookkeeping for it. Move
// texts and dates fit inside the record; only a long comment takes more.
std::uint64_t nodeRecordBytes();

// How many more moves the game can take: as many node records as the free memory holds (no
// limit when it could not be measured), and never more than the ids left before the highest id
// a game file can store.
std::int64_t roomForMoves(std::optional<std::uint64_t> freeBytes, std::uint64_t nodeBytes,
                          std::int64_t lastId);

// "Room for about 50 more moves".
std::string roomText(std::int64_t moves);

} // namespace zrk
