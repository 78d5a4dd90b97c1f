/*
 * Estimates how many moves still fit, taking the smaller of two limits, memory and node ids, and
 * words the result for display.
 */
#include "mainwindow/room_estimate.h"

#include <algorithm>

#include "record/game_tree.h"

namespace zrk {

std::uint64_t nodeRecordBytes() {
    // glibc keeps one size word before each block and rounds blocks to 16 bytes.
    return (sizeof(GameNode) + sizeof(std::size_t) + 15) / 16 * 16;
}

std::int64_t roomForMoves(std::optional<std::uint64_t> freeBytes, std::uint64_t nodeBytes,
                          std::int64_t lastId) {
    // Held at 0 when lastId has passed the highest id, which also makes the cast to unsigned below
    // valid.
    const std::int64_t idsLeft = std::max<std::int64_t>(0, kMaxNodeId - lastId);
    if (!freeBytes || nodeBytes == 0) return idsLeft;
    const std::uint64_t fit = *freeBytes / nodeBytes;
    return fit < static_cast<std::uint64_t>(idsLeft) ? static_cast<std::int64_t>(fit) : idsLeft;
}

std::string roomText(std::int64_t moves) {
    return "Room for about " + std::to_string(moves) + " more moves";
}

} // namespace zrk
