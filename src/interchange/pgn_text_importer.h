#pragma once

// The importer of one game's text, its parts shared by the files that hold them: the header
// section and the tags (pgn_import.cpp, pgn_import_tags.cpp), the moves and the comments
// between them (pgn_import_moves.cpp).

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/pgn_import.h"
#include "interchange/pgn_lexer.h"
#include "record/game_tree.h"
#include "record/pgn_tags.h"
#include "record/replay_cursor.h"
#include "rules/fen.h"

namespace zrk::pgn_text {

constexpr char kNoComment = 27; // a closing character that never occurs in the text
// Room for the longest comment a node holds, in characters of up to four bytes each.
constexpr size_t kMaxCollectedComment = 4 * kMaxCommentText;
constexpr size_t kLabelWidth = 30;

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool isCapital(char c) {
    return c >= 'A' && c <= 'Z';
}
inline bool isLetter(char c) {
    return isCapital(c) || (c >= 'a' && c <= 'z');
}
inline bool isFileLetter(char c) {
    return c >= 'a' && c <= 'h';
}
inline bool isRankDigit(char c) {
    return c >= '1' && c <= '8';
}
inline bool isAlnum(char c) {
    return isDigit(c) || isLetter(c);
}
inline char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}
// The characters of the glyphs the text layouts write after a move ("!", "?!", "=", "+-", ...).
inline bool isGlyphCharacter(char c) {
    return c == '!' || c == '?' || c == '=' || c == '+' || c == '-' || c == '/' || c == '\xB1';
}
constexpr char kEllipsis = '\x85'; // Windows-1252's one-character "..."

// A move token and the texts made from it: a few characters, kept without the heap.
class TokenText {
public:
    static constexpr size_t kRoom = 24;
    TokenText() = default;
    explicit TokenText(std::string_view text) { append(text); }
    void push(char c) {
        if (size_ < kRoom) chars_[size_++] = c;
    }
    void append(std::string_view text) {
        for (char c : text) push(c);
    }
    void insert(size_t at, char c) {
        if (size_ >= kRoom || at > size_) return;
        for (size_t i = size_; i > at; --i) chars_[i] = chars_[i - 1];
        chars_[at] = c;
        ++size_;
    }
    size_t size() const { return size_; }
    char& operator[](size_t i) { return chars_[i]; }
    char operator[](size_t i) const { return chars_[i]; }
    std::string_view view() const { return {chars_, size_}; }
    bool operator==(std::string_view text) const { return view() == text; }

private:
    char chars_[kRoom]; // only the first size_ are ever read
    size_t size_ = 0;
};

// One run of the importer over one text. The read position always points at the next character,
// which is not yet consumed; cur_ is the character read last, with codes below 32 read as blanks.
class GameTextImporter {
public:
    GameTextImporter(Session& session, std::string_view text, const ImportOptions& options)
        : session_(session), text_(text), options_(options),
          showLabel_(static_cast<bool>(options.showLabel)) {
        comment_.reserve(kMaxCollectedComment);
    }

    ImportResult run() {
        Session::ModeScope modes(session_, {.quiet = true, .replay = true, .deferLists = true});
        const bool moves = readHeaderSection();
        if (applySetUp() && moves)
            while (readMove()) {
            }
        finishHeader();
        if (options_.variations && !session_.tree.currentNode->isGame) {
            // A variation left open at the end: the board goes back to the Game line's end.
            GameNode* last = session_.tree.startNode;
            while (GameNode* next = GameTree::gameChild(last)) last = next;
            session_.goToNode(last, false);
        }
        modes.end();
        result_.finalOutcome =
            options_.finalLists ? session_.computeLegalMoves() : session_.computeOutcome();
        if (session_.display()) session_.display()->redraw();
        return std::move(result_);
    }

private:
    static char asRead(char c) { return static_cast<unsigned char>(c) < 32 ? ' ' : c; }

    bool atEnd() const { return pos_ >= text_.size(); }

    // The character after the read position plus ahead, as it would be read; 0 past the end.
    char peek(size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? asRead(text_[pos_ + ahead]) : '\0';
    }

    // False at the end of the text, where nothing is consumed.
    [[gnu::always_inline]] bool next() {
        if (atEnd()) return false;
        cur_ = asRead(text_[pos_++]);
        if (showLabel_) {
            if (label_.size() >= kLabelWidth) {
                // The label scrolls by whole characters.
                label_.erase(0, 1);
                while (!label_.empty() && (static_cast<unsigned char>(label_[0]) & 0xC0) == 0x80)
                    label_.erase(0, 1);
            }
            label_ += cur_;
            options_.showLabel(label_);
        }
        return true;
    }

