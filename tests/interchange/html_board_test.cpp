// The game page with its board: what the page holds for every move, and, in a real headless
// browser, that its keys, buttons and clicks show the right positions.
#include "interchange/html_board.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "export_fixture.h"
#include "interchange/pgn_test_support.h"
#include "platform/fake_file_dialog.h"
#include <fstream>

namespace zrk {
namespace {

using testing::ExportFixture;
namespace fs = std::filesystem;

// Binary mode keeps "\r\n" as two bytes, which the check of the saved page's first line relies on.
// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so the bytes are written out before the caller reads the file or starts the browser on it.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// data-node id -> the element's attributes, for every move of the page.
struct PageMove {
    std::string text, parent, next, fen;
    bool game = false;
};
std::map<std::string, PageMove> movesOf(const std::string& page) {
    // The pattern fixes the order of the attributes, so a span written otherwise is skipped
    // without a word; the tests that check the number of moves catch that. It is static so that
    // the regex is compiled once.
    static const std::regex move(
        R"re(<span class="move( game)?" data-node="(\d+)" data-parent="(\d*)" data-next="(\d*)" data-fen="([^"]*)">([^<]*)</span>)re");
    std::map<std::string, PageMove> moves;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), move);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        // The groups go in the order of PageMove's fields, not of the page. Group 1 is optional
        // and marks a Game move by having matched at all. The copies let the map outlive a
        // temporary page, as in movesOf(page()). Two spans with one id would leave one entry,
        // which a size check shows.
        moves[m[2]] = {m[6], m[3], m[4], m[5], m[1].matched};
    }
    return moves;
}

struct HtmlBoardTest : ExportFixture {
    // 1.e4 {best by test} e5 2.Nf3 Nc6 as the Game; 1...c5 2.Nf3 (2.c3) in place of 1...e5;
    // 3.Bb5 a6 as analysis after the last Game move.
    void playExample() {
        GameNode* e4 = play("e4");
        e4->comment = "best by test";
        playAll({"e5", "Nf3", "Nc6"});
        GameNode* nc6 = session.tree.currentNode;
        goTo(e4);
        GameNode* c5 = play("c5");
        play("Nf3");
        goTo(c5);
        play("c3");
        goTo(nc6);
        playAll({"Bb5", "a6"}, true);
        // Leaves the current move inside the tree and not at the last move played, so a page that
        // moved it while walking the tree would be noticed.
        goTo(nc6);
    }
    std::string page() { return joined(htmlBoardLines(session)); }
};

TEST_F(HtmlBoardTest, EveryMoveCarriesItsIdItsLineAndThePositionAfterIt) {
    playExample();
    session.tree.fileName = "/home/me/games/Club/Smith.zrk";
    GameNode* const current = session.tree.currentNode;
    const std::string text = page();
    EXPECT_EQ(session.tree.currentNode, current) << "the page leaves the current move alone";

    const std::map<std::string, PageMove> moves = movesOf(text);
    // The start node has id 1 and no span of its own, so ten ids give nine moves.
    ASSERT_EQ(moves.size(), static_cast<size_t>(session.tree.lastId - 1)) << text;
    // The ids as the game file numbers them: 2 1.e4, 3 e5, 4 Nf3, 5 Nc6, 6 c5, 7 Nf3, 8 c3,
    // 9 Bb5, 10 a6.
    const struct {
        const char* id;
        const char* text;
        const char* parent;
        // Where a step forward leads, by the first continuation: 6 goes to 7 and not to its
        // sibling 8, and 5, the last Game move, goes on to the analysis at 9.
        const char* next;
        bool game;
        // For Nc6 the counters read 2 and 3: two knight moves since the last pawn move, and
        // Black's second move done. The en passant square is written after a double step even
        // where no pawn can take, as e3 after 1.e4.
        const char* fen;
    } rows[] = {
        {"2", "1.e4", "1", "3", true,
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
        {"3", "1...e5", "2", "4", true,
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2"},
        {"5", "Nc6", "4", "9", true,
         "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"},
        {"6", "1...c5", "2", "7", false,
         "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2"},
        {"8", "2.c3", "6", "", false,
         "rnbqkbnr/pp1ppppp/8/2p5/4P3/2P5/PP1P1PPP/RNBQKBNR b KQkq - 0 2"},
        {"10", "a6", "9", "", false,
         "r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 4"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        // at() throws for an id that is not there, so a missing move has to end the test here.
        ASSERT_TRUE(moves.count(row.id));
        const PageMove& m = moves.at(row.id);
        EXPECT_EQ(m.text, row.text);
        EXPECT_EQ(m.parent, row.parent);
        EXPECT_EQ(m.next, row.next);
        EXPECT_EQ(m.game, row.game);
        EXPECT_EQ(m.fen, row.fen);
    }
    EXPECT_NE(text.find("<span class=\"comment\">best by test</span>"), std::string::npos);
    // The ids that stepping starts from: node 1 is the start position, 2 the first step forward,
    // and the end is 5, the last Game move, though the tree goes on to 10.
    EXPECT_NE(text.find("data-start-node=\"1\" data-start-next=\"2\" data-end-node=\"5\""),
              std::string::npos);
    EXPECT_NE(text.find("<title>Smith.zrk</title>"), std::string::npos) << "the name, not the path";
}

// Puts markup into a comment and into header fields, then checks that the raw form is gone and the
// escaped one present. The search is for the script tag together with "alert", since the page
// needs a script of its own to step through the moves.
TEST_F(HtmlBoardTest, TheTextOfTheGameIsEscapedAndNothingComesFromOutside) {
    play("e4")->comment = "<script>alert(1)</script> & \"more\"";
    session.header.white = "<img src=x onerror=alert(1)>";
    session.header.tournament = "Club & Co";
    const std::string text = page();
    EXPECT_EQ(text.find("<img"), std::string::npos);
    EXPECT_EQ(text.find("<script>alert"), std::string::npos);
    EXPECT_NE(text.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;more&quot;"),
              std::string::npos);
    EXPECT_NE(text.find("<p>Club &amp; Co</p>"), std::string::npos);
    // Nothing that a browser would fetch: no source, link, style import or address.
    EXPECT_FALSE(std::regex_search(text, std::regex(R"(<[^>]*\s(src|href)=)")));
    for (const char* fetch : {"url(", "@import", "<link", "http:", "https:"})
        EXPECT_EQ(text.find(fetch), std::string::npos) << fetch;
    EXPECT_NE(text.find("content=\"default-src 'none';"), std::string::npos);
}

TEST_F(HtmlBoardTest, AnnotationsFollowTheirMoves) {
    GameNode* e4 = play("e4");
    e4->nags.add(1);           // !
    e4->nags.add(16);          // White is clearly better
    play("e5")->nags.add(200); // a code without a symbol of its own
    const std::map<std::string, PageMove> moves = movesOf(page());
    // The glyph is glued to the move, and the symbol follows after a blank as an entity, which
    // movesOf leaves undecoded.
    EXPECT_EQ(moves.at("2").text, "1.e4! &#177;");
    EXPECT_EQ(moves.at("3").text, "e5 $200");
}

TEST_F(HtmlBoardTest, ASetUpGameKeepsItsMoveNumbers) {
    ASSERT_TRUE(testing::startFromFen(session, "8/3k4/8/8/8/8/3K4/8 b - - 0 20"));
    session.tree.firstMoveNumber = 20;
    playAll({"Kd6", "Kd3", "Kd5"});
    const std::map<std::string, PageMove> moves = movesOf(page());
    ASSERT_EQ(moves.size(), 3u);
    // Black moves first, so the number comes with dots; White's next move counts up to 21, and Kd5
    // follows it directly and needs no number.
    EXPECT_EQ(moves.at("2").text, "20...Kd6");
    EXPECT_EQ(moves.at("3").text, "21.Kd3");
    EXPECT_EQ(moves.at("4").text, "Kd5");
}

TEST_F(HtmlBoardTest, SavedAsAUtf8FileUnderTheChosenName) {
    play("e4")->comment = "caf\u00E9 \u041A\u0430\u0440\u043F\u043E\u0432"; // the core's UTF-8
    const fs::path dir = fs::temp_directory_path() / ("zrk_html_board_" + std::to_string(getpid()));
    fs::create_directories(dir);
    testing::FakeFileDialog dialogs;
    dialogs.scriptSave((dir / "game.html").string());
    ASSERT_TRUE(saveHtmlBoardPage(session, dialogs));
    const std::string bytes = readFile(dir / "game.html");
    // Searching backwards from position 0 can match at the very start alone, so this tests a
    // prefix.
    EXPECT_EQ(bytes.rfind("<!DOCTYPE html>\r\n", 0), 0u);
    EXPECT_NE(bytes.find("caf\u00E9 \u041A\u0430\u0440\u043F\u043E\u0432"), std::string::npos);
    dialogs.scriptSave(std::nullopt);
    EXPECT_FALSE(saveHtmlBoardPage(session, dialogs)) << "cancelled";

    // A file of the name is replaced only after a Yes; a pipe of the name never.
    writeFile(dir / "game.html", "old page");
    // Both refusals must leave the old bytes in place, so the file may not be opened for writing
    // before the question is answered.
    for (const Answer answer : {Answer::No, Answer::Cancel}) {
        ui.script({answer});
        dialogs.scriptSave((dir / "game.html").string());
        EXPECT_FALSE(saveHtmlBoardPage(session, dialogs));
        EXPECT_EQ(readFile(dir / "game.html"), "old page");
    }
    EXPECT_FALSE(dialogs.calls.back().options.confirmReplace) << "one question, the program's";
    ui.script({Answer::Yes});
    dialogs.scriptSave((dir / "game.html").string());
    ASSERT_TRUE(saveHtmlBoardPage(session, dialogs));
    EXPECT_EQ(readFile(dir / "game.html").rfind("<!DOCTYPE html>", 0), 0u);
    ASSERT_EQ(::mkfifo((dir / "pipe.html").c_str(), 0600), 0);
    // A Yes is laid out for the pipe as well, and allAnswersUsed() below expects it to be taken:
    // the save must fail in spite of the answer. Opening a pipe for writing with no reader would
    // block, so a save that tried it would hang the test.
    ui.script({Answer::Yes});
    dialogs.scriptSave((dir / "pipe.html").string());
    EXPECT_FALSE(saveHtmlBoardPage(session, dialogs));
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.html"));
    EXPECT_TRUE(ui.allAnswersUsed());
    fs::remove_all(dir);
}

// --- in a browser ---

// The browser the page is tried in: ZRK_CHROMIUM, or chromium on the PATH.
std::optional<std::string> chromium() {
    // A browser named by the variable is taken as it is, without a probe, and wins over those on
    // the PATH.
    if (const char* set = std::getenv("ZRK_CHROMIUM")) return std::string(set);
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
        const std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return std::string(name);
    }
    return std::nullopt;
}

// Runs the page in headless Chromium with a script that performs the steps (each a key, a
// click on a move or a button) and writes, after each, the board's node, its FEN and the
// placement the squares show, read back from the drawn board. Returns those lines.
std::vector<std::string> stepsInBrowser(const std::string& page, const std::string& steps) {
    const std::optional<std::string> browser = chromium();
    if (!browser) return {};
    const fs::path dir = fs::temp_directory_path() / ("zrk_browser_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The placement the squares show, rank 8 first, as a FEN writes it; turned back when the
    // board is turned (its first square is then h1).
    const std::string probe = R"(<script>
(function () {
  var glyphs = { '\u265A': 'k', '\u265B': 'q', '\u265C': 'r', '\u265D': 'b', '\u265E': 'n', '\u265F': 'p' };
  var board = document.getElementById('board'), log = [];
  function drawn() {
    var cells = Array.prototype.map.call(board.children, function (c) {
      var p = glyphs[c.textContent.charAt(0)] || '';
      return c.classList.contains('w') ? p.toUpperCase() : p;
    });
    if (board.children[0].title === 'h1') cells.reverse();
    var rows = [];
    for (var r = 0; r < 8; r++) {
      var row = '', empty = 0;
      for (var f = 0; f < 8; f++) {
        var p = cells[r * 8 + f];
        if (!p) { empty++; continue; }
        if (empty) { row += empty; empty = 0; }
        row += p;
      }
      rows.push(row + (empty ? empty : ''));
    }
    return rows.join('/');
  }
  function record(what) {
    var current = document.querySelectorAll('#moves .current');
    log.push(what + ' ' + board.dataset.node + ' ' + board.dataset.fen + ' | ' + drawn() + ' | ' +
             board.children[0].title + ' ' + current.length);
  }
  function key(k) { document.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true })); record(k); }
  function move(id) { document.querySelector('#moves [data-node="' + id + '"]').click(); record('click' + id); }
  function button(name) { document.querySelector('[data-action="' + name + '"]').click(); record(name); }
  record('load');
)" + steps + R"(
  log.push('resources ' + performance.getEntriesByType('resource').length);
  var out = document.createElement('pre');
  out.id = 'zrk-log';
  out.textContent = log.join('\n');
  document.body.appendChild(out);
})();
</script>)";
    std::string withProbe = page;
    // The probe goes in front of the last closing body tag, so the board already exists when the
    // probe looks it up. The page must hold that tag: insert throws if rfind finds none.
    withProbe.insert(withProbe.rfind("</body>"), probe);
    writeFile(dir / "page.html", withProbe);
    std::string command = *browser +
                          " --headless --disable-gpu --no-first-run"
                          " --disable-background-networking --disable-component-update"
                          " --disable-sync --user-data-dir=" +
                          (dir / "profile").string();
    // Chromium refuses to start as root inside its sandbox.
    if (geteuid() == 0) command += " --no-sandbox";
    // The browser prints the document as it stands after the scripts have run, so the log that the
    // probe appended comes back on standard output.
    command += " --dump-dom file://" + (dir / "page.html").string() + " 2>/dev/null";
    std::string dom;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            dom.append(buffer.data(), n);
        pclose(pipe);
    }
    // Comes after pclose, which waits for the browser to exit, because the browser uses the page
    // and the profile until then.
    fs::remove_all(dir);
    // The dumped page also holds the probe's source, but the tag is not spelled out there, so this
    // finds the element the probe made. If it is missing, begin is npos and the search for the end
    // fails too.
    const size_t begin = dom.find("<pre id=\"zrk-log\">");
    const size_t end = dom.find("</pre>", begin);
    if (begin == std::string::npos || end == std::string::npos) {
        ADD_FAILURE() << "no log in the page the browser shows:\n" << dom.substr(0, 2000);
        return {};
    }
    std::vector<std::string> lines;
    // 18 is the length of the opening tag searched for above, so the text begins with the "load"
    // line.
    std::istringstream in(dom.substr(begin + 18, end - begin - 18));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The first field of a FEN, which is the part that the squares can show. Without a blank the whole
