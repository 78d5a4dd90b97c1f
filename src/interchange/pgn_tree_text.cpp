#include "interchange/pgn_tree_text.h"

#include "interchange/game_text.h"
#include "interchange/pgn_date_command.h"
#include "platform/unicode_text.h"
#include "record/game_file.h"
#include "record/pgn_tags.h"
#include "record/tree_notation.h"

namespace zrk {

namespace {

constexpr size_t kLineLength = 79;

class TreeWriter {
public:
    explicit TreeWriter(const Session& session) : session_(session) {
        // A set-up start with Black to move puts the first move at an odd ply.
        firstPly_ = session.tree.setUpStart && !session.tree.whiteStarts ? 1 : 0;
        if (session.tree.setUpStart) numberOffset_ = session.tree.firstMoveNumber - 1;
    }

    std::vector<std::string> lines() {
        const GameNode* start = session_.tree.startNode;
        if (!start->comment.empty()) word(braced(start->comment, ""));
        annotations(start);
        written_.push_back(start);
        continuation(start, firstPly_, true);
        word(resultText(session_.header.result));
        if (!line_.empty()) out_.push_back(line_);
        return std::move(out_);
    }

private:
    static std::string braced(std::string comment, const std::string& command) {
        for (char& c : comment) {
            if (c == '{')
                c = '(';
            else if (c == '}')
                c = ')';
        }
        std::string text = command;
        if (!text.empty() && !comment.empty()) text += ' ';
        return "{" + text + comment + "}";
    }

    void word(const std::string& text) {
        if (!line_.empty() && characterCount(line_) + 1 + characterCount(text) > kLineLength) {
            out_.push_back(line_);
            line_.clear();
        }
        if (!line_.empty()) line_ += ' ';
        line_ += text;
    }

    void annotations(const GameNode* node) {
        for (std::uint8_t code : node->nags) word("$" + std::to_string(code));
    }

    // One move with its number when it needs one, then its comment. True when a comment was
    // written, after which Black's next move carries its number again.
    bool move(const GameNode* node, int ply, bool numbered, const char* prefix = "") {
        std::string text = prefix;
        const int number = ply / 2 + 1 + numberOffset_;
        if (ply % 2 == 0)
            text += std::to_string(number) + ".";
        else if (numbered)
            text += std::to_string(number) + "...";
        text += pgnMoveNotation(*node);
        word(text);
        annotations(node);
        written_.push_back(node);
        const std::string command = dateCommandText(*node);
        if (node->comment.empty() && command.empty()) return false;
        word(braced(node->comment, command));
        return true;
    }

    // The moves after node: its main child (the Game move on the Game line, else the first
    // child), the other children as variations, then the main child's continuation.
    void continuation(const GameNode* node, int ply, bool numbered) {
        while (node->firstChild) {
            const GameNode* main = node->isGame ? GameTree::gameChild(node) : nullptr;
            if (!main) main = node->firstChild;
            if (node->isGame && !main->isGame && !variationsOnMainLine_) {
                // The main line goes on past the last Game move.
                word("{[%zrkvariation]}");
                variationsOnMainLine_ = true;
                numbered = true;
            }
            numbered = move(main, ply, numbered);
            // Read back, the main move comes first and each variation goes in right after it,
            // so the variations are written in the reverse of their ring order after it.
            std::vector<const GameNode*> others;
            for (const GameNode* c = main->nextSibling; c && c != main; c = c->nextSibling)
                others.push_back(c);
            for (auto it = others.rbegin(); it != others.rend(); ++it) {
                if (*it == node->firstChild) firstChildren_.push_back(*it);
                const bool comment = move(*it, ply, true, "(");
                continuation(*it, ply + 1, comment);
                line_ += ")";
                numbered = true;
            }
            node = main;
            ++ply;
        }
    }

public:
    // The moves in the order written, the start node first, and the first children written
    // after a sibling.
    std::vector<const GameNode*> written_;
    std::vector<const GameNode*> firstChildren_;

private:
    bool variationsOnMainLine_ = false;
    const Session& session_;
    int firstPly_ = 0;
    int numberOffset_ = 0;
    std::string line_;
    std::vector<std::string> out_;
};

} // namespace

std::string pgnMoveNotation(const GameNode& node) {
    NotationStyle style;
    style.shortAlgebraic = true;
    style.international = false;
    style.language = Language::English;
    const std::string notation = displayedMove(node, style);
    std::string text;
    for (size_t i = 0; i < notation.size(); ++i) {
        if (notation.compare(i, 4, "e.p.") == 0) {
            i += 3;
            continue;
        }
        if (notation[i] != ' ') text += notation[i];
    }
    return text;
}

namespace {

// The program's own tags for what the standard tags do not bring back.
std::vector<PgnTag> ownTags(const Session& session, const std::vector<PgnTag>& written,
                            const TreeWriter& writer) {
    const GameHeader& h = session.header;
    std::vector<PgnTag> tags;
    auto last = [&](const char* name) -> std::string {
        for (auto it = written.rbegin(); it != written.rend(); ++it)
            if (it->name == name) return fieldValueOfTag(name, it->value);
        return {};
    };
    auto unlessGivenBack = [&](const char* tag, const std::string& given,
                               const std::string& field) {
        if (withoutTrailingBlanks(given) != withoutTrailingBlanks(field))
            tags.push_back({tag, field});
    };
    unlessGivenBack("ZrkTournament", composedTournament(written), h.tournament);
    unlessGivenBack("ZrkWhite", last("White"), h.white);
    unlessGivenBack("ZrkBlack", last("Black"), h.black);
    unlessGivenBack("ZrkStartDate", last("Date"), h.startDate);
    unlessGivenBack("ZrkAdjudication", last("TimeControl"), h.adjudicationDate);
    if (!h.myReference.empty()) tags.push_back({"ZrkReference", h.myReference});
    if (!h.comment.empty()) tags.push_back({"ZrkComment", h.comment});
    tags.push_back({"ZrkPlayed", h.iPlayed == SidePlayed::White   ? "White"
                                 : h.iPlayed == SidePlayed::Black ? "Black"
                                                                  : "Neither"});
    tags.push_back({"ZrkLibrary", h.excludedFromLibrary ? "excluded" : "included"});
    tags.push_back({"ZrkDisplay", displayLetters(session)});
    std::string ids;
    for (const GameNode* node : writer.written_) {
        if (!ids.empty()) ids += ' ';
        ids += std::to_string(node->id);
        for (const GameNode* first : writer.firstChildren_)
            if (first == node) ids += '*';
    }
    tags.push_back({"ZrkIds", ids});
    return tags;
}

} // namespace

std::string displayLetters(const Session& session) {
    std::string letters(1, languageLetter(session.style().language));
    if (session.style().international) letters += 'I';
    return letters + orientationLetter(session.orientation());
}

void readDisplayLetters(std::string_view letters, Session& session) {
    session.setInternational(false);
    for (char c : letters) applyDisplayLetter(c, session);
}

std::vector<std::string> pgnTreeLines(const Session& session) {
    TreeWriter writer(session);
    std::vector<std::string> moves = writer.lines();
    const std::vector<PgnTag> written = pgnTags(session, true);
    const bool kept = !session.header.tags.empty();
    std::vector<std::string> lines;
    for (const PgnTag& tag : written) lines.push_back(pgnTagLine(tag, kept));
    for (const PgnTag& tag : ownTags(session, written, writer))
        lines.push_back(pgnTagLine(tag, true));
    lines.emplace_back();
    for (std::string& line : moves) lines.push_back(std::move(line));
    return lines;
}

} // namespace zrk
