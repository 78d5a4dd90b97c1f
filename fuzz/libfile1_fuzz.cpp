// Any bytes as LibFile1.dat beside a sound LibFile2.dat.
#include "library_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    zrk::fuzz::load(std::string_view(reinterpret_cast<const char*>(data), size),
                    zrk::fuzz::soundLibFile2());
    return 0;
}
