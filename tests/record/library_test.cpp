// The position library: the key, the two files byte for byte, creation, loading, look-up, the
// disabling of saved games and the update of an existing library.
#include "record/library.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/quiet_ui.h"
#include "record/game_file.h"
#include "record/library_build.h"
#include "record/library_files.h"
#include "record/play_moves.h"
#include "record/session.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;
using testing::playLongMove;

constexpr std::uint32_t kStamp = 1000000000; // 0x3B9ACA00

// Sets the access and the modification time to a whole second, so a test can predict the stamp
// stored for the file.
void setStamp(const fs::path& path, long seconds = kStamp) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A failed read marks the test as failed but still returns, so the comparison that follows runs on
// whatever was read.
std::string bytesOf(const fs::path& path) {
    std::string bytes;
    EXPECT_TRUE(readWholeFile(path.string(), bytes)) << path;
    return bytes;
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// can be read back by the next one.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A game file made as the program makes one: the moves played from the start, each list of
// moves a line from the start node, later lines branching where they leave the earlier ones.
struct GameSpec {
    std::vector<std::vector<std::string>> lines;
    GameResult result = GameResult::Unknown;
    SidePlayed played = SidePlayed::White;
    bool excluded = false;
};

// Plays each line from the start node and saves the game. A move that an earlier line already
// holds leads into its node, so {e4 e5} and {e4 c5} share node 2 and give nodes 3 and 4 below it.
// The file's time is that of the save until setStamp changes it.
void writeGame(const fs::path& path, const GameSpec& spec) {
    QuietUi ui;
    Session session(ui);
    session.newStartNode(false);
    for (const auto& line : spec.lines) {
        session.goToNode(session.tree.startNode, false);
        for (const std::string& move : line) playLongMove(session, move);
    }
    session.header.result = spec.result;
    session.header.iPlayed = spec.played;
    session.header.excludedFromLibrary = spec.excluded;
    fs::create_directories(path.parent_path());
    ASSERT_EQ(saveGame(session, path.string()), SaveOutcome::Saved);
}

// Builds the expected LibFile1 record by hand, apart from the code under test: a length byte, the
// text, zeros up to byte 123, then the stamp in bytes 124 to 127, lowest byte first. kStamp is
// stored as 00 CA 9A 3B. The text may have at most 123 characters, or it would run into the stamp.
std::string file1Record(const std::string& text, std::uint32_t stamp) {
    std::string record(128, '\0');
    record[0] = static_cast<char>(text.size());
    record.replace(1, text.size(), text);
    // The replacement above puts in as many characters as it takes out, so the record is still 128
    // bytes long and these offsets hold.
    for (int i = 0; i < 4; ++i) record[124 + i] = static_cast<char>((stamp >> (8 * i)) & 0xFF);
    return record;
}

// Builds the expected 16 bytes of a LibFile2 record: file number and node id in four bytes each,
// lowest byte first, then the eight bytes of the key. The caller gives the key bytes in file
// order, which is also lowest first: the start position's 0x7554b0f696b75475 would be 75 54 B7 96
// F6 B0 54 75.
std::string file2Record(int file, int node, const std::string& keyBytes) {
    std::string record;
    for (int value : {file, node})
        for (int i = 0; i < 4; ++i) record += static_cast<char>((value >> (8 * i)) & 0xFF);
    return record + keyBytes;
}

struct Library : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's files.
    // Tests within one process share the path, so SetUp empties it first.
    fs::path dir = fs::temp_directory_path() / ("zrk_library_" + std::to_string(::getpid()));
    PositionLibrary library;

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }

    // a.zrk: 1.e4 e5 with the Variation 1...c5; c.zrk excluded; sub/b.zrk: 1.d4 d5 with the
    // other first move 1.c4.
    void writeFixture() {
        writeGame(dir / "a.zrk", {{{" e2-e4", " e7-e5"}, {" e2-e4", " c7-c5"}},
                                  GameResult::WhiteWin,
                                  SidePlayed::White});
        writeGame(dir / "c.zrk", {{{" g2-g3"}}, GameResult::Draw, SidePlayed::White, true});
        writeGame(dir / "sub" / "b.zrk",
                  {{{" d2-d4", " d7-d5"}, {" c2-c4"}}, GameResult::Draw, SidePlayed::Black});
        // Comes after all the writes, because a save gives the file the current time and the
        // expected records hold kStamp.
        for (const char* name : {"a.zrk", "c.zrk", "sub/b.zrk"}) setStamp(dir / name);
    }
};

