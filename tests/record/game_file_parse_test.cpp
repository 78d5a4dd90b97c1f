#include "record/game_file_parse.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace zrk {
namespace {

// One line of a game file: the fields joined by the separator, ended by CR LF.
std::string line(std::initializer_list<const char*> fields) {
    std::string text;
    bool first = true;
    for (const char* field : fields) {
        // The flag, not an empty text, decides about the separator, so a leading empty field still
        // gets one: {"", "x"} gives the separator and then x.
        if (!first) text += '\x1C';
        text += field;
        first = false;
    }
    return text + "\r\n";
}

// Eight fields make seven separators. In the last field, D is the draw and w says that White was
// the side played.
const std::string kHeader = line({"Smith", "Jones", "Cup", "01/02/1996", "", "R1", "", "Dw"});
// Fields in order: id, parent, first child, next sibling, game flag, received, sent, comment, long
// move, short move, days. Node 3 hangs under node 2, has no child (0) and is its own next sibling,
// which makes a ring of one.
const std::string kBlack = line({"3", "2", "0", "3", "T", "", "", "", " e7-e5", " e5", "-1"});
const std::string kWhite = line({"2", "1", "3", "2", "T", "a", "b", "c", " e2-e4", " e4", "4"});
const std::string kStart = line({"1", "0", "2", "0", "T", "", "", "", "Start node", "Start", "-1"});

// What a node line is expected to give.
struct NodeRow {
    NodeId id;
    // An empty optional stands for link text that is no number, while 0 is a number that was read
    // and means no such node; the comparison keeps the two apart.
    std::optional<long> parent, firstChild, nextSibling;
    const char* longMove;
    const char* shortMove;
    // -1 is expected when the file says so, when the line has no days field and when that field is
    // damaged.
    std::int16_t days;
};

struct ParseCase {
    const char* name;
    std::string text;
    GameFileStage stage;
    std::string detail;
    // Eight fields give 6 here, and a line of only three gives 2, because its third field has no
    // separator after it.
    int headerFields;
    std::vector<NodeRow> nodes; // as far as the parse got
    std::vector<std::string> extensionLines;
};

std::vector<ParseCase> parseCases() {
    // Squares run file by file, rank 1 to 8 within each, so e1 is at 4 * 8 + 0 = 32 and e8 at 39.
    const std::string squares(64, '0');
    std::string setUpBoard = squares;
    setUpBoard[4 * 8 + 0] = '6'; // a white king on e1
    setUpBoard[4 * 8 + 7] = '<'; // and a black one on e8 ('0' + 12)
    // Damaged rows also fix what survives: a count of 4 over three node lines is refused before a
    // node is read, a repeated id keeps only the first node 2, and a bad days field still leaves
    // its node in the result with -1.
    return {
        {"two moves",
         kHeader + "3 LEW*\r\n" + kBlack + kWhite + kStart,
         GameFileStage::None,
         "",
         6,
         {{3, 2, 0, 3, " e7-e5", " e5", -1},
          {2, 1, 3, 2, " e2-e4", " e4", 4},
          {1, 0, 2, 0, "Start node", "Start", -1}},
         {}},
        {"without short forms the short form is a mark",
         kHeader + "1 EW\r\n" + line({"1", "0", "0", "0", "T", "", "", "", "Start node"}),
         GameFileStage::None,
         "",
         6,
         {{1, 0, 0, 0, "Start node", "#", -1}},
         {}},
        {"a link that is no number is read as none; building the game refuses it",
         kHeader + "1 LEW*\r\n" + line({"1", "x", "0", "0", "T", "", "", "", "S", "S", "-1"}),
         GameFileStage::None,
         "",
         6,
         {{1, std::nullopt, 0, 0, "S", "S", -1}},
         {}},
        {"extension lines after the start node",
         kHeader + "1 LEW*A\r\n" + line({"1", "0", "0", "0", "T", "", "", "", "S", "S", "-1"}) +
             line({"T", "Event", "Cup"}) + line({"N", "1", "14"}),
         GameFileStage::None,
         "",
         6,
         {{1, 0, 0, 0, "S", "S", -1}},
         {"T\x1C"
          "Event\x1C"
          "Cup",
          "N\x1C"
          "1\x1C"
          "14"}},
        {"a set-up start",
         kHeader + "1 LEW*#12H7\r\n" + setUpBoard + "\r\nF3\r\n" + kStart,
         GameFileStage::None,
         "",
         6,
         {{1, 0, 2, 0, "Start node", "Start", -1}},
         {}},
        {"no lines", "", GameFileStage::Lines, "", 0, {}, {}},
        {"line 1 short of separators",
         line({"Smith", "Jones", "Cup"}) + "1 LEW*\r\n" + kStart,
         GameFileStage::HeaderLine,
         "",
         2,
         {},
         {}},
        {"more nodes counted than there are lines",
         kHeader + "4 LEW*\r\n" + kBlack + kWhite + kStart,
         GameFileStage::Options,
         "",
         6,
         {},
         {}},
        {"a set-up board with an unknown piece",
         kHeader + "1 LEW*#\r\n" + std::string(64, '?') + "\r\nT0\r\n" + kStart,
         GameFileStage::Options,
         "",
         6,
         {},
         {}},
        {"an id twice",
         kHeader + "3 LEW*\r\n" + kWhite + kWhite + kStart,
         GameFileStage::NodeLines,
         "Node 2",
         6,
         {{2, 1, 3, 2, " e2-e4", " e4", 4}},
         {}},
        {"damaged days taken",
         kHeader + "2 LEW*\r\n" +
             line({"2", "1", "0", "2", "T", "", "", "", " e2-e4", " e4", "?"}) + kStart,
         GameFileStage::NodeLines,
         "Elapsed",
         6,
         {{2, 1, 0, 2, " e2-e4", " e4", -1}},
         {}},
    };
}

TEST(GameFileParse, TextsBecomePlainValuesUpToTheirFirstDamage) {
    for (const ParseCase& c : parseCases()) {
        SCOPED_TRACE(c.name);
        const ParsedGameFile file = parseGameFile(c.text);
        EXPECT_EQ(file.damage.stage, c.stage);
        EXPECT_EQ(file.damage.detail, c.detail);
        EXPECT_EQ(file.head.headerFields, c.headerFields);
        // The loop below indexes file.nodes by the expected count, so a shorter result has to stop
        // the test here.
        ASSERT_EQ(file.nodes.size(), c.nodes.size());
        for (size_t i = 0; i < c.nodes.size(); ++i) {
            SCOPED_TRACE("node line " + std::to_string(i));
            const ParsedNodeLine& node = file.nodes[i];
            const NodeRow& row = c.nodes[i];
            EXPECT_EQ(node.id, row.id);
            EXPECT_EQ(node.links[0], row.parent);
            EXPECT_EQ(node.links[1], row.firstChild);
            EXPECT_EQ(node.links[2], row.nextSibling);
            EXPECT_EQ(node.longMove, row.longMove);
            EXPECT_EQ(node.shortMove, row.shortMove);
            EXPECT_EQ(node.daysTaken, row.days);
        }
        // Copying into std::string gives both sides the same type for the comparison.
        EXPECT_EQ(std::vector<std::string>(file.extensionLines.begin(), file.extensionLines.end()),
                  c.extensionLines);
    }
}

TEST(GameFileParse, HeaderOptionsAndNodeTextsAreRead) {
    const std::string text = kHeader + "3 LEW*\r\n" + kBlack + kWhite + kStart;
    const ParsedGameFile file = parseGameFile(text);
    const GameFileHead& head = file.head;
    EXPECT_EQ(head.header.white, "Smith");
    EXPECT_EQ(head.header.black, "Jones");
    EXPECT_EQ(head.header.tournament, "Cup");
    EXPECT_EQ(head.header.startDate, "01/02/1996");
    EXPECT_EQ(head.header.myReference, "R1");
    EXPECT_EQ(head.header.result, GameResult::Draw);
    EXPECT_EQ(head.header.iPlayed, SidePlayed::White);
    EXPECT_EQ(head.count, 3);
    // The count ends at its last digit, so the letters keep the space after it: "3 LEW*" splits
    // into 3 and " LEW*".
    EXPECT_EQ(head.letters, " LEW*");
    // The star announces the short forms and L the days field.
    EXPECT_TRUE(head.shortFormsValid);
    EXPECT_TRUE(head.daysField);
    EXPECT_FALSE(head.setUp || head.compressed || head.excludedFromLibrary || head.utf8);
    // Nodes stay in file order, highest id first here, so index 1 is node 2 and not the start
    // node.
    const ParsedNodeLine& white = file.nodes[1];
    EXPECT_TRUE(white.isGame);
    EXPECT_EQ(white.received, "a");
    EXPECT_EQ(white.sent, "b");
    EXPECT_EQ(white.comment, "c");
    EXPECT_EQ(white.linkTexts[0], "1");
}

TEST(GameFileParse, SetUpBlockAndTextEncodings) {
    std::string board(64, '0');
    board[4 * 8 + 0] = '6';
    board[4 * 8 + 7] = '<';
    // After the # come move number 12 and, behind H, clock 7; the X that follows must still count
    // as an option letter. In the line after the board, F means Black moves first and 3 is the
    // start flags. The count of 1 covers node lines only, not these two.
    const std::string setUpText = kHeader + "1 LEW*#12H7X\r\n" + board + "\r\nF3\r\n" + kStart;
    const ParsedGameFile setUp = parseGameFile(setUpText);
    ASSERT_EQ(setUp.damage.stage, GameFileStage::None);
    EXPECT_TRUE(setUp.head.setUp);
    EXPECT_FALSE(setUp.head.whiteStarts);
    EXPECT_EQ(setUp.head.startFlags, 3);
    EXPECT_EQ(setUp.head.firstMoveNumber, 12);
    EXPECT_EQ(setUp.head.halfmoveClock, 7);
    EXPECT_TRUE(setUp.head.excludedFromLibrary);
    EXPECT_EQ(setUp.head.startBoard[static_cast<size_t>(cellIndex(5, 1))], WhiteKing);
    EXPECT_EQ(setUp.head.startBoard[static_cast<size_t>(cellIndex(5, 8))], BlackKing);

    // Windows-1252 unless line 2 says UTF-8; either way the values are UTF-8.
    const std::string cp1252 = line({"Andr\xE9", "", "", "", "", "", "", "Uw"});
    const std::string cp1252Text = cp1252 + "1 LEW*\r\n" + kStart;
    // The single byte E9 becomes the two bytes C3 A9.
    EXPECT_EQ(parseGameFile(cp1252Text).head.header.white, "Andr\xC3\xA9");
    const std::string utf8 = line({"Andr\xC3\xA9", "", "", "", "", "", "", "Uw"});
    // With U among the letters the bytes must pass unchanged; converting them again as
    // Windows-1252 would turn the two bytes of the last letter into four.
    const std::string utf8Text = utf8 + "1 LEW*U\r\n" + kStart;
    const ParsedGameFile read = parseGameFile(utf8Text);
    EXPECT_TRUE(read.head.utf8);
    EXPECT_EQ(read.head.header.white, "Andr\xC3\xA9");
}

} // namespace
} // namespace zrk
