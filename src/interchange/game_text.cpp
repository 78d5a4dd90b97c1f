#include "interchange/game_text.h"

#include "interchange/position_text.h"
#include "interchange/text_delivery.h"
#include "platform/unicode_text.h"
#include "record/tree_notation.h"

namespace zrk {

namespace {

// A line of the semicolon and PGN layouts takes the next move only while it is at most this long,
// so a line may pass it by one move and its comment.
constexpr size_t kWrapLength = 72;

void removeAll(std::string& text, std::string_view part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

// The notation as the move lines show it. Pawn moves and castling are stored with a leading
// blank, which the lines leave out; PGN readers want no blanks and no "e.p." at all.
std::string exportedMove(const GameNode& node, const NotationStyle& style, bool pgnStyle) {
    std::string text = displayedMove(node, style);
    if (pgnStyle) {
        removeAll(text, "e.p.");
        removeAll(text, " ");
    } else {
        text.erase(0, text.find_first_not_of(' '));
    }
    return text;
}

// Braces end a comment in these layouts, so the comment's own braces become parentheses.
std::string bracedComment(std::string comment) {
    for (char& c : comment) {
        if (c == '{')
            c = '(';
        else if (c == '}')
            c = ')';
    }
    return "{" + comment + "}";
}

// A PGN tag pair; the value's double quotes and backslashes are escaped as PGN readers expect,
// so a value ending in a backslash cannot swallow its closing quote.
std::string tagLine(const char* tag, const std::string& value) {
    const std::string& v = value.empty() ? std::string("?") : value;
    std::string line = "[";
    line.append(tag).append(" \"");
    for (char c : v) {
        if (c == '"' || c == '\\') line += '\\';
        line += c;
    }
    line.append("\"]");
    return line;
}

// The FEN text of the game's start position, its en-passant square included.
std::string startFenText(const Session& session) {
    Position start;
    resetPosition(start, session.startSetup());
    std::string fen = fenText(start, nullptr, 0, Language::English);
    const int file = session.tree.startEnPassantFile;
    if (file >= 1 && file <= 8) {
        // The fourth field: "-" becomes the square behind the pawn that has just stepped.
        size_t at = 0;
        for (int blanks = 0; blanks < 3 && at != std::string::npos; ++blanks)
            at = fen.find(' ', at + 1);
        if (at != std::string::npos && fen.compare(at + 1, 1, "-") == 0)
            fen.replace(at + 1, 1,
                        std::string(1, static_cast<char>('a' + file - 1)) +
                            (start.whiteToMove() ? "6" : "3"));
    }
    // The move number: the start's own, which the board's position does not carry.
    if (session.tree.setUpStart && session.tree.firstMoveNumber > 1) {
        const size_t last = fen.rfind(' ');
        if (last != std::string::npos)
            fen.replace(last + 1, std::string::npos, std::to_string(session.tree.firstMoveNumber));
    }
    return fen;
}

// The move lines of the Game line, and where the move section reads them.
struct MoveLines {
    std::vector<std::string> lines;
    size_t current = 0;
    int lastMoveNumber = 0;
    bool lastMoveWhite = false;
};

MoveLines collectMoveLines(const GameTree& tree, const NotationStyle& style, bool newlineStyle,
                           TextMode mode, const GameTextOptions& options) {
    const bool pgn = options.pgnStyle;
    const std::string separator = newlineStyle ? "\t" : " ";
    MoveLines out;
    std::vector<std::string>& lines = out.lines;
    auto wrapCheck = [&] {
        if (characterCount(lines[out.current]) > kWrapLength) {
            lines.emplace_back();
            out.current = lines.size() - 1;
        }
    };

    // A PGN game from a set-up position with Black to move opens with "1..."; its moves are
    // numbered from the start's own move number.
    const bool blackStarts = pgn && tree.setUpStart && !tree.whiteStarts;
    const int numberOffset = pgn && tree.setUpStart ? tree.firstMoveNumber - 1 : 0;
    int count = blackStarts ? 1 : 0;
    if (blackStarts && GameTree::gameChild(tree.startNode)) {
        lines.push_back(std::to_string(1 + numberOffset) + "...");
        out.current = 0;
    }
    for (const GameNode* node = GameTree::gameChild(tree.startNode); node;
         node = GameTree::gameChild(node)) {
        ++count;
        const bool white = count % 2 == 1;
        const int number = (count + 1) / 2;
        const std::string move = exportedMove(*node, style, pgn);
        const std::string code = internationalCode(node->longMove, !white, style);
        const bool comment = options.withComments && !node->comment.empty();
        out.lastMoveNumber = number;
        out.lastMoveWhite = white;

        if (white) {
            std::string text = std::to_string(number + numberOffset);
            text.append(".").append(pgn ? "" : separator).append(move).append(code);
            if (comment) text.append(" ").append(bracedComment(node->comment));
            if (newlineStyle || number == 1) {
                if (mode == TextMode::MovesSemicolons && !pgn) text += ",";
                lines.push_back(text);
                out.current = lines.size() - 1;
            } else {
                wrapCheck();
                lines[out.current] += text;
                if (!pgn) lines[out.current] += ",";
            }
        } else {
            std::string text = move + code;
            if (comment) text.append("  ").append(bracedComment(node->comment));
            if (newlineStyle) {
                lines[static_cast<size_t>(number - 1)] += separator + text;
            } else {
                wrapCheck();
                lines[out.current] += " " + text + (pgn ? " " : ";  ");
            }
        }
    }
    return out;
}

void addHeaderBlock(std::vector<std::string>& out, const Session& session, TextMode mode,
                    const GameTextOptions& options, const std::string& separator) {
    const GameHeader& h = session.header;
    const bool html = options.htmlStyle;
    // Texts of the game go into the page escaped; the markup around them does not.
    auto text = [html](const std::string& s) { return html ? htmlEscaped(s) : s; };

    if (html)
        out.push_back("<html><head><title>" + htmlEscaped(session.tree.fileName) +
                      "</title></head><body><center><strong>");
    if (options.pgnStyle) {
        for (std::string& line : pgnTagLines(session)) out.push_back(std::move(line));
        return;
    }
    const std::string prefix = html ? "<br>" : "";
    if (mode != TextMode::Correspondence) {
        for (const std::string* field : {&h.tournament, &h.myReference, &h.comment})
            if (!field->empty()) out.push_back(prefix + text(*field));
        if (!h.startDate.empty()) out.push_back(prefix + "Start : " + text(h.startDate));
        if (!h.adjudicationDate.empty())
            out.push_back(prefix + "Adj. : " + text(h.adjudicationDate));
        if (html) out.push_back("<br>");
    }
    if (options.clipNum != 0 && (!h.white.empty() || !h.black.empty())) {
        out.push_back(separator + text(h.white) + " - " + text(h.black));
        if (html) out.push_back("</strong></center><br>");
    }
}

} // namespace

std::vector<std::string> pgnTagLines(const Session& session) {
    const GameHeader& h = session.header;
    std::vector<std::string> out = {tagLine("Event", h.tournament),
                                    tagLine("Site", h.comment),
                                    tagLine("Date", h.startDate),
                                    tagLine("Round", ""),
                                    tagLine("White", h.white),
                                    tagLine("Black", h.black),
                                    tagLine("Result", resultText(h.result)),
                                    tagLine("TimeControl", h.adjudicationDate)};
    if (session.tree.setUpStart) {
        out.push_back(tagLine("SetUp", "1"));
        out.push_back(tagLine("FEN", startFenText(session)));
    }
    out.emplace_back();
    return out;
}

std::string resultText(GameResult result) {
    switch (result) {
    case GameResult::WhiteWin:
        return "1-0";
    case GameResult::BlackWin:
        return "0-1";
    case GameResult::Draw:
        return "1/2-1/2";
    case GameResult::Unknown:
        break;
    }
    return "*";
}

DayTotals totalDays(const GameTree& tree) {
    DayTotals totals;
    bool white = true;
    // Along the Game line itself: after Mark Game a Game move need not be its parent's first
    // child, and the totals must not stop there.
    for (const GameNode* node = GameTree::gameChild(tree.startNode); node;
         node = GameTree::gameChild(node)) {
        if (node->daysTaken > 0) {
            (white ? totals.white : totals.black) += node->daysTaken;
            totals.any = true;
        }
        white = !white;
    }
    return totals;
}

bool atEndOfGameLine(const GameTree& tree) {
    const GameNode* current = tree.currentNode;
    return current && current->isGame && !GameTree::gameChild(current);
}

std::vector<std::string> gameTextLines(const Session& session, TextMode mode,
                                       const GameTextOptions& options) {
    NotationStyle style = session.style;
    if (options.pgnStyle) {
        style.shortAlgebraic = true;
        style.international = false;
        style.language = Language::English;
    }
    const bool newlineStyle = mode != TextMode::MovesSemicolons && !options.pgnStyle;
    const std::string separator = newlineStyle ? "\t" : " ";
    const MoveLines moves = collectMoveLines(session.tree, style, newlineStyle, mode, options);

    std::vector<std::string> out;
    addHeaderBlock(out, session, mode, options, separator);

    if (!moves.lines.empty() && mode != TextMode::DetailsOnly) {
        if (options.clipNum == 0) {
            const GameNode* current = session.tree.currentNode;
            out.push_back(current ? exportedMove(*current, style, options.pgnStyle) : "");
        } else {
            const size_t last =
                newlineStyle ? static_cast<size_t>(moves.lastMoveNumber - 1) : moves.current;
            size_t first = 0;
            if (mode == TextMode::Correspondence) {
                const size_t n =
                    static_cast<size_t>(options.clipNum + (moves.lastMoveWhite ? 2 : 1));
                if (last >= n) first = last - n;
            }
            for (size_t i = first; i <= last && i < moves.lines.size(); ++i)
                out.push_back(moves.lines[i]);
        }
    }

    const GameResult result = session.header.result;
    if (!options.htmlStyle) {
        if (result != GameResult::Unknown) out.push_back(resultText(result));
        // PGN readers need the termination marker to see where the movetext ends.
        else if (options.pgnStyle)
            out.push_back(resultText(result));
    }
    if (mode == TextMode::Correspondence) {
        const DayTotals totals = totalDays(session.tree);
        if (totals.any) {
            out.emplace_back();
            out.push_back("Total days : White = " + std::to_string(totals.white) +
                          ", Black = " + std::to_string(totals.black));
        }
        if (options.clipNum != 0) out.emplace_back();
    }
    return out;
}

std::string writeGameText(const Session& session, TextMode mode, const GameTextOptions& options,
                          Clipboard& clipboard, EmailWindow* email) {
    return deliverLines(gameTextLines(session, mode, options), clipboard, email);
}

bool writeCorrespondenceExtract(const Session& session, int clipNum, Clipboard& clipboard,
                                EmailWindow* email) {
    if (!atEndOfGameLine(session.tree)) {
        session.ui.message("Not at the last move of the game");
        return false;
    }
    GameTextOptions options;
    options.clipNum = clipNum;
    writeGameText(session, TextMode::Correspondence, options, clipboard, email);
    return true;
}

} // namespace zrk