TEST(PositionKey, FoldsFilesPairwiseAndIgnoresTheSideToMove) {
    Position start;
    resetPosition(start, StartSetup{});
    // Keys are stored in LibFile2, so the value is fixed here: with another way of computing it,
    // the positions of existing library files would no longer be found.
    EXPECT_EQ(positionKey(start), 0x7554b0f696b75475ull);
    Position blackToMove = start;
    // An odd ply count means Black is to move; the key stays the same.
    blackToMove.plyCount = 1;
    EXPECT_EQ(positionKey(blackToMove), positionKey(start));
    Position castled = start;
    castled.castlingLost = WhiteKingMoved | H8Touched;
    // The castling flags enter the key by exclusive or from bit 16 upwards; the two set here make
    // 33 together.
    EXPECT_EQ(positionKey(castled), positionKey(start) ^ (PositionKey{33} << 16));
    Position enPassant = start;
    enPassant.enPassantFile = 5;
    // The en passant file enters the same way from bit 32, clear of the castling bits.
    EXPECT_EQ(positionKey(enPassant), positionKey(start) ^ (PositionKey{5} << 32));
}

TEST_F(Library, CreationWritesBothFilesRecordByRecord) {
    writeFixture();
    const CreationResult created = createLibrary(library, dir.string(), kDefaultAnalysisDepth);
    EXPECT_EQ(created.writeError, "");
    EXPECT_EQ(created.report, (std::vector<std::string>{"Excluding " + path("c.zrk")}));
    // The excluded c.zrk gets no record and takes no number, so sub/b.zrk is game 2. The letters
    // after the blank are the result and the side played: "Ww" for a White win played as White,
    // "Db" for a draw played as Black.
    EXPECT_EQ(bytesOf(dir / "LibFile1.dat"), file1Record(path("a.zrk") + " Ww", kStamp) +
                                                 file1Record(path("sub/b.zrk") + " Db", kStamp));
    // Children before their parent, the ring from the first child; 1.c4 is not indexed.
    EXPECT_EQ(bytesOf(dir / "LibFile2.dat"),
              file2Record(1, 3, "\x75\x54\xb7\x96\xde\xba\x54\x75") +     // 1.e4 e5
                  file2Record(1, 4, "\x75\x54\x8f\x98\xe6\xb4\x54\x75") + // 1.e4 c5
                  file2Record(1, 2, "\x75\x54\xb7\x96\xe6\xb4\x54\x75") + // 1.e4
                  file2Record(2, 3, "\x75\x54\xbd\xbe\xf6\xb0\x54\x75") + // 1.d4 d5
                  file2Record(2, 2, "\x75\x54\xb3\x86\xf6\xb0\x54\x75")); // 1.d4
    EXPECT_EQ(library.summary(), "Library information from 2 files, 5 positions.");

    // Loading gives the lists the creation left, in the same order.
    const std::vector<LibraryPosition> made = library.positions();
    // A separate library object, so nothing the creation left in memory can stand in for what the
    // files hold.
    PositionLibrary loaded;
    ASSERT_TRUE(loadLibrary(loaded, dir.string()).loaded);
    EXPECT_EQ(loaded.libraryFiles(), library.libraryFiles());
    ASSERT_EQ(loaded.positions().size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(loaded.positions()[i].fileNumber, made[i].fileNumber);
        EXPECT_EQ(loaded.positions()[i].nodeId, made[i].nodeId);
        EXPECT_EQ(loaded.positions()[i].key, made[i].key);
    }
}

// The edge cases of the library, each on a collection of its own.
TEST_F(Library, EdgeCases) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, GameSpec>> games;
        // Half-moves indexed below the first move, so 0 still gives one position per game. It is
        // one less than the depth in the first case's name.
        int depth;
        std::string summary;
        std::vector<std::int32_t> nodes; // of the positions, newest first
    };
    const GameResult W = GameResult::WhiteWin;
    const SidePlayed w = SidePlayed::White;
    // Node ids follow the order of play, with the start node as 1. In the third case 1.e4 e5 are
    // nodes 2 and 3, and the lines from 1.d4 and 1.Nf3 get later ids that must not appear. In the
    // fourth, depth 2 takes nodes 2, 3 and 4 and leaves out node 5.
    const std::vector<Case> cases = {
        {"no game files", {}, 23, "Library information from 0 files, 0 positions.", {}},
        {"depth 1 gives the position after the first move only",
         {{"a.zrk", {{{" e2-e4", " e7-e5", "Ng1-f3"}}, W, w}},
          {"b.zrk", {{{" d2-d4", " d7-d5"}}, W, w}}},
         0,
         "Library information from 2 files, 2 positions.",
         {2, 2}},
        {"the other first move adds nothing",
         {{"a.zrk", {{{" e2-e4", " e7-e5"}, {" d2-d4", " d7-d5"}, {"Ng1-f3"}}, W, w}}},
         23,
         "Library information from 1 files, 2 positions.",
         {2, 3}},
        {"the depth counts half-moves below the first",
         {{"a.zrk", {{{" e2-e4", " e7-e5", "Ng1-f3", "Nb8-c6"}}, W, w}}},
         2,
         "Library information from 1 files, 3 positions.",
         {2, 3, 4}},
        {"an excluded game adds nothing",
         {{"a.zrk", {{{" e2-e4"}}, W, w, true}}},
         23,
         "Library information from 0 files, 0 positions.",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& [name, spec] : c.games) writeGame(dir / name, spec);
        // The same library object serves all the cases, so each creation must also drop the
        // positions of the case before.
        createLibrary(library, dir.string(), c.depth);
        EXPECT_EQ(library.summary(), c.summary);
        std::vector<std::int32_t> nodes;
        // A creation adds children before their parent, so reading the list backwards gives the
        // line in the order played, such as 2, 3, 4.
        for (auto it = library.positions().rbegin(); it != library.positions().rend(); ++it)
            nodes.push_back(it->nodeId);
        EXPECT_EQ(nodes, c.nodes);
    }
}

