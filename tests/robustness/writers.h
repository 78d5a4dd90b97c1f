#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "robustness/child_process.h"

namespace zrk::testing {

// Every regular file below a directory, by its path relative to it, with its bytes.
using DirectoryState = std::map<std::string, std::string>;
DirectoryState stateOf(const std::filesystem::path& directory);

// One way the program writes files, as a row of the robustness tables: the files there before,
// the write itself (run in a child process whose working directory is the row's directory), and
// the order the files must change in. A new writer is one more row.
struct Writer {
    const char* name;
    // Puts the files there before the write into the (empty) directory.
    void (*prepare)(const std::filesystem::path& directory);
    // The write, with the program's own Ui or command line; relative paths name the directory.
    WorkResult (*write)();
    // Pairs (a, b): whenever a holds its new bytes, b holds its new bytes too, as a backup must be
    // made before the file it keeps is replaced.
    std::vector<std::pair<std::string, std::string>> ordered = {};
    // Tests of the table this row is known to fail until a fault is mended, with the fault.
    std::vector<std::pair<std::string, std::string>> knownFaults = {};
    // For a file whose new bytes differ from run to run (a time stamp inside): whether the bytes
    // are a whole new file. Without it the new bytes must be those of an undisturbed run.
    bool (*wholeNew)(const std::string& path, const std::string& bytes) = nullptr;
};

inline void PrintTo(const Writer& writer, std::ostream* out) {
    *out << writer.name;
}

const std::vector<Writer>& writers();

// A file a later run would take for a game, a backup or the settings file (none inside a hidden
// folder, which no collection walk enters).
bool looksLikeProgramFile(const std::string& relativePath);

} // namespace zrk::testing