    // Reads on until the character read last is text_[at]; false when the text ends first.
    [[gnu::always_inline]] bool readUpTo(size_t at) {
        if (!showLabel_) {
            // Without a label nothing is shown on the way: the read position moves at once.
            if (pos_ > at) return true;
            const bool inText = at < text_.size();
            if (!inText && atEnd()) return false;
            const size_t last = inText ? at : text_.size() - 1;
            cur_ = asRead(text_[last]);
            pos_ = last + 1;
            return inText;
        }
        while (pos_ <= at)
            if (!next()) return false;
        return true;
    }

    void pushBack() {
        --pos_;
        if (showLabel_ && inMove_ && !label_.empty()) {
            label_.back() = ' ';
            options_.showLabel(label_);
        }
    }

    // After a ";": the program's own semicolon layout puts one between moves ("e5;  2. Nf3") or
    // at a line's end; anywhere else it starts a comment to the end of the line.
    bool separatorSemicolon() const { return isSeparatorSemicolon(text_, pos_ - 1); }
    // After a "%": it starts an escape line, which is passed over, when it starts its line.
    bool escapeLine() const { return isPgnEscapeLine(text_, pos_ - 1); }
    void skipRestOfLine() { pos_ = pgnLineEnd(text_, pos_); }

    // The number White's first move carries: 1, or what the FEN tag says.
    int firstMoveNumber() const {
        return fen_ && fen_->position && !setUpOff_ ? fen_->position->fullmoveNumber : 1;
    }

    void collect(std::string& comment, char c) {
        if (comment.size() < kMaxCollectedComment)
            comment += c;
        else
            commentCut_ = true;
    }

    // Several comments at one move are joined by a blank.
    void separate(std::string& comment) {
        if (!comment.empty()) collect(comment, ' ');
    }

    enum class Found { None, One, Ambiguous, Language, Refused };

    // The header section and the tags (pgn_import.cpp, pgn_import_tags.cpp).
    void show(const std::string& text);
    void note(const std::string& text, bool cut = true);
    std::string moveName(const GameNode* node) const;
    std::string placeOf(const GameNode* node) const;
    void storeComment(GameNode* node, std::string& text);
    bool stop(const std::string& text);
    void assignComment(const std::string& comment);
    bool readHeaderSection();
    bool startsMove() const;
    bool applySetUp();
    bool readTagPair();
    void applyTag(std::string_view name, std::string_view value);
    void finishHeader();
    static bool sameTags(const std::vector<PgnTag>& a, const std::vector<PgnTag>& b);
    void applyOwnTag(const PgnTag& tag);
    void applyIds(std::string_view text);

    // The moves and the comments between them (pgn_import_moves.cpp).
    [[gnu::always_inline]] inline bool skipToToken(std::string& comment);
    void takeGlyph();
    void takeLineComment(std::string& comment);
    void takeVariation(std::string& comment);
    void takeComment(std::string& comment, char closing);
    static bool holdsSpecial(const char* text, size_t length, bool keep);
    bool endWithResult(GameResult found);
    bool readMove();
    bool playToken(TokenText& token, const TokenText& suffix);
    [[gnu::always_inline]] inline Found findMove(const TokenText& token, const TokenText& suffix,
                                                 bool play);

    Session& session_;
    ReplayCursor cursor_{session_};
    std::string_view text_;
    const ImportOptions& options_;
    // Whether the characters read are shown, kept here: asked before every character.
    const bool showLabel_;
    size_t pos_ = 0;
    char cur_ = ' ';
    bool inMove_ = false;
    std::string label_;
    std::string comment_; // the comments before the move being read; its room is kept
    ImportResult result_;
    // With variations: the move each open variation replaces, innermost last; the character
    // that opened or closed one; whether the current node was just played (its comment is
    // still to come) rather than returned to.
    std::vector<GameNode*> variationStack_;
    char branch_ = 0;
    bool freshNode_ = true;
    bool maybeBishop_ = false; // the move starts with a small "b" and a square
    char junk_ = 0;            // a character glued to the front of the move being read
    // The start position of the FEN tag, and the move number it gives White's first move.
    std::optional<FenResult> fen_;
    bool setUpOff_ = false; // [SetUp "0"]: the FEN is not used
    int numberOffset_ = 0;
    // The tags read, in order, and the program's own tags, which are applied at the end.
    std::vector<PgnTag> tags_;
    std::vector<PgnTag> ownTags_;
    bool tournamentCut_ = false;
    bool commentCut_ = false;          // the comment being collected passed its limit
    bool mainLineVariation_ = false;   // the main line has gone past the last Game move
    std::vector<GameNode*> readOrder_; // the nodes made, in the order their moves were read
};

} // namespace zrk::pgn_text
