#include "resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function in the global namespace, so it is called from here.
static void initZrkResources() {
    Q_INIT_RESOURCE(resources);
}

namespace zrk {

void initResources() {
    static const bool done = (initZrkResources(), true);
    (void)done;
}

} // namespace zrk
