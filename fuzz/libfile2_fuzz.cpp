// Any bytes as LibFile2.dat beside a sound LibFile1.dat.
#include "library_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    zrk::fuzz::load(zrk::fuzz::soundLibFile1(),
                    std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