TEST_F(Library, IndexesFromTheGameChildWhenAVariationIsTheFirstChild) {
    // 1.c4 was played first, then 1.e4 e5 became the Game line: 1.e4 is indexed, 1.c4 is not.
    QuietUi ui;
    Session session(ui);
    playLongMove(session, " c2-c4");
    session.goToNode(session.tree.startNode, false);
    playLongMove(session, " e2-e4");
    playLongMove(session, " e7-e5");
    session.markGameToHere();
    // The case depends on this: the new Game line must not have moved 1.c4 from its place as first
    // child.
    ASSERT_EQ(session.tree.startNode->firstChild->longMove, " c2-c4");
    std::vector<std::int32_t> nodes;
    indexGame(session, 23, [&](std::int32_t id, PositionKey) { nodes.push_back(id); });
    // 1.c4 is node 2, 1.e4 node 3 and 1...e5 node 4; the child is reported before its parent.
    EXPECT_EQ(nodes, (std::vector<std::int32_t>{4, 3}));
}

TEST_F(Library, AGameIsNeverItsOwnHitAndASavedGameNoLongerHits) {
    // The position after 1.e4 e5 2.Nf3 Nc6 is reached twice in a.zrk and once in b.zrk.
    writeGame(dir / "a.zrk",
              {{{" e2-e4", " e7-e5", "Ng1-f3", "Nb8-c6"}, {" e2-e4", "Nb8-c6", "Ng1-f3", " e7-e5"}},
               GameResult::Draw,
               SidePlayed::Black});
    writeGame(
        dir / "b.zrk",
        {{{"Ng1-f3", "Nb8-c6", " e2-e4", " e7-e5"}}, GameResult::BlackWin, SidePlayed::Neither});
    createLibrary(library, dir.string(), 23);
    QuietUi ui;
    Session session(ui);
    for (const char* move : {" e2-e4", " e7-e5", "Ng1-f3", "Nb8-c6"}) playLongMove(session, move);
    // Both move orders of a.zrk and the one of b.zrk end in this position, so one key stands for
    // all three.
    const PositionKey key = positionKey(session.position());

    // The second argument names the game being shown, whose own positions are left out. Seen from
    // b.zrk, the two hits are both in a.zrk, once for each move order.
    const HitList fromB = library.lookupHits(key, path("b.zrk"));
    ASSERT_EQ(fromB.rows.size(), 2u);
    EXPECT_EQ(fromB.rows[0].result(), "\xC2\xBD-\xC2\xBD");
    EXPECT_EQ(fromB.rows[0].sidePlayed(), "Black");
    EXPECT_EQ(fromB.rows[0].directory(), dir.string() + "/");
    EXPECT_EQ(fromB.rows[0].name(), "a.zrk");
    EXPECT_EQ(fromB.buttonCaption(), "2 hits");
    // The total counts hits, not games: the one drawn game counts twice.
    EXPECT_EQ(fromB.totalText(), "0 White, 2 Drawn, 0 Black.");
    const HitList fromA = library.lookupHits(key, path("a.zrk"));
    ASSERT_EQ(fromA.rows.size(), 1u);
    EXPECT_EQ(fromA.rows[0].result(), "0-1");
    EXPECT_EQ(fromA.rows[0].sidePlayed(), "");
    // Four moves below start node 1 end at node 5, and the number is padded on the left to four
    // places.
    EXPECT_EQ(fromA.rows[0].nodeText(), "   5");
    EXPECT_EQ(fromA.buttonCaption(), "1 hit");

    // A save of b.zrk, as every save does, takes its positions out.
    session.setLibrary(&library);
    // With the flag off, the loss of the entries comes from the save itself and not from an
    // exclusion.
    session.header.excludedFromLibrary = false;
    ASSERT_EQ(saveGame(session, path("b.zrk")), SaveOutcome::Saved);
    EXPECT_EQ(library.lookupHits(key, path("a.zrk")).rows.size(), 0u);
    // The two positions of a.zrk are still there; only those of the saved game are gone.
    EXPECT_EQ(library.lookupHits(key, "").rows.size(), 2u);
}

