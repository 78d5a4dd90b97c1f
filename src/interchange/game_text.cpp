#include "interchange/game_text.h"

#include <algorithm>

#include "interchange/position_text.h"
#include "interchange/text_delivery.h"
#include "platform/path_text.h"
#include "platform/unicode_text.h"
#include "record/nag_symbols.h"
#include "record/pgn_tags.h"
#include "record/tree_notation.h"
#include "rules/fen.h"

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

// The FEN text of the game's start position, its en-passant square included.
std::string startFenText(const Session& session) {
    Position start;
    resetPosition(start, session.startSetup());
    const GameTree& tree = session.tree;
    std::string fen = fenText(start, nullptr, tree.setUpStart ? tree.startHalfmoveClock : 0,
                              Language::English, tree.setUpStart ? tree.firstMoveNumber : 1);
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

    // A game from a set-up position with Black to move opens with White's place left empty,
    // "1..." in PGN and "1." and "..." elsewhere, so Black's move stands in Black's column. PGN
    // numbers the moves from the start's own move number.
    const bool blackStarts = tree.setUpStart && !tree.whiteStarts;
    const int numberOffset = pgn && tree.setUpStart ? tree.firstMoveNumber - 1 : 0;
    int count = blackStarts ? 1 : 0;
    if (blackStarts && GameTree::gameChild(tree.startNode)) {
        const std::string number = std::to_string(1 + numberOffset);
        if (pgn)
            lines.push_back(number + "...");
        else
            lines.push_back(number + "." + separator + "..." +
                            (mode == TextMode::MovesSemicolons ? "," : ""));
        out.current = 0;
    }
    for (const GameNode* node = GameTree::gameChild(tree.startNode); node;
         node = GameTree::gameChild(node)) {
        ++count;
        const bool white = count % 2 == 1;
        const int number = (count + 1) / 2;
        const std::string move = exportedMove(*node, style, pgn);
        // The correspondence extract goes to the opponent: like the comments, the annotations
        // (the user's own verdicts) stay out of it.
        const std::string annotations = pgn ? nagNumbers(node->nags)
                                        : mode == TextMode::Correspondence
                                            ? std::string()
                                            : nagsAfterMove(node->nags);
        const std::string code = internationalCode(node->longMove, !white, style) + annotations;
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

    if (html && options.htmlDocument) {
        out.push_back("<!DOCTYPE html>");
        out.push_back("<html><head><meta charset=\"utf-8\"><title>" +
                      htmlEscaped(fileNameOf(session.tree.fileName)) +
                      "</title></head><body><center><strong>");
    } else if (html) {
        out.push_back("<html><head><title>" + htmlEscaped(session.tree.fileName) +
                      "</title></head><body><center><strong>");
    }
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
    } else if (html && options.htmlDocument) {
        // Without a players line the centred block is closed all the same.
        out.push_back("</strong></center><br>");
    }
}

} // namespace

// A PGN tag pair; the value's double quotes and backslashes are escaped as PGN readers expect,
// so a value ending in a backslash cannot swallow its closing quote.
std::string pgnTagLine(const PgnTag& tag, bool keepEmpty) {
    const std::string& v = tag.value.empty() && !keepEmpty ? std::string("?") : tag.value;
    std::string line = "[";
    line.append(tag.name).append(" \"");
    for (char c : v) {
        if (c == '"' || c == '\\') line += '\\';
        line += c;
    }
    line.append("\"]");
    return line;
}

