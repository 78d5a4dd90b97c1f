/*
 * Runs record tests against real files: SetUp makes an empty directory before the test body and
 * TearDown deletes it afterwards. Bare file names are resolved inside that directory, so a test
 * can write bytes, load them into the shared session, play moves on it and read files back. The
 * line builder needs no fixture object, which lets the sample game at the end use it too.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/fake_ui.h"
#include "record/game_file.h"
#include "record/play_moves.h"

namespace zrk::testing {

// A session with a fake Ui in a fresh directory of its own, and helpers to write game file
// lines by hand.
struct GameFileFixture : ::testing::Test {
    FakeUi ui;
    // Holds on to ui, so ui must stay declared first: it is built before the session and destroyed
    // after it.
    Session session{ui};
    std::filesystem::path dir;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("zrk_" + std::to_string(::getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a killed run with the same process id and test name may have left.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    // Fields joined by the field separator, ending in CR LF.
    static std::string line(std::initializer_list<std::string> fields) {
        std::string text;
        // A flag, not a test for empty text, because the first field may itself be empty: {"",
        // "a"} must still give a separator before the a.
        bool first = true;
        for (const std::string& f : fields) {
            if (!first) text += '\x1C';
            text += f;
            first = false;
        }
        return text + "\r\n";
    }

    void write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes can be read back
        // at once; binary mode keeps CR LF as given.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::string bytes;
        if (!readWholeFile(path(name), bytes)) return "(missing)";
        return bytes;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

    GameNode* play(const std::string& longText, bool forceVariation = false) {
        return playLongMove(session, longText, forceVariation);
    }

    bool load(const std::string& name, bool interactive = true) {
        // restoreGame gets no path argument, so the name has to be in the session before the call.
        session.tree.fileName = path(name);
        return restoreGame(session, interactive);
    }
};

// The file of the standard-position game 1. e4 e5 in the current layout.
inline std::string twoMoveGame() {
    // Nodes run from the last move back to the start node, 3, 2, 1, matching the count of 3; node
    // 2 names 1 as its parent and 3 as its child.
    return GameFileFixture::line({"Smith", "Jones", "Cup", "01/02/1996", "", "R1", "", "Uw"}) +
           "3 LEW*\r\n" +
           GameFileFixture::line({"3", "2", "0", "3", "T", "", "", "", " e7-e5", " e5", "-1"}) +
           GameFileFixture::line({"2", "1", "3", "2", "T", "", "", "", " e2-e4", " e4", "-1"}) +
           GameFileFixture::line(
               {"1", "0", "2", "0", "T", "", "", "", "Start node", "Start", "-1"});
}

} // namespace zrk::testing
