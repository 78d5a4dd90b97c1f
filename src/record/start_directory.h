#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zrk {

// What the program knows at its start about where the collection is.
struct StartPlace {
    std::string currentDir; // the process's current directory, absolute
    std::string homeDir;    // the user's home directory; empty when unknown
    // The collection used last, as remembered; nothing the first time.
    std::optional<std::string> remembered;
    // The first argument, a game file to open (a PGN file is no game file: its games are
    // imported into the collection).
    std::optional<std::string> gameFile;
};

struct StartDecision {
    enum class Kind {
        Here,       // the current directory: started from a terminal there
        Remembered, // started from the desktop menu: the collection used last
        Ask,        // started from the desktop menu the first time: ask, proposing directory
        GameFolder, // started on a game file from the desktop: that file's folder
    };
    Kind kind = Kind::Here;
    std::string directory;
    // The directory is remembered as the collection used last.
    bool remember = false;
};

// Where the program works. Started anywhere but the home directory, it works there (a terminal in
// the collection's directory). Started in the home directory or the root directory (the desktop
// menu, a file manager),
// it works in the folder of the game file it is given, else in the collection used last while
// that is still a directory, else it asks for the collection's folder, proposing ~/Chess.
StartDecision decideStartDirectory(const StartPlace& place,
                                   const std::function<bool(const std::string&)>& isDirectory);

// The file that remembers the collection used last, below the user's configuration directory.
std::string rememberedCollectionFile(const std::string& configDir);
// The remembered collection: the first line of the file; nothing when there is none.
std::optional<std::string> readRememberedCollection(const std::string& file);
// Remembers the collection, making the file's folder when needed; false when it cannot be
// written (the program works on, it only forgets).
bool rememberCollection(const std::string& file, const std::string& directory);

} // namespace zrk