// The FEN as the rules read it: a move number of 0 is move 1, and a halfmove clock or move number
// that is missing or no number is taken as 0 and 1, with a note, so that no game is refused for
// them. Texts with fewer than four fields are left for the rules to refuse.
std::string repairedFen(std::string_view value, std::vector<std::string>& notes) {
    std::vector<std::string> fields;
    for (size_t i = 0; i < value.size();) {
        const size_t start = value.find_first_not_of(' ', i);
        if (start == std::string_view::npos) break;
        const size_t end = std::min(value.find(' ', start), value.size());
        fields.emplace_back(value.substr(start, end - start));
        i = end;
    }
    if (fields.size() < 4 || fields.size() > 6) return std::string(value);
    auto isNumber = [](const std::string& f) {
        return !f.empty() && f.size() < 9 &&
               std::all_of(f.begin(), f.end(), [](char c) { return (c >= '0' && c <= '9'); });
    };
    const struct {
        size_t index;
        const char* name;
        const char* taken;
    } counters[] = {{4, "halfmove clock", "0"}, {5, "move number", "1"}};
    for (const auto& counter : counters) {
        if (fields.size() <= counter.index) {
            notes.push_back(std::string("The FEN has no ") + counter.name + ": taken as " +
                            counter.taken);
            fields.emplace_back(counter.taken);
        } else if (!isNumber(fields[counter.index])) {
            notes.push_back(std::string("The FEN's ") + counter.name + " '" +
                            fields[counter.index] + "' is no number: taken as " + counter.taken);
            fields[counter.index] = counter.taken;
        }
    }
    if (std::stoi(fields[5]) == 0) fields[5] = "1";
    std::string text = fields[0];
    for (size_t i = 1; i < fields.size(); ++i) text += " " + fields[i];
    return text;
}

std::vector<PgnTag> ownPgnTags(const Session& session, bool treeLayout) {
    const GameHeader& h = session.header;
    auto orUnknown = [](const std::string& value) { return value.empty() ? "?" : value; };
    std::vector<PgnTag> tags = {
        {"Event", orUnknown(h.tournament)}, {"Site", treeLayout ? "?" : orUnknown(h.comment)},
        {"Date", orUnknown(h.startDate)},   {"Round", "?"},
        {"White", orUnknown(h.white)},      {"Black", orUnknown(h.black)},
        {"Result", resultText(h.result)},   {"TimeControl", orUnknown(h.adjudicationDate)}};
    if (session.tree.setUpStart) {
        tags.push_back({"SetUp", "1"});
        tags.push_back({"FEN", startFenText(session)});
    }
    return tags;
}

namespace {

// Whether a kept FEN text still names the start of the game.
bool fenNamesTheStart(const Session& session, const std::string& text) {
    std::vector<std::string> notes;
    const FenResult fen = readFen(repairedFen(text, notes));
    if (!fen.position) return false;
    const GameTree& tree = session.tree;
    const FenPosition& p = *fen.position;
    return p.board == tree.startBoard && p.whiteToMove == tree.whiteStarts &&
           p.castlingLost == tree.startNode->startFlags &&
           p.enPassantFile == tree.startEnPassantFile &&
           std::max(1, p.fullmoveNumber) == tree.firstMoveNumber;
}

} // namespace

std::vector<PgnTag> pgnTags(const Session& session, bool treeLayout) {
    if (session.header.tags.empty()) return ownPgnTags(session, treeLayout);
    std::vector<PgnTag> tags = tagsWithHeader(session.header);
    if (!session.tree.setUpStart) return tags;
    auto find = [&](const char* name) {
        return std::find_if(tags.begin(), tags.end(),
                            [&](const PgnTag& tag) { return tag.name == name; });
    };
    // A kept FEN stays as it came while it names the start; a game without one gets both tags.
    auto fen = find("FEN");
    if (fen != tags.end()) {
        if (!fenNamesTheStart(session, fen->value)) fen->value = startFenText(session);
        return tags;
    }
    if (auto setUp = find("SetUp"); setUp != tags.end())
        setUp->value = "1";
    else
        tags.push_back({"SetUp", "1"});
    tags.push_back({"FEN", startFenText(session)});
    return tags;
}

std::vector<std::string> pgnTagLines(const Session& session) {
    std::vector<std::string> out;
    const bool kept = !session.header.tags.empty();
    for (const PgnTag& tag : pgnTags(session, false)) out.push_back(pgnTagLine(tag, kept));
    out.emplace_back();
    return out;
}

std::string resultText(GameResult result) {
    return resultTagValue(result);
}

DayTotals totalDays(const GameTree& tree) {
    DayTotals totals;
    // The first move is that of the side the start position gives the move.
    bool white = !tree.setUpStart || tree.whiteStarts;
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
    NotationStyle style = session.style();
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
        session.ui().message("Not at the last move of the game");
        return false;
    }
    GameTextOptions options;
    options.clipNum = clipNum;
    writeGameText(session, TextMode::Correspondence, options, clipboard, email);
    return true;
}

} // namespace zrk
