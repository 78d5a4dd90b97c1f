#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zrk {

// The memory the program can still take, in bytes: the system's estimate of memory available to
// new work without swapping (MemAvailable of /proc/meminfo, or MemFree on old kernels). Nothing
// when it cannot be read.
std::optional<std::uint64_t> availableMemory(const std::string& meminfo = "/proc/meminfo");

} // namespace zrk
