/*
 * Lists running programs by reading a process directory, and turns such a list into one fit for
 * display. moduleNames keeps the order in which the directory is read; otherTaskNames does the
 * filtering and sorting on its own copy.
 */
#include "platform/running_tasks.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zrk {

namespace {

bool allDigits(const std::string& name) {
    // all_of is true for an empty range, hence the separate test.
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool lessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

} // namespace

std::vector<std::string> ProcRunningTasks::moduleNames() const {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(root_, error), end; !error && it != end; it.increment(error)) {
        const std::string pid = it->path().filename().string();
        if (!allDigits(pid)) continue;
        std::ifstream cmdline(it->path() / "cmdline", std::ios::binary);
        // Files under /proc report size 0, so only a read shows whether the command line is empty.
        if (!cmdline || cmdline.peek() == std::ifstream::traits_type::eof()) continue;
        std::ifstream comm(it->path() / "comm");
        std::string name;
        if (!std::getline(comm, name) || name.empty()) continue;
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> otherTaskNames(std::vector<std::string> names,
                                        std::string_view ownModule) {
    // Removes every exact, case-sensitive match, so further copies of this program vanish too.
    std::erase(names, ownModule);
    std::stable_sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

} // namespace zrk
