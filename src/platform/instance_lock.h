#pragma once

namespace zrk {

// Keeps a second copy of the program from working on the same collection while one runs. One
// lock stands for one start directory; the copy that holds it is the running instance. A lock
// left behind by an instance that ended without releasing it (killed, crashed) does not count.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;

    // Takes the lock; false while another running instance holds it.
    virtual bool tryLock() = 0;
    // Gives the lock up; the destructor of an implementation does so too.
    virtual void unlock() = 0;
};

} // namespace zrk
