/*
 * Builds a small directory tree on disk for each test, walks it with forEachGameFile and checks
 * which files are visited, in what order and how the walk ends. One overload takes a directory and
 * a callback. The other also takes a Session, whose tree carries the path of the visited file in
 * fileName while the callback runs and gets its earlier name back afterwards.
 */
#include "record/collection_walk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/fake_ui.h"
#include "record/session.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;

struct CollectionWalk : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("zrk_walk_" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        for (const char* folder : {"b", "a/deep", ".hidden"}) fs::create_directories(dir / folder);
        for (const char* file : {"2.zrk", "1.ZRK", "notes.txt", "b/x.Zrk", "a/y.zrk",
                                 "a/deep/z.zrk", ".hidden/h.zrk", "a/game.zrk.bak"})
            std::ofstream(dir / file) << "x";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> walk() {
        std::vector<std::string> seen;
        forEachGameFile(dir.string(), [&](const std::string& path) {
            // Relative paths keep the expected lists free of the temporary directory, whose name
            // changes with the process id.
            seen.push_back(fs::relative(path, dir).string());
            return WalkStep::Continue;
        });
        return seen;
    }
};

TEST_F(CollectionWalk, VisitsGameFilesOfEveryFolderFilesFirstInNameOrder) {
    EXPECT_EQ(walk(),
              (std::vector<std::string>{"1.ZRK", "2.zrk", "a/y.zrk", "a/deep/z.zrk", "b/x.Zrk"}));
}

TEST_F(CollectionWalk, FollowsNoLinkSoALoopEnds) {
    fs::create_directory_symlink(dir, dir / "a" / "loop");
    // Neither link may add a visit, so the count stays at the five real files.
    fs::create_symlink(dir / "2.zrk", dir / "b" / "linked.zrk");
    EXPECT_EQ(walk().size(), 5u);
}

TEST_F(CollectionWalk, StopsWhenAskedAndGivesTheGameItsOwnNameBack) {
    testing::FakeUi ui;
    Session session(ui);
    session.tree.fileName = "mine.zrk";
    std::vector<std::string> named;
    const long count = forEachGameFile(session, dir.string(), [&](const std::string&) {
        named.push_back(session.tree.fileName);
        return named.size() == 2 ? WalkStep::Stop : WalkStep::Continue;
    });
    EXPECT_EQ(count, 2);
    EXPECT_EQ(named.back(), (dir / "2.zrk").string());
    EXPECT_EQ(session.tree.fileName, "mine.zrk");
    EXPECT_EQ(ui.eventsRun, 2);
    // An exception thrown by the callback passes through the walk, and the name has to be restored
    // on that way out too.
    EXPECT_THROW(
        forEachGameFile(session, dir.string(),
                        [&](const std::string&) -> WalkStep { throw std::runtime_error("x"); }),
        std::runtime_error);
    EXPECT_EQ(session.tree.fileName, "mine.zrk");
}

} // namespace
} // namespace zrk
