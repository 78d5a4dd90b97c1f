// Any bytes as a game file: the reader must refuse or accept them without crashing, and a game it
// accepts must survive being written and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/quiet_ui.h"
#include "record/game_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    zrk::QuietUi ui;
    zrk::Session session(ui);
    // The old-format conversion saves at once; here nothing may touch the disk.
    session.setSaveCurrent([] { return true; });
    session.tree.fileName = "fuzz.zrk";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!zrk::restoreGameFromBytes(session, bytes, true)) return 0;

    const std::string written = zrk::gameFileText(session);
    zrk::Session again(ui);
    again.setSaveCurrent([] { return true; });
    again.tree.fileName = "fuzz.zrk";
    if (!zrk::restoreGameFromBytes(again, written, true)) std::abort();
    if (zrk::gameFileText(again) != written) std::abort();
    return 0;
}
