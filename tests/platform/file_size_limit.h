#pragma once

#include <sys/resource.h>

#include <csignal>

namespace zrk::testing {

// Runs work while this process may not make a file larger than maxBytes: a write past it fails
// as on a full disk (the signal it would raise is ignored). The old limit comes back afterwards.
template <typename Work> auto withFileSizeLimit(rlim_t maxBytes, Work work) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = maxBytes;
    setrlimit(RLIMIT_FSIZE, &small);
    const auto result = work();
    setrlimit(RLIMIT_FSIZE, &old);
    return result;
}

} // namespace zrk::testing
