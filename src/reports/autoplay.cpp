/*
 * Moves the auto play interval one step at a time, refusing a step at either limit, and words it
 * for the Rate label.
 */
#include "reports/autoplay.h"

#include <cstdio>

namespace zrk {

bool AutoPlaySpeed::faster() {
    if (interval_ <= kFastest) return false;
    interval_ -= kStep;
    return true;
}

bool AutoPlaySpeed::slower() {
    if (interval_ > kSlowest - 1) return false;
    interval_ += kStep;
    return true;
}

std::string autoPlayRateText(int intervalMs) {
    char text[32];
    std::snprintf(text, sizeof text, "%4.2f secs", intervalMs / 1000.0);
    return text;
}

} // namespace zrk
