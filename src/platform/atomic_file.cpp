#include "platform/atomic_file.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#if __has_include(<unistd.h>) && __has_include(<fcntl.h>)
#define ZRK_POSIX_FILES 1
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#else
#define ZRK_POSIX_FILES 0
#endif

namespace zrk {

namespace fs = std::filesystem;

namespace {

// Only a plain file is replaced: a directory, a device or a pipe in its place is refused, as is a
// file this process may not write, since the rename would replace it all the same, and a name
// that cannot be looked at (a symbolic link pointing at itself).
bool mayReplace(const fs::path& target) {
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (status.type() == fs::file_type::not_found) return true;
    if (ec) return false;
    if (!fs::is_regular_file(status)) return false;
#if ZRK_POSIX_FILES
    return ::access(target.c_str(), W_OK) == 0;
#else
    return (status.permissions() & fs::perms::owner_write) != fs::perms::none;
#endif
}

} // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    static std::atomic<unsigned> serial{0};
    const fs::path target(path);
    if (!mayReplace(target)) {
        error = "Cannot write file " + path;
        return false;
    }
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

bool isReadableKind(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    return !fs::is_directory(status) && !fs::is_character_file(status) &&
           !fs::is_block_file(status);
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    if (!isReadableKind(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return false; // a read error in the middle of the file
    }
    return !in.bad();
}

} // namespace zrk
