// Any bytes as ZAVERORU.INI: reading never fails, and what was read is written back in a form
// that reads back to the same settings.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "record/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    zrk::Settings settings;
    zrk::applySettingsText(settings, std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string written = zrk::settingsFileText(settings);
    zrk::Settings again;
    zrk::applySettingsText(again, written);
    if (zrk::settingsFileText(again) != written) std::abort();
    return 0;
}