TEST_F(Library, LoadLeavesOutAGameChangedSinceTheCreation) {
    writeFixture();
    createLibrary(library, dir.string(), 23);
    // The file keeps the time of this save, which differs from the kStamp recorded at the
    // creation.
    writeGame(dir / "sub" / "b.zrk", {{{" d2-d4"}}, GameResult::Draw, SidePlayed::Black});
    const LoadResult load = loadLibrary(library, dir.string());
    ASSERT_TRUE(load.loaded);
    EXPECT_EQ(load.omitted, (std::vector<std::string>{"b.zrk"}));
    // The entry is overwritten and not erased, since the positions name a game by its place in the
    // list and a gap would shift the games after it.
    EXPECT_EQ(library.libraryFiles()[1], "!");
    // The three positions left are those of a.zrk; the two of sub/b.zrk are not loaded.
    EXPECT_EQ(library.summary(), "Library information from 1 files, 3 positions.");
}

TEST_F(Library, LeavesOutWhatCannotBeIndexedAndSaysWhy) {
    // A path that does not fit the 123 characters of an entry, a game that cannot be read.
    const std::string deep(100, 'd');
    // The slashes, the 100 letters, "long.zrk" and " Ww" make 113 characters. The test directory's
    // own name adds more than 12, so the entry passes 123 wherever the temporary directory lies.
    writeGame(dir / deep / "long.zrk", {{{" e2-e4"}}, GameResult::WhiteWin, SidePlayed::White});
    writeBytes(dir / "broken.zrk", "not a game\r\n");
    writeGame(dir / "good.zrk", {{{" e2-e4"}}, GameResult::WhiteWin, SidePlayed::White});
    const CreationResult created = createLibrary(library, dir.string(), 23);
    EXPECT_EQ(created.report,
              (std::vector<std::string>{"Excluding " + path("broken.zrk") + " : cannot be read",
                                        "Excluding " + (dir / deep / "long.zrk").string() +
                                            " : path too long"}));
    // A game left out takes no number, so good.zrk is game 1 although it comes last.
    EXPECT_EQ(library.libraryFiles(), (std::vector<std::string>{path("good.zrk") + " Ww"}));
    EXPECT_EQ(bytesOf(dir / "LibFile1.dat").size(), 128u);
}

// A creation tries only the moves whose positions it indexes: a file damaged below them gives
// the positions of the sound file, one damaged among them is left out, as is a move stored twice.
TEST_F(Library, CreationChecksTheMovesOfTheIndexedPliesOnly) {
    // At depth 3 the Game line gives 1.e4 e5 2.Nf3 Nc6, the first move and three half-moves below
    // it; 1...c5 makes the fifth position. 3.Bb5 a6 lies beyond.
    const GameSpec game{
        {{" e2-e4", " e7-e5", "Ng1-f3", "Nb8-c6", "Bf1-b5", " a7-a6"}, {" e2-e4", " c7-c5"}},
        GameResult::WhiteWin,
        SidePlayed::White};
    writeGame(dir / "g.zrk", game);
    setStamp(dir / "g.zrk");
    const std::string sound = bytesOf(dir / "g.zrk");
    struct Case {
        const char* name;
        std::string from, to; // the damage: a field of the sound file replaced
        int depth;
        bool indexed;
    };
    // With a separator on both sides, the search matches the whole long-move field and not a piece
    // of some other text. Each replacement is as long as what it replaces, so nothing else in the
    // file moves.
    const std::string sep(1, kFieldSeparator);
    // The sound file must be the first row, because its records become the measure for the later
    // ones. The same damaged a6 is accepted at depth 3 and refused at depth 23, where the whole
    // line is played through.
    const std::vector<Case> cases = {
        {"sound", "", "", 3, true},
        // 6...a6 played from the empty a6, two plies below the indexed four.
        {"damaged below the plies", sep + " a7-a6" + sep, sep + " a6-a5" + sep, 3, true},
        {"damaged among the plies", sep + " a7-a6" + sep, sep + " a6-a5" + sep, 23, false},
        // 1...c5 stored as a second 1...e5.
        {"a move twice below one node", sep + " c7-c5" + sep, sep + " e7-e5" + sep, 3, false},
        {"a square off the board", sep + "Nb8-c6" + sep, sep + "Nb8-c9" + sep, 3, false},
    };
    std::string soundRecords;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = sound;
        if (!c.from.empty()) {
            const size_t at = bytes.find(c.from);
            // Without this check a change in the file's format could leave the case undamaged, or
            // make the replacement throw.
            ASSERT_NE(at, std::string::npos);
            bytes.replace(at, c.from.size(), c.to);
        }
        writeBytes(dir / "g.zrk", bytes);
        setStamp(dir / "g.zrk");
        const CreationResult created = createLibrary(library, dir.string(), c.depth);
        if (!c.indexed) {
            EXPECT_EQ(created.report, (std::vector<std::string>{"Excluding " + path("g.zrk") +
                                                                " : cannot be read"}));
            // Damage among the indexed moves costs the game all its positions, including those of
            // the sound moves before it.
            EXPECT_EQ(library.positionCount(), 0);
            continue;
        }
        EXPECT_TRUE(created.report.empty());
        EXPECT_EQ(library.positionCount(), 5); // 1.e4 e5 (1...c5) 2.Nf3 Nc6
        // Filled by the first case and then kept, so the damaged file that is still indexed is
        // compared with the sound one.
        if (soundRecords.empty()) soundRecords = bytesOf(dir / "LibFile2.dat");
        EXPECT_EQ(bytesOf(dir / "LibFile2.dat"), soundRecords);
    }
}