// string comes back.
std::string placement(const std::string& fen) {
    return fen.substr(0, fen.find(' '));
}

TEST_F(HtmlBoardTest, KeysClicksAndButtonsStepThroughTheGameInABrowser) {
    if (!chromium()) GTEST_SKIP() << "no Chromium to run the page in";
    playExample();
    const std::string text = page();
    const std::map<std::string, PageMove> moves = movesOf(text);
    // Node 1 has no span and so no entry in moves, which is why its position is given here and
    // fenOf treats "1" apart.
    const std::string startFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    auto fenOf = [&](const std::string& id) { return id == "1" ? startFen : moves.at(id).fen; };

    // Two steps right and End reach 5 along the Game; the next step right enters the analysis at
    // 9. From 8, left goes to the parent 6 and on to 2, not to the sibling 7. After flip the board
    // stays turned through the later steps, and left at the start stays at 1.
    const std::vector<std::string> log = stepsInBrowser(
        text, "key('ArrowRight'); key('ArrowRight'); key('End'); key('ArrowRight'); "
              "key('ArrowLeft'); move(8); key('ArrowLeft'); key('ArrowLeft'); move(10); "
              "button('flip'); button('first'); button('forward'); button('last'); "
              "button('back'); key('Home'); key('ArrowLeft');");
    // Each step: what was done, the move shown (its data-node), and whether the board is turned.
    const struct {
        const char* step;
        const char* node;
        bool turned;
    } expected[] = {
        {"load", "1", false},     {"ArrowRight", "2", false}, {"ArrowRight", "3", false},
        {"End", "5", false},      {"ArrowRight", "9", false}, {"ArrowLeft", "5", false},
        {"click8", "8", false},   {"ArrowLeft", "6", false},  {"ArrowLeft", "2", false},
        {"click10", "10", false}, {"flip", "10", true},       {"first", "1", true},
        {"forward", "2", true},   {"last", "5", true},        {"back", "4", true},
        {"Home", "1", true},      {"ArrowLeft", "1", true},
    };
    // One line more than the table has rows: the resource count closes the log. The first row,
    // load, is the record made before the steps begin.
    ASSERT_EQ(log.size(), std::size(expected) + 1) << joined(log);
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(log[i]);
        std::istringstream cells(log[i]);
        std::string step, node, fen, bar, drawn, firstSquare;
        int highlighted = -1;
        cells >> step >> node;
        // A line reads "step node FEN | drawn | square count". The FEN has blanks inside, so it is
        // read up to the bar and then loses the blank at either end; the other parts split at
        // blanks.
        std::getline(cells, fen, '|');
        cells >> drawn >> bar >> firstSquare >> highlighted;
        fen = fen.substr(1, fen.size() - 2);
        EXPECT_EQ(step, expected[i].step);
        EXPECT_EQ(node, expected[i].node);
        EXPECT_EQ(fen, fenOf(node)) << "data-fen is the move's position";
        EXPECT_EQ(drawn, placement(fen)) << "the squares show that position";
        EXPECT_EQ(firstSquare, expected[i].turned ? "h1" : "a8");
        // The start position has no move to highlight. Elsewhere an old mark left in place would
        // give 2 and fail.
        EXPECT_EQ(highlighted, node == "1" ? 0 : 1) << "the move shown is highlighted";
    }
    EXPECT_EQ(log.back(), "resources 0") << "the page fetches nothing";
}

