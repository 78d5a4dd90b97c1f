/*
 * Scans the source line by line, keeping two candidate figures and choosing between them only
 * after the last line, so their order in the file does not matter.
 */
#include "platform/free_memory.h"

#include <fstream>
#include <sstream>

namespace zrk {

std::optional<std::uint64_t> availableMemory(const std::string& meminfo) {
    std::ifstream in(meminfo);
    std::optional<std::uint64_t> available, free;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key, unit;
        std::uint64_t value = 0;
        if (!(fields >> key >> value)) continue;
        fields >> unit;
        // "MemFree: 2048 kB" gives 2048 * 1024 = 2097152; without that unit the number is taken as
        // bytes.
        const std::uint64_t bytes = unit == "kB" ? value * 1024 : value;
        if (key == "MemAvailable:") available = bytes;
        if (key == "MemFree:") free = bytes;
    }
    return available ? available : free;
}

} // namespace zrk
