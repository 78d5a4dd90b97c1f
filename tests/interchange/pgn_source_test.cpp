/*
 * The same games are written to disk in different packings and must read back exactly as from the
 * plain file. Three ways of reading are compared: rows handed to a callback, an opened file whose
 * games are fetched by number, and a stream over the games. Further tests cover damaged data,
 * empty data and UTF-16 inside a compressed file. The file tests share a fixture that gives each
 * its own directory, while the checks of file names touch no files.
 */
#include "interchange/pgn_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "interchange/compressed_files.h"
#include "interchange/pgn_file.h"
#include "platform/fake_ui.h"

namespace zrk {
namespace {

using testing::everyPacking;
using testing::FakeUi;
using testing::packed;
using testing::Packing;

// Two files' worth of games: a zip holds them as two files, the other packings joined.
const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"club/spring.pgn", "[Event \"Spring\"]\r\n[White \"R\xE9ti\"]\r\n\r\n"
                        "1. e4 e5 2. Nf3 {a comment} Nc6 1-0\r\n\r\n"
                        "[Event \"Summer\"]\r\n\r\n1. d4 d5 *\r\n"},
    {"AUTUMN.PGN", "[Event \"Autumn\"]\n[FEN \"8/8/8/8/8/8/4K3/4k3 w - - 0 1\"]\n\n1. Kd3 *\n"},
};

// The process id and test name in the directory's name keep tests running at the same time apart.
// SetUp clears the directory first, as an interrupted run with the same id may have left files
// there.
struct PgnSource : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("zrk_pgn_source_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = dir / name;
        // Binary mode keeps compressed bytes and line ends as given. The stream is a temporary, so
        // the file is closed before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
};

// Joins each row's number, line and details with bars, as in "1|1|X". The heading row is included,
// so a text without games still gives one entry. The failure is stored only if the caller passes a
// place for it.
std::vector<std::string> listed(const std::string& path, PgnFile::Failure* failure = nullptr) {
    std::vector<std::string> rows;
    const PgnFile::Failure result = PgnFile::listRows(path, [&](const PgnListRow& row) {
        rows.push_back(row.number + "|" + row.line + "|" + row.details);
    });
    if (failure) *failure = result;
    return rows;
}

TEST_F(PgnSource, EveryPackingListsAndGivesTheGamesOfThePlainFile) {
    const std::string plain = write("plain.pgn", packed(Packing::Plain, kFiles));
    FakeUi ui;
    // The plain file is the yardstick: two games from the first entry of kFiles and one from the
    // second.
    const PgnFile reference = PgnFile::open(plain, ui);
    ASSERT_EQ(reference.gameCount(), 3);
    for (const auto& packing : everyPacking()) {
        SCOPED_TRACE(packing.suffix);
        const std::string path =
            write(std::string("games") + packing.suffix, packed(packing.packing, kFiles));
        // Starts as a value the test doesn't expect, so None below must have come from the
        // listing.
        PgnFile::Failure failure = PgnFile::Failure::Missing;
        EXPECT_EQ(listed(path, &failure), listed(plain));
        EXPECT_EQ(failure, PgnFile::Failure::None);

        // The window's list: the games are found again by their place.
        const PgnFile file = PgnFile::open(path, ui);
        EXPECT_EQ(file.failure(), PgnFile::Failure::None);
        ASSERT_EQ(file.gameCount(), reference.gameCount());
        for (int n = 1; n <= file.gameCount(); ++n) {
            EXPECT_EQ(file.rawGameText(n), reference.rawGameText(n)) << n;
            EXPECT_EQ(file.gameText(n), reference.gameText(n)) << n;
        }
        // The batch's stream, read from the start as often as asked.
        const PgnFile batch = PgnFile::open(path, ui, false);
        // The second pass shows that the first one doesn't use up the source.
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<std::string> texts;
            EXPECT_TRUE(batch.forEachGame([&](const ScannedGame& game) {
                texts.push_back(game.text);
                return true;
            }));
            ASSERT_EQ(texts.size(), 3u);
            // The collected texts count from 0 and the games from 1, so texts[2] is game 3.
            EXPECT_EQ(texts[2], reference.gameText(3));
        }
    }
    // One FakeUi serves every open above, so this single check covers all packings.
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(PgnSource, ZipFilesAreJoinedOnLinesOfTheirOwn) {
    // The first file does not end its last line; the second's tag still starts a game.
    const std::string zip =
        write("two.zip", packed(Packing::Zip, {{"a.pgn", "[Event \"A\"]\n\n1. e4 *"},
                                               {"b.pgn", "[Event \"B\"]\n\n1. d4 *\n"}}));
    // The plain twin has the line end that a.pgn lacks. Without one added at the join, the text
    // would run on as "*[Event" and the second tag would not begin a line.
    const std::string plain =
        write("two.pgn", "[Event \"A\"]\n\n1. e4 *\n[Event \"B\"]\n\n1. d4 *\n");
    EXPECT_EQ(listed(zip), listed(plain));
    // The heading and two games. The comparison above would also hold if both lists lacked the
    // same game.
    EXPECT_EQ(listed(zip).size(), 3u);
}