TEST_F(HtmlBoardTest, ASetUpGameStepsFromItsOwnPositionInABrowser) {
    if (!chromium()) GTEST_SKIP() << "no Chromium to run the page in";
    ASSERT_TRUE(testing::startFromFen(session, "8/3k4/8/8/8/8/3K4/8 b - - 0 20"));
    session.tree.firstMoveNumber = 20;
    playAll({"Kd6", "Kd3"});
    const std::string text = page();
    const std::vector<std::string> log = stepsInBrowser(text, "key('End'); key('Home');");
    ASSERT_EQ(log.size(), 4u) << joined(log);
    EXPECT_EQ(log[0].rfind("load 1 8/3k4/8/8/8/8/3K4/8 b - - 0 ", 0), 0u) << log[0];
    EXPECT_EQ(log[1].substr(0, log[1].find(" |")), "End 3 " + movesOf(text).at("3").fen);
    // After Kd6 and Kd3 the kings stand on d6 and d3: ranks 8 and 7 are empty, then 3k4, two empty
    // ranks, 3K4 and two more empty ones.
    EXPECT_NE(log[1].find("| 8/8/3k4/8/8/3K4/8/8 |"), std::string::npos) << log[1];
    EXPECT_EQ(log[2].substr(0, 7), "Home 1 ");
}

} // namespace
} // namespace zrk
