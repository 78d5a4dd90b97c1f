/*
 * Checks the three ways a position leaves the program as text: a FEN line, a plain character
 * diagram and a diagram in the characters of a chess font. Moves played on the fixture's session
 * set up the FEN cases, while the diagrams are mostly made straight from a board. The functions
 * that write are also checked for delivering the same text to the clipboard and the email memo.
 */
#include "interchange/position_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "export_fixture.h"

namespace zrk {
namespace {

using Lines = std::vector<std::string>;
using testing::ExportFixture;

struct PositionTextTest : ExportFixture {};

TEST_F(PositionTextTest, FenAfterMoves) {
    struct Row {
        const char* name;
        std::vector<std::string> moves;
        const char* fen;
    };
    // The en passant square follows every double step, even when no pawn can capture there, as
    // with e3 after 1.e4. The clock counts half-moves since the last pawn move or capture: four
    // knight moves give 4, and O-O right after dxc6 gives 1. Castling rights stay lost when a king
    // returns home, and a rook move costs only its own side's wing.
    const Row rows[] = {
        {"initial", {}, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        {"after 1.e4", {"e4"}, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
        {"a black double step",
         {"Nf3", "d5"},
         "rnbqkbnr/ppp1pppp/8/3p4/8/5N2/PPPPPPPP/RNBQKB1R w KQkq d6 0 2"},
        {"knight moves only",
         {"Nf3", "Nf6", "Nc3", "Nc6"},
         "r1bqkb1r/pppppppp/2n2n2/8/8/2N2N2/PPPPPPPP/R1BQKB1R w KQkq - 4 3"},
        {"a capture",
         {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Bxc6"},
         "r1bqkbnr/1ppp1ppp/p1B5/4p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 0 4"},
        {"castling does not reset the clock",
         {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Bxc6", "dxc6", "O-O"},
         "r1bqkbnr/1pp2ppp/p1p5/4p3/4P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 1 5"},
        {"kings moved and back",
         {"e4", "e5", "Ke2", "Ke7", "Ke1", "Ke8"},
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w - - 4 4"},
        {"one rook moved",
         {"h4", "a5", "Rh2", "Ra6"},
         "1nbqkbnr/1ppppppp/r7/p7/7P/8/PPPPPPPR/RNBQKBN1 w Qk - 2 3"},
    };
    for (const Row& row : rows) {
        // All rows share one session, so each needs a new start node; otherwise its moves would
        // continue from the previous row's last position.
        session.tree.modified = false;
        session.newStartNode(false);
        playAll(row.moves);
        EXPECT_EQ(fenText(session), row.fen) << row.name;
    }
}

TEST_F(PositionTextTest, FenUsesTheLanguagesLetters) {
    session.setLanguage(Language::German);
    // Two ranks of eight letters, each with its slash, make the 18 characters.
    EXPECT_EQ(fenText(session).substr(0, 18), "tsldklst/bbbbbbbb/");
    writeFen(session, clipboard, &email);
    // Only the piece letters are translated; the side to move and the castling rights keep their
    // English letters. The written text ends in a line break, which fenText does not add.
    EXPECT_EQ(clipboard.text(), "tsldklst/bbbbbbbb/8/8/8/8/BBBBBBBB/TSLDKLST w KQkq - 0 1\r\n");
    EXPECT_EQ(email.memo, clipboard.text());
}

TEST_F(PositionTextTest, TextPicture) {
    const Lines initial = boardTextPicture(initialBoard(), Language::English);
    // Two borders, eight ranks, seven separators and the file letters make 18 lines, so rank r
    // stands at index 1 + 2 * (8 - r), which puts rank 1 at 15.
    ASSERT_EQ(initial.size(), 18u);
    EXPECT_EQ(initial[0], "  ---------------------------------");
    EXPECT_EQ(initial[1], "8 | r   n   b   q   k   b   n   r |");
    EXPECT_EQ(initial[2], "  |---+---+---+---+---+---+---+---|");
    EXPECT_EQ(initial[15], "1 | R   N   B   Q   K   B   N   R |");
    EXPECT_EQ(initial[16], initial[0]);
    EXPECT_EQ(initial[17], "    a   b   c   d   e   f   g   h");
    // The line of file letters is left out because it has no right edge and is shorter.
    for (const std::string& line : Lines(initial.begin(), initial.end() - 1))
        EXPECT_EQ(line.size(), 35u);

    const Lines empty = boardTextPicture(emptyBoard(), Language::English);
    for (int rank = 8; rank >= 1; --rank)
        EXPECT_EQ(empty[static_cast<size_t>(1 + 2 * (8 - rank))],
                  std::to_string(rank) + " |" + std::string(31, ' ') + "|");
    EXPECT_EQ(boardTextPicture(initialBoard(), Language::French)[1],
              "8 | t   c   f   d   r   f   c   t |");
}

struct FigurineTest : ExportFixture {
    // The process id keeps test runs going on at the same time out of each other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zrk_tra_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string writeTra(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir / name;
        // Binary mode keeps the line ends exactly as the test spells them.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Light squares by code in lower case, dark in upper case.
    const std::string font = "chess font\r\nabcdefghijklmno\r\nABCDEFGHIJKLMNO\r\nx-_[]1234\r\n";
};

TEST_F(FigurineTest, PicturesFromATranslationFile) {
    const std::string path = writeTra("font.tra", font);
    FigurineOptions options;
    ASSERT_TRUE(writeFigurinePicture(session, path, options, clipboard, &email));
    // The codes run a for an empty square, b to g for White's pawn, rook, knight, bishop, queen
    // and king, and h to m for Black's. a8 is light, so its rook is i, while b8 is dark and its
    // knight J. The border characters follow in the font's last line.
    EXPECT_EQ(clipboard.text(), "1--------2\r\n"
                                "[iJkLmKjI]\r\n"
                                "[HhHhHhHh]\r\n"
                                "[aAaAaAaA]\r\n"
                                "[AaAaAaAa]\r\n"
                                "[aAaAaAaA]\r\n"
                                "[AaAaAaAa]\r\n"
                                "[bBbBbBbB]\r\n"
                                "[CdEfGeDc]\r\n"
                                "3________4\r\n");
    EXPECT_EQ(email.memo, clipboard.text());

    // From Black's side without a border the first row is White's first rank from h1 to a1.
    options.whiteAtBottom = false;
    options.withBorder = false;
    const FontTranslation tra = *parseFontTranslation(font);
    EXPECT_EQ(figurinePicture(initialBoard(), tra, options).front(), "cDeGfEdC");
    options.reversedKnights = true;
    // Only the g-file knight changes to the extra codes, n for White and o for Black; the b-file
    // knight keeps its usual one.
    EXPECT_EQ(figurinePicture(initialBoard(), tra, options).front(), "cNeGfEdC");
    EXPECT_EQ(figurinePicture(initialBoard(), tra, options).back(), "IoKmLkJi");
    EXPECT_EQ(figurinePicture(initialBoard(), tra, options).size(), 8u);
}

TEST_F(FigurineTest, ShortLinesReadAsQuestionMarks) {
    const FontTranslation tra = *parseFontTranslation("x\nab\nAB\n\n");
    EXPECT_EQ(figurinePicture(emptyBoard(), tra, {}).front(), "??????????");
    EXPECT_EQ(figurinePicture(emptyBoard(), tra, {})[1], "?aAaAaAaA?");
    // Row 1 is Black's back rank, whose codes all lie beyond the two given, so pieces and border
    // alike become question marks.
    EXPECT_EQ(figurinePicture(initialBoard(), tra, {})[1], std::string(10, '?'));
}

// A font's characters are Windows-1252, one byte each; the picture is UTF-8 text like any other,
// so two of them side by side never read as one character.
TEST_F(FigurineTest, FontCharactersAboveAsciiBecomeUtf8) {
    const FontTranslation tra = *parseFontTranslation("x\n\xC3\n\xA9\n\n");
    EXPECT_EQ(figurinePicture(emptyBoard(), tra, {})[1],
              "?\xC3\x83\xC2\xA9\xC3\x83\xC2\xA9\xC3\x83\xC2\xA9\xC3\x83\xC2\xA9?"); // Ã©, not é
}

TEST_F(FigurineTest, MissingOrShortFileLeavesTheClipboardAlone) {
    clipboard.setText("before");
    // The fourth line has to exist, although it may be empty, as the test of short lines shows.
    const std::string threeLines =
        writeTra("short.tra", "x\r\nabcdefghijklmno\r\nABCDEFGHIJKLMNO\r\n");
    for (const std::string& path : {(dir / "none.tra").string(), threeLines}) {
        EXPECT_FALSE(writeFigurinePicture(session, path, {}, clipboard, &email));
    }
    EXPECT_EQ(ui.messages(), (Lines{kTraFailure, kTraFailure}));
    EXPECT_EQ(clipboard.text(), "before");
    EXPECT_TRUE(email.attempts.empty());
}

} // namespace
} // namespace zrk
