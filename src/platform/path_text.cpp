/*
 * Cuts and joins paths purely by position in the text. Everything rests on fileNameStart: the name
 * and directory functions split there, so their results put together give the path back, and the
 * extension and join functions test against it.
 */
#include "platform/path_text.h"

namespace zrk {

namespace {

std::string_view separatorsOf(Separators separators) {
    return separators == Separators::SlashOnly ? "/" : "/\\";
}

} // namespace

std::size_t fileNameStart(std::string_view path, Separators separators) {
    const std::size_t separator = path.find_last_of(separatorsOf(separators));
    return separator == std::string_view::npos ? 0 : separator + 1;
}

std::string fileNameOf(std::string_view path, Separators separators) {
    return std::string(path.substr(fileNameStart(path, separators)));
}

std::string directoryOf(std::string_view path, Separators separators) {
    return std::string(path.substr(0, fileNameStart(path, separators)));
}

std::string extensionOf(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    // A dot before the name belongs to a directory: in "games.d/a" the dot is at 5 and the name
    // starts at 8, so there is no extension.
    if (dot == std::string_view::npos || dot < fileNameStart(path)) return {};
    return std::string(path.substr(dot));
}

std::string withExtension(std::string_view path, std::string_view extension) {
    const std::size_t kept = path.size() - extensionOf(path).size();
    std::string result(path.substr(0, kept));
    result += extension;
    return result;
}

std::string joinPath(std::string_view directory, std::string_view name, char separator) {
    std::string path(directory);
    // The name starts at the very end only when the directory closes with a separator, and either
    // kind counts, whichever one is to be added.
    if (!path.empty() && fileNameStart(path) != path.size()) path += separator;
    path += name;
    return path;
}

} // namespace zrk
