#pragma once

#include <string>

namespace zrk {

// The speed of auto play: the interval between two moves, 2000 ms at the start, changed in
// steps of 200 ms between 200 and 10000 ms.
class AutoPlaySpeed {
public:
    static constexpr int kStartInterval = 2000;
    static constexpr int kStep = 200;
    static constexpr int kFastest = 200;
    static constexpr int kSlowest = 10000;

    int interval() const { return interval_; }
    void reset() { interval_ = kStartInterval; }
    // False, changing nothing, when the interval is at its limit already; the caller beeps.
    bool faster();
    bool slower();

private:
    int interval_ = kStartInterval;
};

// The Rate label: the interval in seconds with two decimals, at least four characters wide,
// and " secs", as "2.00 secs".
std::string autoPlayRateText(int intervalMs);

} // namespace zrk
