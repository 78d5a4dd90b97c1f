/*
 * Writes generated game files to temporary directories, compresses them with DirectoryCompression
 * and checks the report rows, the bytes on disk and that the compressed lines expand back to the
 * originals. The usual path is gameFileText to a file, namesIn for the list, run for the rewrite
 * and report, then a read from disk. FakeUi records progress, messages and event calls, which lets
 * tests check them or abandon a run from inside. The last test goes one step further and loads
 * compressed games into a session to compare them with their sources.
 */
#include "record/compression.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/fake_ui.h"
#include "record/game_file_fixture.h"
#include "record/game_file_fixtures.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;
using testing::FakeUi;
using testing::FixtureGame;
using testing::gameFileText;

// A directory that lives as long as the object. Pass it by reference, because the destructor of a
// copy would remove the directory as well.
struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& name)
        : path(fs::temp_directory_path() /
               ("zrk-compress-" + name + "-" + std::to_string(::getpid()))) {
        // What an earlier run left under the same name is cleared first, so a test starts with an
        // empty directory.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }

    std::string file(const std::string& name) const { return (path / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::string bytes;
        // A failed read is recorded as a test failure but does not stop the test, which goes on
        // with whatever bytes holds.
        EXPECT_TRUE(readWholeFile(file(name), bytes)) << name;
        return bytes;
    }
};

std::vector<std::string> namesIn(const TempDir& dir) {
    // A directory that cannot be listed gives an empty list here, so it shows up as missing report
    // rows.
    return listGameFiles(dir.path.string()).value_or(std::vector<std::string>{});
}

// Checks that the compressed file text expands, line by line, to the original lines with C added
// to line 2 and the twelve dictionary lines before the first node line.
void expectExpandsTo(const std::string& compressedText, const std::vector<std::string>& original) {
    const std::vector<std::string> lines = splitFileLines(compressedText);
    // This guards original[1] below. A failed ASSERT leaves only this function, and the calling
    // test carries on.
    ASSERT_GE(original.size(), 2u);
    const size_t firstNode = original[1].find('#') != std::string::npos ? 4 : 2;
    ASSERT_EQ(lines.size(), original.size() + 12);
    EXPECT_EQ(lines[0], original[0]);
    EXPECT_EQ(lines[1], original[1] + "C");
    for (size_t i = 2; i < firstNode; ++i) EXPECT_EQ(lines[i], original[i]) << "set-up line " << i;

    CompressionDictionary dictionary;
    for (size_t k = 0; k < 12; ++k) {
        const auto row = readDictionaryLine(lines[firstNode + k]);
        ASSERT_TRUE(row) << "dictionary line " << k;
        // A row holds at most 94 entries, a limit that LargeGamesFillTheFirstRow reaches.
        EXPECT_LE(row->size(), 94u);
        dictionary.rows[k] = *row;
    }
    // A first-pass entry stands for a sequence that occurs at least four times in the node lines.
    std::string nodeText;
    // The line feed between lines keeps an entry from being counted where it would only match
    // across two of them.
    for (size_t i = firstNode; i < original.size(); ++i) nodeText += original[i] + '\n';
    for (const std::string& entry : dictionary.rows[0]) {
        int occurrences = 0;
        // The search moves on by one character, so overlapping occurrences count too: "aa" is
        // found twice in "aaa".
        for (size_t p = nodeText.find(entry); p != std::string::npos;
             p = nodeText.find(entry, p + 1))
            ++occurrences;
        EXPECT_GE(occurrences, 4) << entry;
    }
    bool anyCode = false;
    for (size_t i = firstNode; i < original.size(); ++i) {
        // The twelve dictionary lines push every node line down by 12, so original line i is found
        // at i + 12.
        const std::string& compressed = lines[i + 12];
        // The codes are the byte values 14 to 25, twelve in number like the dictionary rows.
        // Without this check a file that merely gained a dictionary, with its node lines
        // unchanged, would pass.
        for (char c : compressed) anyCode |= c >= 14 && c <= 25;
        const auto expanded = expandLine(compressed, dictionary);
        ASSERT_TRUE(expanded) << "node line " << i;
        EXPECT_EQ(*expanded, original[i]) << "node line " << i;
    }
    EXPECT_TRUE(anyCode);
}

TEST(Compression, CompressedFilesExpandToTheirOriginalLines) {
    struct Case {
        const char* what;
        FixtureGame game;
        std::string lineEnd;
    };
    // The cases vary what the dictionary has to cope with: set-up lines, variations, missing dates
    // and comments, bytes above 127, long runs of one character and the other line end.
    const Case cases[] = {
        {"typical game", {.moves = 60, .seed = 3}, "\r\n"},
        {"set-up start", {.moves = 25, .setUp = true, .seed = 4}, "\r\n"},
        {"variations", {.moves = 45, .variations = 12, .seed = 5}, "\r\n"},
        {"no dates, no comments", {.moves = 80, .dates = false, .comments = false}, "\r\n"},
        {"Windows-1252 text",
         {.moves = 50, .commentTail = " \xBD\xA0\xE9t\xE9 \x93ok\x94", .seed = 7},
         "\r\n"},
        // A dictionary entry may hold part of a character; the expansion gives the bytes back.
        {"UTF-8 text",
         {.moves = 50,
          .commentTail = " \xD0\x9A\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2 \xE6\x9D\x8E "
                         "\xC5\x81\xC3\xB3\x64\xC5\xBA",
          .seed = 10},
         "\r\n"},
        {"long comments",
         {.moves = 150,
          .variations = 30,
          .commentTail = " ============================================================",
          .seed = 8},
         "\r\n"},
        {"LF line ends", {.moves = 40, .seed = 9}, "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The name is the same for every case, which works because the directory is removed at the
        // end of each turn of the loop.
        TempDir dir("roundtrip");
        const std::string text = gameFileText(c.game, c.lineEnd);
        const std::vector<std::string> original = splitFileLines(text);
        dir.write("game.zrk", text);
        FakeUi ui;
        DirectoryCompression compression(ui);
        const CompressionReport report = compression.run(dir.path.string(), namesIn(dir));
        // The rows are the headings, the one game and the total.
        ASSERT_EQ(report.rows.size(), 3u);
        const CompressionRow& row = report.rows[1];
        EXPECT_EQ(row[0], dir.file("game.zrk"));
        // The old size is that of the split lines, not of the text, and the two can differ when
        // the file uses bare LF line ends.
        EXPECT_EQ(row[1], std::to_string(linesSize(original)));
        const std::string compressed = dir.read("game.zrk");
        // The new size counts every line and its CR LF, which is exactly what is on disk.
        EXPECT_EQ(row[2], std::to_string(compressed.size()));
        // The rewritten file ends in CR LF even where the source had LF alone.
        EXPECT_EQ(compressed.substr(compressed.size() - 2), "\r\n");
        expectExpandsTo(compressed, original);
    }
}

TEST(Compression, LargeGamesFillTheFirstRow) {
    const std::string text =
        gameFileText({.moves = 300, .variations = 60, .commentTail = " 1234567890abcdefghij"});
    const LineCompression result = compressGameLines(splitFileLines(text));
    ASSERT_EQ(result.verdict, CompressionVerdict::Compressed);
    EXPECT_EQ(result.dictionary.rows[0].size(), 94u);
    // The saving is what the file loses: replacements less the dictionary lines and the letter.
    EXPECT_EQ(linesSize(result.lines), linesSize(splitFileLines(text)) - result.netSaving);
}

TEST(Compression, PercentText) {
    // The result has one decimal, is rounded and is padded on the left to four characters. 2 of 3
    // is 66.66 and gives "66.7", 95 of 1000 gives " 9.5" with a space, and "100.0" simply takes
    // five.
    EXPECT_EQ(compressionPercentText(1000, 453), "45.3");
    EXPECT_EQ(compressionPercentText(1000, 95), " 9.5");
    EXPECT_EQ(compressionPercentText(3, 3), "100.0");
    EXPECT_EQ(compressionPercentText(3, 2), "66.7");
}

TEST(Compression, ReportGridAndRunningTwice) {
    TempDir dir("grid");
    const std::string big = gameFileText({.moves = 70});
    const std::string tiny = gameFileText({.moves = 2, .dates = false, .comments = false});
    dir.write("b.zrk", big);
    dir.write("A.ZRK", tiny); // upper case is a game file too, and sorts first
    dir.write("notes.txt", big);
    dir.write("b.bak", big);
    // A directory whose name looks like a game file is not listed, and the game inside it stays
    // untouched.
    fs::create_directory(dir.path / "sub.zrk");
    dir.write("sub.zrk/inner.zrk", big);

    FakeUi ui;
    DirectoryCompression compression(ui);
    const CompressionReport first = compression.run(dir.path.string(), namesIn(dir));
    const long bigOld = static_cast<long>(big.size());
    const long bigNew = static_cast<long>(dir.read("b.zrk").size());
    // The expected rows below count on b.zrk having been rewritten, so the test stops here if it
    // was not.
    ASSERT_LT(bigNew, bigOld);
    // The total adds up only the files that were rewritten. A.ZRK is ignored, so the total equals
    // the row of b.zrk.
    const std::vector<CompressionRow> expected = {
        {"Name", "Old", "New", "New/Old %"},
        {dir.file("A.ZRK"), std::to_string(tiny.size()), "", "Ignored"},
        {dir.file("b.zrk"), std::to_string(bigOld), std::to_string(bigNew),
         compressionPercentText(bigOld, bigNew)},
        {"Total (compressed files)", std::to_string(bigOld), std::to_string(bigNew),
         compressionPercentText(bigOld, bigNew)},
    };
    EXPECT_EQ(first.rows, expected);
    EXPECT_EQ(dir.read("A.ZRK"), tiny); // an ignored file is left as it was
    EXPECT_EQ(dir.read("sub.zrk/inner.zrk"), big);
    EXPECT_EQ(dir.read("notes.txt"), big);
    EXPECT_EQ(ui.progress.front(), "begin  100");
    EXPECT_EQ(ui.progress.back(), "end");
    EXPECT_NE(std::find(ui.progress.begin(), ui.progress.end(), "step 100"), ui.progress.end());

    const std::string compressed = dir.read("b.zrk");
    // The same object runs again, so totals left over from the first run would show. The
    // compressed file is recognised and reported as Already with its present size. With nothing
    // rewritten the total is 0 and 0, and the percentage stays blank because there is nothing to
    // divide by.
    const CompressionReport second = compression.run(dir.path.string(), namesIn(dir));
    const std::vector<CompressionRow> again = {
        {"Name", "Old", "New", "New/Old %"},
        {dir.file("A.ZRK"), std::to_string(tiny.size()), "", "Ignored"},
        {dir.file("b.zrk"), std::to_string(bigNew), "", "Already"},
        {"Total (compressed files)", "0", "0", ""},
    };
    EXPECT_EQ(second.rows, again);
    EXPECT_EQ(dir.read("b.zrk"), compressed);
}

TEST(Compression, EmptyDirectoryAndOddFiles) {
    TempDir dir("odd");
    FakeUi ui;
    DirectoryCompression compression(ui);
    // Without any files the report still has its headings and its total row.
    const std::vector<CompressionRow> empty = {{"Name", "Old", "New", "New/Old %"},
                                               {"Total (compressed files)", "0", "0", ""}};
    EXPECT_EQ(compression.run(dir.path.string(), namesIn(dir)).rows, empty);

    // A file of one line, an empty file, and a game whose comments hold characters the codes use
    // (it could not be expanded back to itself) are all left as they are.
    std::string withCodes = gameFileText({.moves = 80, .commentTail = " \x14 "});
    // The \x14 in the third game's comments is 20, inside the code range 14 to 25.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"1.zrk", "just one line\r\n"}, {"2.zrk", ""}, {"3.zrk", withCodes}};
    for (const auto& [name, text] : files) dir.write(name, text);
    const CompressionReport report = compression.run(dir.path.string(), namesIn(dir));
    ASSERT_EQ(report.rows.size(), 5u);
    for (size_t i = 0; i < files.size(); ++i) {
        // Row 0 holds the headings, so file i is reported in row i + 1.
        EXPECT_EQ(report.rows[i + 1][3], "Ignored") << files[i].first;
        EXPECT_EQ(dir.read(files[i].first), files[i].second);
    }
    // The empty file is reported with the size 0, not with a blank.
    EXPECT_EQ(report.rows[2][1], "0");
}

TEST(Compression, FailedRewriteLeavesTheOldFileWholeAndGoesOn) {
    TempDir dir("fail");
    const std::string first = gameFileText({.moves = 60, .seed = 2});
    const std::string second = gameFileText({.moves = 60, .seed = 3});
    dir.write("1.zrk", first);
    dir.write("2.zrk", second);
    FakeUi ui;
    DirectoryCompression compression(ui);
    // The first rewrite fails the way a full disk would: the temporary file cannot be written.
    int writes = 0;
    // The run writes each rewritten file through this replaceable function, and a false result
    // makes the file count as failed.
    compression.writeFile = [&](const std::string& path, std::string_view bytes,
                                std::string& error) {
        // Only the first call finds writes at 0. It is sent to a directory that was never created,
        // so the real writer fails and sets the error itself.
        if (writes++ == 0)
            return writeFileAtomically((dir.path / "missing" / "1.zrk").string(), bytes, error);
        return writeFileAtomically(path, bytes, error);
    };
    const CompressionReport report = compression.run(dir.path.string(), namesIn(dir));
    EXPECT_EQ(dir.read("1.zrk"), first);
    EXPECT_LT(dir.read("2.zrk").size(), second.size());
    ASSERT_EQ(report.rows.size(), 4u);
    // A failed file keeps its row, with a blank new size, and is named in one message. The run
    // then goes on to the next file.
    EXPECT_EQ(report.rows[1][2], "");
    EXPECT_EQ(report.rows[1][3], "Failed");
    EXPECT_EQ(report.failures, 1);
    EXPECT_EQ(report.rows[3][1], std::to_string(second.size())); // only the second counts
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_NE(ui.messages()[0].find("1.zrk"), std::string::npos);
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"1.zrk", "2.zrk"})); // no temporary left
}