TEST_F(PgnSource, DamagedDataIsReportedAsSuch) {
    const std::string gzip = packed(Packing::Gzip, kFiles);
    const std::string xz = packed(Packing::Xz, kFiles);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each case breaks at a different place. The garbled gzip keeps its 10-byte fixed header, so
    // the fault shows only in the data after it. The cut xz loses its 12-byte footer and some
    // bytes before it, and the cut zip loses the central directory at its end.
    const std::vector<Case> cases = {
        {"cut.pgn.gz", gzip.substr(0, gzip.size() / 2)},
        {"garbled.pgn.gz", gzip.substr(0, 10) + std::string(200, '\x55')},
        {"cut.pgn.xz", xz.substr(0, xz.size() - 20)},
        {"text.pgn.gz", packed(Packing::Plain, kFiles)}, // named compressed, but plain text
        {"cut.zip", packed(Packing::Zip, kFiles).substr(0, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.name, c.bytes);
        PgnFile::Failure failure = PgnFile::Failure::None;
        listed(path, &failure);
        EXPECT_EQ(failure, PgnFile::Failure::Damaged);
        FakeUi ui;
        const PgnFile file = PgnFile::open(path, ui);
        EXPECT_EQ(file.failure(), PgnFile::Failure::Damaged);
        // Exactly one message is expected, and it comes from open: the listing before it was given
        // no ui.
        EXPECT_EQ(ui.messages(), std::vector<std::string>{"Cannot read it"});
        // The heading row stays even when nothing could be read.
        EXPECT_EQ(file.rows().size(), 1u);
    }
    // Compressed nothing is an empty text.
    PgnFile::Failure failure = PgnFile::Failure::Damaged;
    EXPECT_EQ(listed(write("empty.pgn.gz", packed(Packing::Gzip, {{"x", ""}})), &failure).size(),
              1u);
    EXPECT_EQ(failure, PgnFile::Failure::None);
}

TEST_F(PgnSource, Utf16InsideACompressedFileIsConverted) {
    std::string utf16 = "\xFF\xFE";
    // Little-endian UTF-16 puts a zero byte after each ASCII character, so '[' becomes 5B 00. The
    // string_view leaves out the literal's closing zero, which a loop over the array itself would
    // add to the text.
    for (char c : std::string_view("[Event \"X\"]\n\n1. e4 *\n")) utf16 += {c, '\0'};
    const std::string path = write("wide.pgn.bz2", packed(Packing::Bzip2, {{"x", utf16}}));
    EXPECT_EQ(listed(path), (std::vector<std::string>{"#|Line|  Details", "1|1|X"}));
    FakeUi ui;
    // The game's text comes back with CR LF although the source has bare line feeds.
    EXPECT_EQ(PgnFile::open(path, ui).gameText(1), "[Event \"X\"]\r\n\r\n1. e4 *\r\n");
}

TEST(PgnSourceNames, SuffixesAndStems) {
    struct Case {
        const char* path;
        bool pgn;
        const char* stem;
        PgnCompression named;
    };
    // Case doesn't matter in the suffixes, and the directory is dropped from the stem. A .zip
    // counts as PGN without .pgn in its name, but club.tar.gz does not and loses only its .gz. A
    // name with no known suffix, such as 0001.ZRK, is kept whole.
    const Case cases[] = {
        {"club.pgn", true, "club", PgnCompression::None},
        {"dir/Club.PGN.GZ", true, "Club", PgnCompression::Gzip},
        {"club.pgn.bz2", true, "club", PgnCompression::Bzip2},
        {"club.pgn.xz", true, "club", PgnCompression::Xz},
        {"club.pgn.zst", true, "club", PgnCompression::Zstd},
        {"club.zip", true, "club", PgnCompression::Zip},
        {"club.tar.gz", false, "club.tar", PgnCompression::Gzip},
        {"0001.ZRK", false, "0001.ZRK", PgnCompression::None},
        {"-", false, "stdin", PgnCompression::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isPgnFileName(c.path), c.pgn);
        EXPECT_EQ(pgnFileStem(c.path), c.stem);
        EXPECT_EQ(compressionNamedBy(c.path), c.named);
    }
    EXPECT_TRUE(isStandardInput("-"));
    // Only the bare dash means standard input, so a file really named "-" can be reached as "./-".
    EXPECT_FALSE(isStandardInput("./-"));
}

} // namespace
} // namespace zrk
