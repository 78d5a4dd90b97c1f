/*
 * Turns the current game into one self-contained web page with a board, step buttons and the moves
 * with their variations, and saves it to a chosen file. The session's board first visits the nodes
 * of the tree to collect a FEN for each; the writer then puts that FEN, the node's id and the ids
 * of its neighbours into the element of each move. The embedded script steps by reading these
 * attributes, so the attribute names, element ids and action names in the markup and in the script
 * must change together. Building the page moves the session's board for a while and then returns
 * it to the node it was on.
 */
#include "interchange/html_board.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "interchange/game_text.h"
#include "interchange/pgn_tree_text.h"
#include "interchange/position_text.h"
#include "interchange/text_delivery.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/path_text.h"
#include "record/nag_symbols.h"

namespace zrk {

namespace {

// The page's look: a board that keeps its squares square at any width, the moves beside it on
// a wide window and below it on a phone.
const char* const kStyle =
    R"(body{font-family:system-ui,-apple-system,"Segoe UI",sans-serif;margin:0;padding:1em;color:#222;background:#fbfaf7}
h1{font-size:1.3em;margin:0 0 .3em}
.details p{margin:.15em 0}
.layout{display:flex;flex-wrap:wrap;gap:1.2em;align-items:flex-start}
.viewer{flex:0 0 auto;width:min(92vw,28rem)}
.board{display:grid;grid-template-columns:repeat(8,1fr);grid-template-rows:repeat(8,1fr);aspect-ratio:1/1;border:2px solid #5a4a3a;user-select:none}
.board div{display:flex;align-items:center;justify-content:center;font-size:min(9vw,2.8rem);line-height:1}
.board .l{background:#efdab5}.board .d{background:#b88a63}
.board .w{color:#fff;text-shadow:0 0 2px #000,0 0 1px #000,0 0 1px #000}.board .b{color:#111}
.controls{display:flex;gap:.4em;margin-top:.6em}
.controls button{flex:1;font-size:1.3em;padding:.3em 0}
.moves{flex:1 1 18rem;line-height:1.8;max-height:85vh;overflow:auto}
.move{cursor:pointer;padding:.05em .2em;border-radius:3px;white-space:nowrap}
.move:hover{background:#dde7f2}
.move.game{font-weight:bold}
.move.current{background:#2a66a8;color:#fff}
.variation{color:#444}
.comment{color:#2b5d3a;font-style:italic}
.result{font-weight:bold})";

// Steps, turns and draws the board. Every position comes with the page (data-fen of each move),
// so the script only reads a placement and never needs the rules.
const char* const kScript = R"((function () {
  var board = document.getElementById('board');
  var moves = {};
  document.querySelectorAll('#moves [data-node]').forEach(function (m) { moves[m.dataset.node] = m; });
  var startNode = board.dataset.startNode, endNode = board.dataset.endNode;
  var startFen = board.dataset.fen, startNext = board.dataset.startNext;
  var glyphs = { k: '\u265A', q: '\u265B', r: '\u265C', b: '\u265D', n: '\u265E', p: '\u265F' };
  var current = startNode, flipped = false;
  function fenOf(id) { return id === startNode ? startFen : moves[id].dataset.fen; }
  function parentOf(id) { return id === startNode ? '' : moves[id].dataset.parent; }
  function nextOf(id) { return id === startNode ? startNext : moves[id].dataset.next; }
  function draw(fen) {
    var rows = fen.split(' ')[0].split('/'), cells = [];
    for (var r = 0; r < 8; r++) {
      var row = [];
      for (var i = 0; i < rows[r].length; i++) {
        var c = rows[r][i];
        if (c >= '1' && c <= '8') { for (var k = 0; k < +c; k++) row.push(''); } else { row.push(c); }
      }
      cells.push(row);
    }
    var squares = board.children;
    for (var s = 0; s < 64; s++) {
      var rank = flipped ? 7 - Math.floor(s / 8) : Math.floor(s / 8);
      var file = flipped ? 7 - s % 8 : s % 8;
      var piece = cells[rank][file] || '';
      var sq = squares[s];
      sq.className = ((rank + file) % 2 === 0 ? 'l' : 'd') +
        (piece ? (piece === piece.toUpperCase() ? ' w' : ' b') : '');
      sq.textContent = piece ? glyphs[piece.toLowerCase()] + '\uFE0E' : '';
      sq.title = String.fromCharCode(97 + file) + (8 - rank);
    }
  }
  function show(id) {
    if (!id || (id !== startNode && !moves[id])) return;
    if (moves[current]) moves[current].classList.remove('current');
    current = id;
    if (moves[id]) {
      moves[id].classList.add('current');
      if (moves[id].scrollIntoView) moves[id].scrollIntoView({ block: 'nearest' });
    }
    board.dataset.node = id;
    board.dataset.fen = fenOf(id);
    draw(board.dataset.fen);
  }
  var actions = {
    first: function () { show(startNode); },
    back: function () { show(parentOf(current)); },
    forward: function () { show(nextOf(current)); },
    last: function () { show(endNode); },
    flip: function () { flipped = !flipped; draw(board.dataset.fen); }
  };
  document.querySelectorAll('.controls [data-action]').forEach(function (b) {
    b.addEventListener('click', function () { actions[b.dataset.action](); });
  });
  document.getElementById('moves').addEventListener('click', function (e) {
    var m = e.target.closest('[data-node]');
    if (m) show(m.dataset.node);
  });
  var keys = { ArrowLeft: 'back', ArrowRight: 'forward', Home: 'first', End: 'last' };
  document.addEventListener('keydown', function (e) {
    if (e.altKey || e.ctrlKey || e.metaKey || !keys[e.key]) return;
    e.preventDefault();
    actions[keys[e.key]]();
  });
  show(startNode);
})();)";

// The squares of the board as the page first shows them, so it has a board before its script
// runs (or where scripts are off).
std::vector<std::string> boardCells(const std::string& fen) {
    // The letters and the symbols below are parallel: a letter's offset in this string picks its
    // symbol. Both colours use the same filled symbols, and the classes w and b colour them.
    static const char* const glyphs = "kqrbnp";
    static const char* const symbols[] = {"&#9818;", "&#9819;", "&#9820;",
                                          "&#9821;", "&#9822;", "&#9823;"};
    std::vector<std::string> cells;
    // Rank 0 is the eighth rank and file 0 the a-file, as a FEN runs, so a8 has an even sum and is
    // light. The script's draw uses the same rule.
    int rank = 0, file = 0;
    for (const char c : fen.substr(0, fen.find(' '))) {
        if (c == '/') {
            ++rank, file = 0;
            continue;
        }
        // A digit stands for that many empty squares and a letter for one occupied square: "4P3"
        // yields four empty cells, a white pawn and three empty cells.
        const int empty = c >= '1' && c <= '8' ? c - '0' : 0;
        for (int k = 0; k < (empty ? empty : 1); ++k, ++file) {
            std::string cell = (rank + file) % 2 == 0 ? "<div class=\"l" : "<div class=\"d";
            const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const char* found = empty ? nullptr : std::strchr(glyphs, lower);
            if (found) {
                cell += c == lower ? " b\">" : " w\">";
                cell += symbols[found - glyphs];
                // This is the variation selector U+FE0E, which asks for the plain text form of the
                // symbol; without it some systems show the pawn as an emoji that ignores the text
                // colour.
                cell += "&#65038;";
            } else {
                cell += "\">";
            }
            cells.push_back(cell + "</div>");
        }
    }
    return cells;
}

// A move's annotations after it, each as its usual symbol (written as character references, so
// they need nothing of the page's text) or as "$" and its number: a move glyph glued to the move,
// every other code after a blank.
std::string annotationsOf(const GameNode& node) {
    std::string out;
    for (const std::uint8_t code : node.nags) {
        const std::string_view symbol = nagSymbol(code);
        // Codes up to 6 are the move glyphs, and only the first annotation can be glued on: codes
        // 1 and 16 give the first symbol directly after the move, then a blank and the second.
        if (code > 6 || !out.empty()) out += ' ';
        if (symbol.empty()) {
            out += "$" + std::to_string(code);
            continue;
        }
        for (size_t i = 0; i < symbol.size();) {
            char32_t cp = 0;
            const size_t length = decodeUtf8Sequence(symbol, i, cp);
            // A byte that starts no valid sequence is taken as a character of its own, and the
            // step of one keeps the loop moving.
            if (length == 0) {
                cp = static_cast<unsigned char>(symbol[i]);
                ++i;
            } else {
                i += length;
            }
            // ASCII goes out as it is and the rest as decimal references, so U+00B1 becomes
            // "&#177;".
            out += cp < 128 ? std::string(1, static_cast<char>(cp))
                            : "&#" + std::to_string(static_cast<std::uint32_t>(cp)) + ";";
        }
    }
    return out;
}

// Writes the moves as the PGN with variations lays them out: the main child of each move first,
// its alternatives in parentheses after it, each move an element that carries its id and the
// position after it.
class PageWriter {
public:
    // The writer keeps references to all three arguments, so they must outlive it; the lines are
    // appended to the caller's page in place.
    PageWriter(const Session& session, const std::unordered_map<NodeId, std::string>& fens,
               std::vector<std::string>& out)
        : session_(session), fens_(fens), out_(out) {
        // A set-up game with Black to move at move 12 gets firstPly_ 1 and numberOffset_ 11, so
        // its first move has the number 1 / 2 + 1 + 11 = 12 and the next, at ply 2, the number 13.
        // Other games start at ply 0 with no offset.
        const GameTree& tree = session.tree;
        if (tree.setUpStart) {
            firstPly_ = tree.whiteStarts ? 0 : 1;
            numberOffset_ = tree.firstMoveNumber - 1;
        }
    }

    void moves() {
        const GameNode* start = session_.tree.startNode;
        if (!start->comment.empty()) out_.push_back(comment(start->comment));
        // Passing true makes a first move by Black carry its number, as in "12...".
        continuation(start, firstPly_, true);
        out_.push_back("<span class=\"result\">" + resultText(session_.header.result) + "</span>");
    }

    // The Game move comes first even when it is not the first child; in a variation, or after the
    // end of the Game line, the first child leads on. Null at a leaf. The text and the page's
    // forward button both follow this choice, so they agree on what comes next.
    static const GameNode* mainChild(const GameNode* node) {
        const GameNode* main = node->isGame ? GameTree::gameChild(node) : nullptr;
        return main ? main : node->firstChild;
    }

private:
    static std::string comment(const std::string& text) {
        return "<span class=\"comment\">" + htmlEscaped(text) + "</span>";
    }

    // A missing neighbour becomes an empty attribute, which the script's show ignores, so stepping
    // forward from the last move of a line leaves the board as it is.
    static std::string idText(const GameNode* node) {
        return node ? std::to_string(node->id) : std::string();
    }

    // One move, numbered when it needs a number, then its comment. True when a comment was
    // written, after which Black's next move carries its number again.
    bool move(const GameNode* node, int ply, bool numbered, std::string& line) {
        std::string number;
        // Plies count from 0 and are even for White: ply 4 is written "3." and ply 5, when it
        // needs a number, "3...".
        const int moveNumber = ply / 2 + 1 + numberOffset_;
        if (ply % 2 == 0)
            number = std::to_string(moveNumber) + ".";
        else if (numbered)
            number = std::to_string(moveNumber) + "...";
        // The lookup with at() throws for a node without a position, so the map must hold every
        // move that is written here.
        line += "<span class=\"move" + std::string(node->isGame ? " game" : "") +
                "\" data-node=\"" + idText(node) + "\" data-parent=\"" + idText(node->parent) +
                "\" data-next=\"" + idText(mainChild(node)) + "\" data-fen=\"" +
                fens_.at(node->id) + "\">" + number + htmlEscaped(pgnMoveNotation(*node)) +
                annotationsOf(*node) + "</span>";
        if (node->comment.empty()) return false;
        line += " " + comment(node->comment);
        return true;
    }

    // Writes everything below a node. The loop follows the main line and only alternatives
    // recurse, so the depth of the calls grows with the nesting of variations and not with the
    // length of the game.
    void continuation(const GameNode* node, int ply, bool numbered) {
        while (node->firstChild) {
            const GameNode* main = mainChild(node);
            std::string line;
            // The flag goes in as "this move needs its number" and comes back as "a comment came
            // between", which decides the same question for the next move.
            numbered = move(main, ply, numbered, line);
            out_.push_back(line);
            // The alternatives in their ring order after the main move, as the PGN with
            // variations writes them.
            std::vector<const GameNode*> others;
            // The siblings form a ring, so the walk ends on meeting main again; the test for null
            // covers a move that has no ring.
            for (const GameNode* c = main->nextSibling; c && c != main; c = c->nextSibling)
                others.push_back(c);
            // The collected siblings are written from the back: if the ring runs main, B, C, then
            // C comes first and B second.
            for (auto it = others.rbegin(); it != others.rend(); ++it) {
                std::string opening = "<span class=\"variation\">(";
                // An alternative replaces the main move, so it has the same ply, and it is always
                // numbered because it opens a parenthesis.
                const bool commented = move(*it, ply, true, opening);
                out_.push_back(opening);
                continuation(*it, ply + 1, commented);
                // The bracket is glued to the last line written, which is the opening itself when
                // the variation has just one move, or the end of a nested variation.
                out_.back() += ")</span>";
                // After a parenthesis Black's next move needs its number again, as in "1.e4 (1.d4)
                // 1...e5".
                numbered = true;
            }
            node = main;
            ++ply;
        }
    }

    const Session& session_;
    const std::unordered_map<NodeId, std::string>& fens_;
    std::vector<std::string>& out_;
    int firstPly_ = 0;
    int numberOffset_ = 0;
};

// The position after every move, in the notation every FEN reader knows, worked out on the
// session's own board and the same halfmove count `zrk fen` gives.
std::unordered_map<NodeId, std::string> positionsOf(Session& session) {
    GameTree& tree = session.tree;
    // The walk below moves the session through the whole tree, so the current node is kept here to
    // return to.
    GameNode* const before = tree.currentNode;
    Session::ModeScope quiet(session, {.quiet = true}); // no redraw for each position
    std::unordered_map<NodeId, std::string> fens;
    // The order of the visits does not matter to the result, since positions are stored by node
    // id. The start node has to be among them, because htmlBoardLines looks up its position for
    // the first board.
    GameTree::walkChildrenFirst(tree.startNode, [&](GameNode* node, int) {
        session.goToNode(node, false);
        // English piece letters are required whatever language the program uses: boardCells and
        // the script know only k, q, r, b, n and p.
        fens[node->id] =
            fenText(session.position(), node, session.fiftyMoveCount(), Language::English);
    });
    // The return is made while the quiet scope is still open, so it causes no redraw either.
    session.goToNode(before, false);
    quiet.end();
    return fens;
}

// Empty fields are left out, but the surrounding element is written even when nothing is in it.
// One player's name is enough for the heading.
std::vector<std::string> detailLines(const Session& session) {
    const GameHeader& h = session.header;
    std::vector<std::string> out{"<div class=\"details\">"};
    if (!h.white.empty() || !h.black.empty())
        out.push_back("<h1>" + htmlEscaped(h.white) + " &ndash; " + htmlEscaped(h.black) + "</h1>");
    for (const std::string* field : {&h.tournament, &h.myReference, &h.comment})
        if (!field->empty()) out.push_back("<p>" + htmlEscaped(*field) + "</p>");
    if (!h.startDate.empty()) out.push_back("<p>Start : " + htmlEscaped(h.startDate) + "</p>");
    if (!h.adjudicationDate.empty())
        out.push_back("<p>Adj. : " + htmlEscaped(h.adjudicationDate) + "</p>");
    out.push_back("</div>");
    return out;
}

} // namespace

std::string htmlBoardTitle(const Session& session) {
    const std::string name = fileNameOf(session.tree.fileName);
    return name.empty() ? "New game" : name;
}

std::vector<std::string> htmlBoardLines(Session& session) {
    // This must run before anything is written, since the start board and each move take their FEN
    // from it.
    const std::unordered_map<NodeId, std::string> fens = positionsOf(session);
    const GameNode* start = session.tree.startNode;
    // Follows the Game line to its last move, the target of the page's End button. In a game
    // without Game moves it stays at the start node.
    const GameNode* end = start;
    while (const GameNode* next = GameTree::gameChild(end)) end = next;

    // The policy line admits inline style and script and nothing else, so a picture, font or
    // script file added to the page would be blocked by the browser.
    std::vector<std::string> out{
        "<!DOCTYPE html>",
        "<html lang=\"en\">",
        "<head>",
        "<meta charset=\"utf-8\">",
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "style-src 'unsafe-inline'; script-src 'unsafe-inline'\">",
        "<title>" + htmlEscaped(htmlBoardTitle(session)) + "</title>",
        "<style>",
        kStyle,
        "</style>",
        "</head>",
        "<body>",
    };
    for (std::string& line : detailLines(session)) out.push_back(std::move(line));
    const std::string& startFen = fens.at(start->id);
    // This is null in a game without moves; the attribute is then empty and the forward button
    // does nothing.
    const GameNode* startNext = PageWriter::mainChild(start);
    out.push_back("<div class=\"layout\">");
    out.push_back("<div class=\"viewer\">");
    // The browser gives the script data-start-node as dataset.startNode, and likewise for the
    // others. The script overwrites data-fen and data-node at each step, while the start and end
    // values stay fixed.
    out.push_back("<div id=\"board\" class=\"board\" data-fen=\"" + startFen + "\" data-node=\"" +
                  std::to_string(start->id) + "\" data-start-node=\"" + std::to_string(start->id) +
                  "\" data-start-next=\"" +
                  (startNext ? std::to_string(startNext->id) : std::string()) +
                  "\" data-end-node=\"" + std::to_string(end->id) + "\">");
    // These cells stand in the page itself, so the board shows the start position without the
    // script. The script later refills the same elements and counts on finding 64 of them.
    const std::vector<std::string> cells = boardCells(startFen);
    for (size_t rank = 0; rank < 8; ++rank) {
        std::string line;
        // The second test keeps the index within the list when the placement gave fewer than 64
        // cells.
        for (size_t file = 0; file < 8 && rank * 8 + file < cells.size(); ++file)
            line += cells[rank * 8 + file];
        out.push_back(line);
    }
    out.push_back("</div>");
    out.push_back("<div class=\"controls\">");
    // The data-action value is the name of a function in the script's actions table; a button with
    // a name that is not there would fail when clicked.
    out.push_back("<button type=\"button\" data-action=\"first\" title=\"Start (Home)\">"
                  "&laquo;</button>");
    out.push_back("<button type=\"button\" data-action=\"back\" title=\"Back (Left)\">"
                  "&lsaquo;</button>");
    out.push_back("<button type=\"button\" data-action=\"forward\" title=\"Forward (Right)\">"
                  "&rsaquo;</button>");
    out.push_back("<button type=\"button\" data-action=\"last\" title=\"End of the game (End)\">"
                  "&raquo;</button>");
    out.push_back("<button type=\"button\" data-action=\"flip\" title=\"Turn the board\">"
                  "&#8693;</button>");
    out.push_back("</div>");
    out.push_back("</div>");
    // The script finds the moves through this id and listens for clicks on the whole element, so
    // single moves need no handler of their own.
    out.push_back("<div id=\"moves\" class=\"moves\">");
    PageWriter(session, fens, out).moves();
    out.push_back("</div>");
    out.push_back("</div>");
    // The script runs as soon as the browser reaches it and looks up the board, the moves and the
    // buttons at once, so it has to come after them.
    out.push_back("<script>");
    out.push_back(kScript);
    out.push_back("</script>");
    out.push_back("</body>");
    out.push_back("</html>");
    return out;
}

// False covers three outcomes: the dialog was cancelled, the user did not agree to replace a file,
// or the writing failed. Only the last shows a message.
bool saveHtmlBoardPage(Session& session, FileDialog& fileDialog) {
    FileDialogOptions ask;
    ask.title = "Save the game page";
    ask.filter = "Web page (*.html)|*.html|All  (*.*)|*.*";
    ask.defaultExtension = "html";
    // The question about a file that is there is the program's own, as for every save.
    ask.confirmReplace = false;
    const std::optional<std::string> path = fileDialog.saveFile(ask);
    if (!path) return false;
    std::error_code taken;
    // The link itself is examined, not its target, so a link that points nowhere still brings up
    // the question. The same holds when the status cannot be determined, because only not_found
    // skips it. Both No and Cancel end the save.
    if (std::filesystem::symlink_status(*path, taken).type() !=
            std::filesystem::file_type::not_found &&
        session.ui().question(*path + " already exists - Replace it?", Buttons::YesNoCancel,
                              QuestionKind::Warning) != Answer::Yes)
        return false;
    std::string error;
    // The page is worked out in full before the write begins, and only once the user has settled
    // on the path.
    if (writeFileAtomically(*path, clipboardText(htmlBoardLines(session)), error)) return true;
    session.ui().message("Failed");
    return false;
}

} // namespace zrk