// Presses Abandon from inside the run, the way a click arrives while events are let run.
class AbandoningUi : public FakeUi {
public:
    // This is set after construction, because the compression needs the ui first. It must point to
    // the running compression before the call numbered abandonAt.
    DirectoryCompression* compression = nullptr;
    // Calls are counted from 1, as the counter goes up before the comparison.
    int abandonAt = 0;
    void processEvents() override {
        if (++eventsRun == abandonAt) compression->requestAbandon();
    }
};

TEST(Compression, AbandonDuringTheThirdFile) {
    TempDir dir("abandon");
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < 4; ++i) {
        texts.push_back(gameFileText({.moves = 50, .seed = i + 1}));
        dir.write(std::to_string(i + 1) + ".zrk", texts.back());
    }
    AbandoningUi ui;
    DirectoryCompression compression(ui);
    ui.compression = &compression;
    // Events run after every pass and after every file: 13 a file; the click comes during the
    // third pass of the third file.
    ui.abandonAt = 2 * 13 + 3;
    const CompressionReport report = compression.run(dir.path.string(), namesIn(dir));
    EXPECT_TRUE(report.abandoned);
    EXPECT_LT(dir.read("1.zrk").size(), texts[0].size());
    EXPECT_LT(dir.read("2.zrk").size(), texts[1].size());
    // A file is not written until its passes are over, so the one being worked on keeps its old
    // bytes. The files finished before the click stay compressed.
    EXPECT_EQ(dir.read("3.zrk"), texts[2]);
    EXPECT_EQ(dir.read("4.zrk"), texts[3]);
    ASSERT_EQ(report.rows.size(), 4u); // heading, two done, the one in progress; no total
    EXPECT_EQ(report.rows[3][0], dir.file("3.zrk"));
    EXPECT_EQ(report.rows[3][3], "");
}