TEST_F(Library, APathWithBlanksIsSplitAtTheLastBlank) {
    writeGame(dir / "my games" / "x y.zrk",
              {{{" e2-e4"}}, GameResult::WhiteWin, SidePlayed::Black});
    createLibrary(library, dir.string(), 23);
    // The entry ends in "x y.zrk Wb". Cut at the first blank it would name a file that does not
    // exist, and the load would leave the game out.
    ASSERT_TRUE(loadLibrary(library, dir.string()).loaded);
    EXPECT_EQ(library.omittedCount, 0);
    QuietUi ui;
    Session session(ui);
    playLongMove(session, " e2-e4");
    const HitList hits = library.lookupHits(positionKey(session.position()), "");
    ASSERT_EQ(hits.rows.size(), 1u);
    EXPECT_EQ(hits.rows[0].directory(), (dir / "my games").string() + "/");
    EXPECT_EQ(hits.rows[0].name(), "x y.zrk");
    EXPECT_EQ(hits.rows[0].sidePlayed(), "Black");
    // Takes the bare path, without the blank and the two letters that the list holds after it.
    library.disableGameEntries((dir / "my games" / "x y.zrk").string());
    EXPECT_TRUE(library.lookupHits(positionKey(session.position()), "").rows.empty());
}

TEST_F(Library, DamagedFilesAreReadAsFarAsSoundOrRefused) {
    writeFixture();
    createLibrary(library, dir.string(), 23);
    const std::string file1 = bytesOf(dir / "LibFile1.dat");
    const std::string file2 = bytesOf(dir / "LibFile2.dat");
    std::string longLength = file1;
    // Byte 128 is the length byte of the second record. A text of 124 characters would reach into
    // the stamp, so the load refuses the whole library, not just this game.
    longLength[128] = static_cast<char>(124);
    std::string pastTheList = file2;
    // Records are 16 bytes long and the file number's lowest byte comes first, so this turns game
    // 2 into game 3 of a list of two.
    pastTheList[3 * 16] = 3; // the fourth record names a third game
    std::string beforeTheList = file2;
    beforeTheList[3 * 16] = 0;
    // A fixed seed gives the same junk in every run.
    std::mt19937 rng(7);
    std::string junk(5000, '\0');
    for (char& c : junk) c = static_cast<char>(rng());
    struct Case {
        const char* name;
        std::string file1, file2;
        bool loaded;
        long long games, positions;
    };
    // LibFile1 has 256 bytes, so a cut at 200 leaves one whole record; the reading of positions
    // then stops at the first one of game 2, after three. LibFile2 has 80 bytes, and a cut at 40
    // leaves two whole records. A bad file number also ends the reading, which keeps the three
    // records before it.
    const std::vector<Case> cases = {
        {"sound", file1, file2, true, 2, 5},
        {"LibFile1 cut inside a record", file1.substr(0, 200), file2, true, 1, 3},
        {"LibFile2 cut inside a record", file1, file2.substr(0, 40), true, 2, 2},
        {"a length byte over 123", longLength, file2, false, 0, 0},
        {"a file number past the list", file1, pastTheList, true, 2, 3},
        {"a file number below 1", file1, beforeTheList, true, 2, 3},
        {"LibFile1 junk", junk, file2, false, 0, 0},
        {"LibFile2 junk", file1, junk, true, 2, 0},
        {"LibFile2 empty", file1, "", true, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(dir / "LibFile1.dat", c.file1);
        writeBytes(dir / "LibFile2.dat", c.file2);
        // The library still holds the case before, so the zeros expected after a refusal show that
        // a failed load empties it.
        const LoadResult load = loadLibrary(library, dir.string());
        EXPECT_EQ(load.loaded, c.loaded);
        EXPECT_EQ(library.libraryLoaded, c.loaded);
        EXPECT_EQ(static_cast<long long>(library.libraryFiles().size()), c.games);
        EXPECT_EQ(library.positionCount(), c.positions);
    }
    // A missing LibFile2 is refused, while an empty one above loads as a library without
    // positions.
    fs::remove(dir / "LibFile2.dat");
    EXPECT_FALSE(loadLibrary(library, dir.string()).loaded);
    EXPECT_TRUE(library.libraryFiles().empty());
}

TEST_F(Library, TheGamePast32767KeepsItsNumber) {
    // 40,000 entries of one game file, and a position of game 32,768 and of game 40,000.
    writeGame(dir / "g.zrk", {{{" e2-e4"}}, GameResult::WhiteWin, SidePlayed::White});
    // The records carry the file's real stamp; with any other, the load would leave the games out
    // as changed.
    const auto stamp = fileTimeStamp(path("g.zrk"));
    ASSERT_TRUE(stamp);
    std::string file1, file2;
    // File numbers count from 1 in the order of these records. Kept in a signed 16-bit value,
    // 32768 would turn into -32768 and 40000 into -25536.
    for (int k = 0; k < 40000; ++k) appendLibFile1Record(file1, path("g.zrk") + " Ww", *stamp);
    appendLibFile2Record(file2, 32768, 2, 0x1234);
    appendLibFile2Record(file2, 40000, 7, 0x1234);
    writeBytes(dir / "LibFile1.dat", file1);
    writeBytes(dir / "LibFile2.dat", file2);
    ASSERT_TRUE(loadLibrary(library, dir.string()).loaded);
    EXPECT_EQ(library.summary(), "Library information from 40000 files, 2 positions.");
    EXPECT_EQ(library.positions()[0].fileNumber, 32768);
    EXPECT_EQ(library.positions()[1].fileNumber, 40000);
    // Both entries name the same path, yet they stay two hits, as they belong to different game
    // numbers.
    EXPECT_EQ(library.lookupHits(0x1234, "other.zrk").rows.size(), 2u);
}

// Random games with Variations, a few moves each from a few first moves, so many positions
// recur across games.
void writeRandomGames(const fs::path& dir, int count, std::mt19937& rng) {
    QuietUi ui;
    Session session(ui);
    for (int g = 0; g < count; ++g) {
        // One session makes all the games, so each must begin with a new start node or it would go
        // on in the tree of the last.
        session.newStartNode(false);
        for (int line = 0; line < 3; ++line) {
            GameNode* from = session.tree.startNode;
            // Branch from a random node of the Game line.
            for (int steps = static_cast<int>(rng() % 4); steps > 0 && from->firstChild; --steps)
                from = GameTree::gameChild(from);
            session.goToNode(from, false);
            for (int ply = 0; ply < 6; ++ply) {
                session.computeLegalMoves();
                // The line ends early at mate or stalemate, where there is no move to pick.
                if (session.ensureLegalMoves().empty()) break;
                // Choosing among the first three moves only keeps the games close together, so
                // that their positions meet.
                const size_t pick = rng() % std::min<size_t>(3, session.ensureLegalMoves().size());
                session.playEntry(session.ensureLegalMoves()[pick]);
            }
        }
        session.header.result = static_cast<GameResult>(rng() % 4);
        session.header.iPlayed = static_cast<SidePlayed>(rng() % 3);
        session.header.excludedFromLibrary = rng() % 10 == 0;
        // Every third game, from g0 on, goes into sub. The tests below rely on this when they name
        // g1, g2 and g4 in the top directory and g3 in sub.
        const fs::path file = dir / (g % 3 ? "" : "sub") / ("g" + std::to_string(g) + ".zrk");
        fs::create_directories(file.parent_path());
        ASSERT_EQ(saveGame(session, file.string()), SaveOutcome::Saved);
    }
}

// Compares the rows in order, so the same hits in another order fail. The size check ends only
// this function, before a shorter list could be read past its end; the calling test goes on.
void expectSameHits(const HitList& a, const HitList& b) {
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (size_t i = 0; i < a.rows.size(); ++i) {
        EXPECT_EQ(a.rows[i].directory() + a.rows[i].name(),
                  b.rows[i].directory() + b.rows[i].name());
        EXPECT_EQ(a.rows[i].nodeId, b.rows[i].nodeId);
        EXPECT_EQ(a.rows[i].result(), b.rows[i].result());
        EXPECT_EQ(a.rows[i].sidePlayed(), b.rows[i].sidePlayed());
    }
    EXPECT_EQ(a.totalText(), b.totalText());
}

TEST_F(Library, TheIndexFindsWhatTheScanFindsInTheSameOrder) {
    std::mt19937 rng(2024);
    writeRandomGames(dir, 60, rng);
    createLibrary(library, dir.string(), 23);
    // Both ways of looking up must pass over disabled entries, so some are made before the
    // comparison.
    library.disableGameEntries(path("g4.zrk"));
    ASSERT_GT(library.positionCount(), 500);
    size_t shared = 0;
    for (const LibraryPosition& position : library.positions()) {
        for (const std::string& shown : {std::string(), path("g1.zrk")}) {
            const HitList indexed = library.lookupHits(position.key, shown);
            expectSameHits(indexed, library.lookupHitsByScan(position.key, shown));
            // Counts look-ups with several hits, since with single hits the comparison would say
            // nothing about order.
            if (indexed.rows.size() > 1) ++shared;
        }
    }
    EXPECT_GT(shared, 100u); // the games do meet
    expectSameHits(library.lookupHits(42, ""), library.lookupHitsByScan(42, ""));
    // Positions added after a look-up are found by the next one, newest first.
    const std::vector<LibraryPosition> before = library.positions();
    // The new entries repeat existing keys under node ids raised by 1000, which tells them from
    // the old ones when the order of hits is compared.
    for (size_t i = 0; i < before.size(); i += 5)
        library.addPosition(before[i].fileNumber, static_cast<NodeId>(before[i].nodeId + 1000),
                            before[i].key);
    library.addPosition(1, 7, 42);
    // Steps of 4 against the 5 above check keys that just got another entry as well as keys that
    // may not have.
    for (size_t i = 0; i < before.size(); i += 4)
        expectSameHits(library.lookupHits(before[i].key, ""),
                       library.lookupHitsByScan(before[i].key, ""));
    expectSameHits(library.lookupHits(42, ""), library.lookupHitsByScan(42, ""));

    // Loaded from the files the index answers the same again.
    ASSERT_TRUE(loadLibrary(library, dir.string()).loaded);
    for (size_t i = 0; i < library.positions().size(); i += 7) {
        const PositionKey key = library.positions()[i].key;
        expectSameHits(library.lookupHits(key, ""), library.lookupHitsByScan(key, ""));
    }
}

// The load for one look-up gives the hits of a full load, changed games left out alike, and
// stops where a full load stops reading.
TEST_F(Library, ALoadForOneKeyFindsWhatAFullLoadFinds) {
    std::mt19937 rng(77);
    writeRandomGames(dir, 60, rng);
    createLibrary(library, dir.string(), 23);
    // The library holds the time of the save for these two games, so a different stamp makes them
    // count as changed.
    setStamp(dir / "g1.zrk", kStamp + 5); // changed since
    setStamp(dir / "sub" / "g3.zrk", kStamp + 5);
    const std::string file2 = bytesOf(dir / "LibFile2.dat");
    std::string cut = file2;
    // Overwrites the lowest byte of the file number in the middle record. There are at most 60
    // games, so 127 names none, and both loads must stop at that record.
    cut[(library.positions().size() / 2) * kLibFile2Record] = 127; // no game of that number
    for (const std::string& positions : {file2, cut}) {
        writeBytes(dir / "LibFile2.dat", positions);
        PositionLibrary full, one;
        const LoadResult fullLoad = loadLibrary(full, dir.string());
        ASSERT_TRUE(fullLoad.loaded);
        // The keys come from the uncut file, so with the cut one some belong to records beyond the
        // stop, which neither load may find.
        std::vector<PositionKey> keys{42};
        for (size_t i = 0; i < file2.size() / kLibFile2Record; i += 3)
            keys.push_back(libFile2Entry(file2, i).key);
        size_t omittedSeen = 0;
        // One library takes all these loads in turn, so each must replace what the key before it
        // left.
        for (const PositionKey key : keys) {
            const LoadResult oneLoad = loadLibraryForKey(one, dir.string(), key);
            ASSERT_TRUE(oneLoad.loaded);
            for (const std::string& name : oneLoad.omitted)
                EXPECT_TRUE(name == "g1.zrk" || name == "g3.zrk") << name;
            omittedSeen += oneLoad.omitted.size();
            for (const std::string& shown : {std::string(), path("g2.zrk")})
                expectSameHits(one.lookupHits(key, shown), full.lookupHits(key, shown));
        }
        // A load for one key need not meet a changed game, so omissions are only required over all
        // the keys together.
        EXPECT_GT(omittedSeen, 0u);
    }
    writeBytes(dir / "LibFile2.dat", file2);
    writeBytes(dir / "LibFile1.dat", std::string(128, '\x7F')); // a length byte over 123
    EXPECT_FALSE(loadLibraryForKey(library, dir.string(), 42).loaded);
    fs::remove(dir / "LibFile1.dat");
    EXPECT_FALSE(loadLibraryForKey(library, dir.string(), 42).loaded);
}

TEST_F(Library, FileStampsAreThoseOfTheWholePath) {
    writeFixture();
    // Gives b.zrk a stamp different from its neighbours', so an answer taken from the wrong file
    // shows.
    setStamp(dir / "sub" / "b.zrk", kStamp + 9);
    // One object answers all the look-ups, so anything it keeps from one directory is put to the
    // test by the next. sub/a.zrk does not exist although a.zrk does one level up: going by the
    // file name alone would give it a stamp.
    FileStamps stamps;
    // From one directory to the other and back, and names that are not there.
    for (const std::string& name :
         {path("a.zrk"), path("sub/b.zrk"), path("c.zrk"), path("missing.zrk"), path("sub/a.zrk"),
          path("sub/b.zrk"), path("nowhere/a.zrk"), std::string("/"), dir.string()}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(stamps(name), fileTimeStamp(name));
    }
    // Checked against the number itself, as the loop above would also pass if both functions were
    // wrong in the same way.
    EXPECT_EQ(stamps(path("sub/b.zrk")), std::optional<std::uint32_t>(kStamp + 9));
    EXPECT_EQ(stamps(path("missing.zrk")), std::nullopt);
    // A read gives the file's bytes and its stamp; what is no regular file is not read.
    std::string bytes;
    std::uint32_t stamp = 0;
    for (const char* name : {"a.zrk", "sub/b.zrk"}) {
        ASSERT_TRUE(stamps.read(path(name), bytes, stamp)) << name;
        EXPECT_EQ(bytes, bytesOf(dir / name));
        EXPECT_EQ(stamp, fileTimeStamp(path(name)));
    }
    EXPECT_FALSE(stamps.read(path("missing.zrk"), bytes, stamp));
    // This path exists but is a directory, so the read must fail.
    EXPECT_FALSE(stamps.read(path("sub"), bytes, stamp));
}

TEST_F(Library, UpdateWritesWhatACreationWritesReadingOnlyTheChangedGames) {
    std::mt19937 rng(99);
    writeRandomGames(dir, 30, rng);
    createLibrary(library, dir.string(), 23);
    // One game changed, one added, one removed.
    writeGame(dir / "g1.zrk", {{{" e2-e4", " e7-e5"}}, GameResult::WhiteWin, SidePlayed::White});
    writeGame(dir / "sub" / "new.zrk", {{{" d2-d4"}}, GameResult::Draw, SidePlayed::Black});
    fs::remove(dir / "g2.zrk");
    const CreationResult updated = updateLibrary(library, dir.string(), 23);
    // Taken before the creation below, which writes the same two files anew.
    const std::string file1 = bytesOf(dir / "LibFile1.dat"), file2 = bytesOf(dir / "LibFile2.dat");
    // A copy for the same reason: the creation refills this library's list.
    const std::vector<std::string> updatedFiles = library.libraryFiles();
    const CreationResult created = createLibrary(library, dir.string(), 23);
    EXPECT_EQ(file1, bytesOf(dir / "LibFile1.dat"));
    EXPECT_EQ(file2, bytesOf(dir / "LibFile2.dat"));
    EXPECT_EQ(updatedFiles, library.libraryFiles());
    EXPECT_EQ(updated.report, created.report);
    // Only the two new files and the excluded games, which the library holds nothing of, are
    // read again.
    EXPECT_EQ(updated.gamesRead, 2 + static_cast<long long>(created.report.size()));
    EXPECT_EQ(created.gamesRead, created.gamesCounted);
}

TEST(DepthEntry, TakesAWholeNumberOfOneOrMore) {
    struct Case {
        const char* text;
        bool ok, invalid;
        // The number typed less one, as the library counts half-moves below the first: "12" gives
        // 11 and "1" gives 0.
        std::optional<int> depth;
    };
    // An empty entry disables OK without counting as invalid. "0" is invalid but still yields -1,
    // while text that is no number, or 99999, yields no depth.
    for (const Case& c :
         {Case{"", false, false, std::nullopt}, Case{"0", false, true, -1},
          Case{"12", true, false, 11}, Case{"1", true, false, 0},
          Case{"x", false, true, std::nullopt}, Case{"3x", false, true, std::nullopt},
          Case{"99999", false, true, std::nullopt}}) {
        SCOPED_TRACE(c.text);
        const DepthEntry entry = depthEntry(c.text);
        EXPECT_EQ(entry.okEnabled, c.ok);
        EXPECT_EQ(entry.invalid, c.invalid);
        EXPECT_EQ(entry.analysisDepth, c.depth);
    }
}

} // namespace
} // namespace zrk
