#include "reports/report_files.h"

#include <filesystem>
#include <fstream>

namespace zrk {

namespace {

// A directory or a device opens like a file here but reads as nothing sensible.
bool isReadableFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

bool readGameFileBytes(const std::string& path, std::string& bytes) {
    if (!isReadableFile(path)) return false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.resize(static_cast<size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (in.bad()) return false;
    bytes.resize(static_cast<size_t>(in.gcount())); // a file that shrank meanwhile
    return true;
}

std::optional<std::string> readFirstLine(const std::string& path) {
    if (!isReadableFile(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string line;
    std::getline(in, line);
    if (in.bad()) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string directoryOf(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string nameOf(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace zrk
