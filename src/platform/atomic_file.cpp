#include "platform/atomic_file.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zrk {

namespace fs = std::filesystem;

namespace {

// A file that does not exist yet has nothing to protect: it is created exclusively and written
// in place, and removed again when the write fails. Returns false, touching nothing, when the
// file exists already (or cannot be created), so the caller takes the temporary-file road.
bool writeNewFile(const std::string& path, std::string_view bytes, bool& written) {
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    written = ok && closed;
    if (!written) std::remove(path.c_str());
    return true;
}

} // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    bool written = false;
    if (writeNewFile(path, bytes, written)) {
        if (!written) error = "Cannot write file " + path;
        return written;
    }
    static std::atomic<unsigned> serial{0};
    const fs::path target(path);
    const fs::path temporary =
        target.parent_path() /
        (target.filename().string() + ".tmp" + std::to_string(serial++));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "Cannot create file " + temporary.string();
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            fs::remove(temporary, ignored);
            error = "Cannot write file " + path;
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        error = "Cannot replace file " + path + ": " + ec.message();
        return false;
    }
    return true;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace zrk
