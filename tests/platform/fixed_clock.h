#pragma once

#include "platform/clock.h"

namespace zrk::testing {

// A clock that always says the same day, so dates the program writes can be compared.
struct FixedClock : Clock {
    explicit FixedClock(Date day = {1998, 1, 5}) : date(day) {}
    Date today() const override { return date; }
    Date date;
};

} // namespace zrk::testing
