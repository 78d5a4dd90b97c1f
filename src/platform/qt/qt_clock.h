/*
 * The program's clock carried out on Qt, without stored state.
 */
#pragma once

#include "platform/clock.h"

namespace zrk {

class QtClock : public Clock {
public:
    Date today() const override;
};

} // namespace zrk