TEST(Compression, ListsGameFilesIgnoringCase) {
    TempDir dir("list");
    for (const char* name : {"b.zrk", "0001.ZRK", "a.Zrk", "B.zrk.bak", "zrk", ".zrkx", "C.zrk"})
        dir.write(name, "x");
    fs::create_directory(dir.path / "d.zrk");
    // The order ignores case; by byte value C.zrk would come before a.Zrk. Names that only contain
    // zrk, such as B.zrk.bak and .zrkx, are left out, and so is the directory d.zrk.
    EXPECT_EQ(listGameFiles(dir.path.string()),
              (std::vector<std::string>{"0001.ZRK", "a.Zrk", "b.zrk", "C.zrk"}));
    // A directory that does not exist gives no list at all, which callers can tell from the empty
    // list of an empty directory.
    EXPECT_FALSE(listGameFiles(dir.file("no-such-directory")));
}

} // namespace
} // namespace zrk

namespace zrk {
namespace {

// A compressed game file loads exactly like the file it came from: the same tree, header and
// options, saved back to the same bytes.
struct CompressedGameLoads : testing::GameFileFixture {};

TEST_F(CompressedGameLoads, LikeItsSource) {
    // The fixed seed gives the same games on every run. The numbers are reduced with % because the
    // standard fixes the output of mt19937 but not that of its distributions.
    std::mt19937 random(4242);
    std::vector<std::string> originals;
    for (int game = 0; game < 6; ++game) {
        session.tree.modified = false;
        session.newStartNode(false);
        session.header.white = "Player " + std::to_string(game);
        session.header.comment = "A long game comment that repeats itself, repeats itself.";
        // A Game line with comments and dates, and Variations that branch off it.
        for (int ply = 0; ply < 90; ++ply) {
            session.computeLegalMoves();
            // This ends the game early when no move is left, and it keeps the % below from
            // dividing by zero.
            if (session.ensureLegalMoves().empty()) break;
            const std::string entry =
                session.ensureLegalMoves()[random() % session.ensureLegalMoves().size()];
            GameNode* node = session.playEntry(entry);
            // Every third ply, starting with 0, gets the same sentence, which gives the
            // compression sequences that repeat.
            node->comment = ply % 3 ? "" : "Good move, the best in this position";
            node->received = "12/03/2024";
            node->sent = "14/03/2024";
            node->daysTaken = static_cast<std::int16_t>(ply % 5);
            // Plies 5, 16, 27 and so on get a Variation. It is made by going back to the parent,
            // working out the legal moves of that position and playing one of them.
            if (ply % 11 == 5 && node->parent) {
                session.goToNode(node->parent, false);
                session.computeLegalMoves();
                const std::string other =
                    session.ensureLegalMoves()[random() % session.ensureLegalMoves().size()];
                // Entries that start with '*' are not played, so some of these plies get no
                // Variation.
                if (other[0] != '*') session.playEntry(other)->comment = "Also possible";
                // The main line has to go on from its own node, not from the end of the Variation.
                session.goToNode(node, false);
            }
        }
        const std::string name = "game" + std::to_string(game) + ".zrk";
        ASSERT_EQ(saveGame(session, path(name)), SaveOutcome::Saved);
        // The bytes are kept now because the compression overwrites the files in place.
        originals.push_back(read(name));
    }

    DirectoryCompression compression(ui);
    const auto names = listGameFiles(dir.string());
    ASSERT_TRUE(names);
    const CompressionReport report = compression.run(dir.string(), *names);
    EXPECT_EQ(report.failures, 0);

    for (size_t game = 0; game < originals.size(); ++game) {
        const std::string name = "game" + std::to_string(game) + ".zrk";
        const std::string compressed = read(name);
        // A file left uncompressed would make the comparisons below pass without testing anything.
        ASSERT_NE(compressed, originals[game]) << "not compressed: " << name;
        ASSERT_TRUE(load(name)) << name;
        // The text is taken before the next load replaces the game in the session.
        const std::string fromCompressed = gameFileText(session);
        write("source.zrk", originals[game]);
        ASSERT_TRUE(load("source.zrk"));
        // The first comparison shows that both files load alike, the second that loading and
        // saving gives back the very bytes first saved.
        EXPECT_EQ(fromCompressed, gameFileText(session)) << name;
        EXPECT_EQ(fromCompressed, originals[game]) << name;
    }
}

} // namespace
} // namespace zrk
