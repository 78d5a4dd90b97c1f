#pragma once

#include "platform/instance_lock.h"
#include "platform/ui.h"

namespace zrk {

// The program's start: takes the collection's instance lock, or says "Already running" when
// another copy holds it. A copy that gets false ends at once, before it reads or writes the
// settings file, so the running copy's settings stay as they are.
inline bool claimInstance(InstanceLock& lock, Ui& ui) {
    if (lock.tryLock()) return true;
    ui.message("Already running");
    return false;
}

} // namespace zrk
