// The text search in files of either encoding: a Windows-1252 file and a UTF-8 one ("U" on line
// 2) are both searched for the user's text, whatever its script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/fake_ui.h"
#include "record/session.h"
#include "reports/games_summary.h"
#include "reports/text_search.h"

namespace zrk {
namespace {

std::string gameFile(const std::string& white, const std::string& letters,
                     const std::string& comment) {
    const std::string fs = "\x1C";
    return white + fs + "Jones" + fs + "Cup" + fs + fs + fs + fs + fs + "Uw\r\n" + "2 " + letters +
           "\r\n" + "2" + fs + "1" + fs + "0" + fs + "2" + fs + "T" + fs + fs + fs + comment + fs +
           " e2-e4" + fs + " e4" + fs + "-1\r\n" + "1" + fs + "0" + fs + "2" + fs + "0" + fs + "T" +
           fs + fs + fs + fs + "Start node" + fs + "Start" + fs + "-1\r\n";
}

TEST(TextSearchScripts, FindsTheTextInTheFilesOwnEncoding) {
    const std::string karpov = "\xD0\x9A\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2"; // Карпов
    const std::string utf8File = gameFile(karpov, "LEW*U", "\xC3\xA9tude \xE6\x9D\x8E");
    const std::string oldFile = gameFile("Ren\xE9", "LEW*", "\xE9tude \x80");
    const SearchOptions options;
    struct Case {
        const std::string* file;
        std::string text;
        FileSearchResult::Outcome outcome;
        std::string firstField;
    };
    const Case cases[] = {
        {&utf8File, karpov, FileSearchResult::Hit, karpov},
        {&utf8File, "\xE6\x9D\x8E", FileSearchResult::Hit, "2"},
        {&utf8File, "\xC3\xA9tude", FileSearchResult::Hit, "2"},
        {&oldFile, "Ren\xC3\xA9", FileSearchResult::Hit, "Ren\xC3\xA9"}, // shown in UTF-8
        {&oldFile, "\xC3\xA9tude \xE2\x82\xAC", FileSearchResult::Hit, "2"},
        // A text Windows-1252 cannot hold is in no file of that encoding.
        {&oldFile, karpov, FileSearchResult::NoHit, ""},
        // The Windows-1252 byte of é is no part of the UTF-8 file.
        {&utf8File, "\xE9tude", FileSearchResult::NoHit, ""},
    };
    for (const Case& c : cases) {
        const FileSearchResult result = searchGameText(*c.file, searchKey(c.text, false), options);
        EXPECT_EQ(result.outcome, c.outcome) << c.text;
        EXPECT_EQ(result.firstField, c.firstField) << c.text;
    }
}

// The games summary shows the players of a UTF-8 file and of a Windows-1252 one alike, in UTF-8.
TEST(TextSearchScripts, TheSummaryReadsEachFileInItsEncoding) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("zrk_summary_scripts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string karpov = "\xD0\x9A\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2";
    std::ofstream(dir / "a.zrk", std::ios::binary) << gameFile(karpov, "LEW*U", "");
    std::ofstream(dir / "b.zrk", std::ios::binary) << gameFile("Ren\xE9", "LEW*", "");
    testing::FakeUi ui;
    Session session(ui);
    SummaryChoice choice;
    choice.fields = {true, false, false, false, false, false, false, false};
    const std::vector<std::string> lines = collectSummary(session, dir.string(), choice).lines;
    std::filesystem::remove_all(dir);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], karpov + "\t");
    EXPECT_EQ(lines[3], "Ren\xC3\xA9\t");
}

} // namespace
} // namespace zrk
