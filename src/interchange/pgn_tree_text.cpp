#include "interchange/pgn_tree_text.h"

#include "interchange/game_text.h"
#include "interchange/pgn_date_command.h"
#include "platform/unicode_text.h"
#include "record/tree_notation.h"

namespace zrk {

namespace {

constexpr size_t kLineLength = 79;

class TreeWriter {
public:
    explicit TreeWriter(const Session& session) : session_(session) {
        style_.shortAlgebraic = true;
        style_.international = false;
        style_.language = Language::English;
        // A set-up start with Black to move puts the first move at an odd ply.
        firstPly_ = session.tree.setUpStart && !session.tree.whiteStarts ? 1 : 0;
        if (session.tree.setUpStart) numberOffset_ = session.tree.firstMoveNumber - 1;
    }

    std::vector<std::string> lines() {
        const GameNode* start = session_.tree.startNode;
        if (!start->comment.empty()) word(braced(start->comment, ""));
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

    // One move with its number when it needs one, then its comment. True when a comment was
    // written, after which Black's next move carries its number again.
    bool move(const GameNode* node, int ply, bool numbered, const char* prefix = "") {
        std::string text = prefix;
        const int number = ply / 2 + 1 + numberOffset_;
        if (ply % 2 == 0)
            text += std::to_string(number) + ".";
        else if (numbered)
            text += std::to_string(number) + "...";
        const std::string notation = displayedMove(*node, style_);
        for (size_t i = 0; i < notation.size(); ++i) {
            if (notation.compare(i, 4, "e.p.") == 0) {
                i += 3;
                continue;
            }
            if (notation[i] != ' ') text += notation[i];
        }
        word(text);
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
            numbered = move(main, ply, numbered);
            // Read back, the main move comes first and each variation goes in right after it,
            // so the variations are written in the reverse of their ring order after it.
            std::vector<const GameNode*> others;
            for (const GameNode* c = main->nextSibling; c && c != main; c = c->nextSibling)
                others.push_back(c);
            for (auto it = others.rbegin(); it != others.rend(); ++it) {
                const bool comment = move(*it, ply, true, "(");
                continuation(*it, ply + 1, comment);
                line_ += ")";
                numbered = true;
            }
            node = main;
            ++ply;
        }
    }

    const Session& session_;
    NotationStyle style_;
    int firstPly_ = 0;
    int numberOffset_ = 0;
    std::string line_;
    std::vector<std::string> out_;
};

} // namespace

std::vector<std::string> pgnTreeLines(const Session& session) {
    std::vector<std::string> lines = pgnTagLines(session);
    for (std::string& line : TreeWriter(session).lines()) lines.push_back(std::move(line));
    return lines;
}

} // namespace zrk
