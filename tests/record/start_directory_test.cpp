/*
 * Checks which directory the program works in at start, and the small file that carries a chosen
 * directory over to the next start. The first test is a table: each row fills a StartPlace, and
 * decideStartDirectory answers with a kind, a directory and whether to remember it. It learns
 * which directories exist from a callback, so invented paths will do. The second test writes and
 * reads a real file under a temporary config directory, and its steps build on one another.
 */
#include "record/start_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

namespace zrk {
namespace {

using Kind = StartDecision::Kind;

TEST(StartDirectory, WhereTheProgramWorks) {
    // The directories that exist; every other path is none (or a plain file).
    const std::set<std::string> directories = {"/home/ann", "/home/ann/Chess", "/home/ann/club",
                                               "/home/ann/Downloads", "/srv/games"};
    // Compares the exact text of a path, so "/home/ann/Downloads/../club" is not found here; the
    // row with that game file passes only if the path is normalised before it is looked up.
    const auto isDirectory = [&](const std::string& path) { return directories.count(path) > 0; };
    struct Case {
        const char* what;
        std::string current;
        std::optional<std::string> remembered;
        std::optional<std::string> gameFile;
        Kind kind;
        std::string directory;
        bool remember;
    };
    const std::optional<std::string> none;
    // The rows fix an order of choice. A current directory other than home or the root wins, even
    // over a game file; then comes the game file's folder if it exists, then the remembered path
    // if it is absolute and a directory, and last a question proposing Chess under home. For
    // /nowhere/g.zrk the folder is not in the set, so the remembered /home/ann/club is taken. Here
    // and Ask expect remember to be true, the other two kinds false.
    const Case cases[] = {
        {"a terminal elsewhere works there", "/srv/games", "/home/ann/club", none, Kind::Here,
         "/srv/games", true},
        {"a terminal elsewhere, with a game file", "/srv/games", none,
         std::string("/home/ann/Downloads/0001.ZRK"), Kind::Here, "/srv/games", true},
        {"the menu, the first time", "/home/ann", none, none, Kind::Ask, "/home/ann/Chess", true},
        {"the menu, home written with a slash", "/home/ann/", none, none, Kind::Ask,
         "/home/ann/Chess", true},
        {"the menu, a collection remembered", "/home/ann", "/home/ann/club", none, Kind::Remembered,
         "/home/ann/club", false},
        {"a desktop that starts in the root directory", "/", "/home/ann/club", none,
         Kind::Remembered, "/home/ann/club", false},
        {"the menu, the remembered collection is gone", "/home/ann", "/home/ann/old", none,
         Kind::Ask, "/home/ann/Chess", true},
        {"the menu, the remembered path is a file", "/home/ann", "/home/ann/notes.txt", none,
         Kind::Ask, "/home/ann/Chess", true},
        {"the menu, a relative path is never taken", "/home/ann", "club", none, Kind::Ask,
         "/home/ann/Chess", true},
        {"a game file from the file manager", "/home/ann", "/home/ann/club",
         std::string("/home/ann/Downloads/0001.ZRK"), Kind::GameFolder, "/home/ann/Downloads",
         false},
        {"a game file named relative to home", "/home/ann", none,
         std::string("Downloads/../club/g.zrk"), Kind::GameFolder, "/home/ann/club", false},
        {"a game file in no directory", "/home/ann", "/home/ann/club",
         std::string("/nowhere/g.zrk"), Kind::Remembered, "/home/ann/club", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartPlace place;
        place.currentDir = c.current;
        place.homeDir = "/home/ann";
        place.remembered = c.remembered;
        place.gameFile = c.gameFile;
        const StartDecision decision = decideStartDirectory(place, isDirectory);
        EXPECT_EQ(decision.kind, c.kind);
        EXPECT_EQ(decision.directory, c.directory);
        EXPECT_EQ(decision.remember, c.remember);
    }
}

TEST(StartDirectory, TheCollectionIsRememberedInTheConfigDirectory) {
    const std::filesystem::path config =
        std::filesystem::temp_directory_path() / ("zrk_start_" + std::to_string(::getpid()));
    // A directory left behind under the same process id could make the first read below find a
    // collection.
    std::filesystem::remove_all(config);
    const std::string file = rememberedCollectionFile(config.string());
    EXPECT_EQ(file, (config / "zrkchess" / "collection").string());
    EXPECT_EQ(readRememberedCollection(file), std::nullopt);
    // The folder is made; a path with blanks and other letters comes back byte for byte.
    ASSERT_TRUE(rememberCollection(file, "/home/ann/Partien \xC3\xA4"));
    EXPECT_EQ(readRememberedCollection(file), std::string("/home/ann/Partien \xC3\xA4"));
    ASSERT_TRUE(rememberCollection(file, "/home/ann/club"));
    EXPECT_EQ(readRememberedCollection(file), std::string("/home/ann/club"));
    // Truncating leaves a file of zero bytes, which must read as no collection and not as an empty
    // path.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "";
    EXPECT_EQ(readRememberedCollection(file), std::nullopt);
    // A directory where the file should be is no remembered collection.
    std::filesystem::remove(file);
    std::filesystem::create_directories(file);
    EXPECT_EQ(readRememberedCollection(file), std::nullopt);
    std::filesystem::remove_all(config);
}

} // namespace
} // namespace zrk
