#include "interchange/pgn_import.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "interchange/game_text.h"
#include "interchange/pgn_date_command.h"
#include "interchange/pgn_file_lines.h"
#include "interchange/pgn_tree_text.h"
#include "platform/cp1252.h"
#include "platform/unicode_text.h"
#include "record/game_tree.h"
#include "record/nag_symbols.h"
#include "record/pgn_tags.h"
#include "record/replay_cursor.h"
#include "rules/fen.h"

namespace zrk {

namespace {

constexpr char kNoComment = 27; // a closing character that never occurs in the text
// Room for the longest comment a node holds, in characters of up to four bytes each.
constexpr size_t kMaxCollectedComment = 4 * kMaxCommentText;
constexpr size_t kLabelWidth = 30;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isCapital(char c) {
    return c >= 'A' && c <= 'Z';
}
bool isLetter(char c) {
    return isCapital(c) || (c >= 'a' && c <= 'z');
}
bool isFileLetter(char c) {
    return c >= 'a' && c <= 'h';
}
bool isRankDigit(char c) {
    return c >= '1' && c <= '8';
}
bool isAlnum(char c) {
    return isDigit(c) || isLetter(c);
}
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}
bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}
// The characters of the glyphs the text layouts write after a move ("!", "?!", "=", "+-", ...).
bool isGlyphCharacter(char c) {
    return c == '!' || c == '?' || c == '=' || c == '+' || c == '-' || c == '/' || c == '\xB1';
}
constexpr char kEllipsis = '\x85'; // Windows-1252's one-character "..."

// A character outside a comment that stands right before a move, glued to it, and cannot be
// part of it: "@f6", or a "?" that stood for a character the text could not hold ("?f6"). Such
// a move is not read as the move that is left when the character goes. before is the character
// read just before the move, beforeThat the one before it.
char gluedCharacter(char before, char beforeThat) {
    auto separates = [](char c) {
        return c == ' ' || c == '.' || c == kEllipsis || c == '}' || c == ')' || c == ']' ||
               c == '\xA0';
    };
    if (separates(before)) return 0;
    if (before == '!' || before == '?') return separates(beforeThat) ? before : 0;
    if (before == '#' || before == ',' || before == ';' || before == '+') return 0;
    return before;
}

// Characters that go on a move token once its first character is read.
constexpr std::array<bool, 256> kContinuesToken = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : std::string_view("-012345678Oabcdefghx*")) table[c] = true;
    return table;
}();
bool continuesToken(char c) {
    return kContinuesToken[static_cast<unsigned char>(c)];
}

// Limits count characters; a text is cut between two of them.
void appendCut(std::string& field, std::string_view text, size_t maxLength) {
    field += text;
    field.resize(bytesOfCharacters(field, maxLength));
}

std::string cut(std::string_view text, size_t maxLength) {
    return cutToCharacters(text, maxLength);
}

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

// " e2e4" becomes " e2-e4" and "Ng1f3" "Ng1-f3": a token without "x" or "-" whose first rank
// digit at the third place or later is not among its last two characters gets a "-" after it.
void insertSeparator(TokenText& token) {
    // A token shorter than " e2e4" gets none.
    if (token.size() < 5) return;
    for (size_t i = 0; i < token.size(); ++i)
        if (token[i] == 'x' || token[i] == '-') return;
    for (size_t j = 2; j < token.size(); ++j) {
        if (!isRankDigit(token[j])) continue;
        if (j + 1 < token.size() - 1) token.insert(j + 1, '-');
        return;
    }
}

// The kind of piece a pattern's first character names, as its White code; a letter that names
// none gives a type no piece has, so that nothing matches it.
int pieceTypeOf(char letter) {
    switch (letter) {
    case ' ':
        return WhitePawn;
    case 'R':
        return WhiteRook;
    case 'N':
        return WhiteKnight;
    case 'B':
        return WhiteBishop;
    case 'Q':
        return WhiteQueen;
    case 'K':
        return WhiteKing;
    default:
        return OffBoard;
    }
}

// The token as a pattern of from-file, from-rank, separator, to-file and to-rank after its first
// character: each square letter or digit goes to the to-square, pushing an earlier one to the
// from-square, so "Nbd7" gives "Nb~~d7" and "R1e2" "R~1~e2".
[[gnu::always_inline]] inline TokenText lookupPattern(std::string_view token) {
    char places[5] = {'~', '~', '~', '~', '~'};
    for (size_t i = 1; i < token.size(); ++i) {
        const char c = token[i];
        if (isFileLetter(c)) {
            if (places[3] != '~') places[0] = places[3];
            places[3] = c;
        } else if (isRankDigit(c)) {
            if (places[4] != '~') places[1] = places[4];
            places[4] = c;
        } else if (c == 'x') {
            places[2] = 'x';
        }
    }
    TokenText pattern;
    pattern.push(token.empty() ? ' ' : token[0]);
    pattern.append(std::string_view(places, sizeof places));
    return pattern;
}

// Whether a word of free text before the moves is a move, so that movetext without move
// numbers is found: a piece letter (of any language, or small where it is no file), a square
// or two with a capture sign, a promotion, check and annotation signs; or castling.
bool looksLikeMove(std::string_view word) {
    while (!word.empty() && std::string_view("+#!?").find(word.back()) != std::string_view::npos)
        word.remove_suffix(1);
    if (word == "O-O" || word == "O-O-O" || word == "0-0" || word == "0-0-0") return true;
    if (word.empty()) return false;
    if (std::string_view("KQRBNTACDLFS").find(word[0]) != std::string_view::npos ||
        std::string_view("kqrn").find(word[0]) != std::string_view::npos)
        word.remove_prefix(1);
    if (word.size() >= 4 && word[word.size() - 2] == '=' && isCapital(word.back()))
        word.remove_suffix(2);
    else if (word.size() >= 3 && isCapital(word.back()) && isRankDigit(word[word.size() - 2]))
        word.remove_suffix(1);
    if (word.size() < 2 || !isFileLetter(word[word.size() - 2]) || !isRankDigit(word.back()))
        return false;
    std::string_view from = word.substr(0, word.size() - 2);
    if (!from.empty() && (from.back() == 'x' || from.back() == '-')) from.remove_suffix(1);
    if (!from.empty() && isRankDigit(from.back())) from.remove_suffix(1);
    if (!from.empty() && isFileLetter(from.back())) from.remove_suffix(1);
    return from.empty();
}

// The marker the tree layout puts before the moves that go on past the last Game move: they
// are Variation moves although the main line carries them.
constexpr std::string_view kVariationMarker = "[%zrkvariation]";

// Takes the marker and the blank that joined it out of a comment; false when there is none.
bool takeVariationMarker(std::string& comment) {
    const size_t at = comment.find(kVariationMarker);
    if (at == std::string::npos) return false;
    size_t start = at, end = at + kVariationMarker.size();
    if (start > 0 && comment[start - 1] == ' ')
        --start;
    else if (end < comment.size() && comment[end] == ' ')
        ++end;
    comment.erase(start, end - start);
    return true;
}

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

    void pushBack() {
        --pos_;
        if (showLabel_ && inMove_ && !label_.empty()) {
            label_.back() = ' ';
            options_.showLabel(label_);
        }
    }

    // Messages quote the movetext, whose characters are Windows-1252 bytes (see decodePgnText):
    // they are shown in UTF-8.
    void show(const std::string& text) {
        const std::string message = asUtf8(text);
        result_.messages.push_back(message);
        session_.ui().message(message);
    }

    // Something the game does not keep as the text gave it: noted, and shown.
    void note(const std::string& text, bool cut = true) {
        result_.notes.push_back(text);
        if (cut) result_.textCut = true;
        show(text);
    }

    // The move a node holds, for the notes: "12. Nf3", "12... Nf6", "the start".
    std::string moveName(const GameNode* node) const {
        if (!node || !node->parent) return "the start";
        int plies = 0;
        for (const GameNode* n = node; n->parent; n = n->parent) ++plies;
        const GameTree& tree = session_.tree;
        const int ply = plies - 1 + (tree.setUpStart && !tree.whiteStarts ? 1 : 0);
        const int number = ply / 2 + (tree.setUpStart ? tree.firstMoveNumber : 1);
        std::string move = node->shortMove;
        move.erase(0, move.find_first_not_of(' '));
        return std::to_string(number) + (ply % 2 == 0 ? ". " : "... ") + move;
    }

    // Where a node stands, for the notes: "after 12. Nf3", or "before the first move".
    std::string placeOf(const GameNode* node) const {
        return node && node->parent ? "after " + moveName(node)
                                    : std::string("before the first move");
    }

    // A comment collected for the current node: the variation marker taken out, cut to the
    // node's limit with a note when it was longer.
    void storeComment(GameNode* node, std::string& text) {
        if (takeVariationMarker(text)) mainLineVariation_ = true;
        // A comment may hold movetext (a variation kept as text) in Windows-1252.
        const std::string comment = asUtf8(text);
        if (commentCut_ || characterCount(comment) > kMaxCommentText)
            note("The comment " + placeOf(node) + " was longer than " +
                 std::to_string(kMaxCommentText) + " characters: cut there");
        commentCut_ = false;
        node->comment = cutToCharacters(comment, kMaxCommentText);
    }

    bool stop(const std::string& text) {
        show(text);
        result_.stopMessage = result_.messages.back();
        result_.stopPlace = asUtf8(placeOf(session_.tree.currentNode));
        return false;
    }

    // The character last read as it stands in the text, line ends and all.
    char raw() const { return pos_ > 0 ? text_[pos_ - 1] : '\0'; }
    bool atLineStart() const { return pos_ < 2 || isLineEnd(text_[pos_ - 2]); }
    void skipRestOfLine() {
        while (!atEnd() && !isLineEnd(text_[pos_])) ++pos_;
    }
    // After a ";": the program's own semicolon layout puts one between moves ("e5;  2. Nf3") or
    // at a line's end; anywhere else it starts a comment to the end of the line.
    bool separatorSemicolon() const {
        size_t i = pos_;
        while (i < text_.size() && (text_[i] == ' ' || text_[i] == '\t')) ++i;
        return i >= text_.size() || isLineEnd(text_[i]) || isDigit(text_[i]);
    }

    // The number White's first move carries: 1, or what the FEN tag says.
    int firstMoveNumber() const {
        return fen_ && fen_->position && !setUpOff_ ? fen_->position->fullmoveNumber : 1;
    }

    // With variations, a comment goes to the node it follows, with the correspondence dates
    // written into it as "[%zrkdates ...]" taken out again. A node returned to after a
    // variation keeps the comment it has.
    void assignComment(const std::string& comment) {
        GameNode* node = session_.tree.currentNode;
        if (comment.empty() && !freshNode_) return;
        std::string text = comment;
        takeDateCommand(text, *node);
        storeComment(node, text);
        freshNode_ = false;
    }

    // Everything before the first move number. True when the moves start: at the number of
    // the first move, or at a comment before it.
    bool readHeaderSection() {
        char before = ' ';
        while (next()) {
            if (isDigit(cur_) && !isAlnum(before)) {
                size_t i = pos_;
                int number = cur_ - '0';
                while (i < text_.size() && isDigit(text_[i]) && number < 100000)
                    number = number * 10 + (text_[i++] - '0');
                const char after = i < text_.size() ? asRead(text_[i]) : '\0';
                if ((after == '.' || after == ' ' || after == kEllipsis) &&
                    number == firstMoveNumber()) {
                    pushBack();
                    return true;
                }
            }
            if (cur_ == '{' || (cur_ == ';' && options_.lineComments && !separatorSemicolon())) {
                pushBack();
                return true;
            }
            if (cur_ == '%' && atLineStart()) {
                skipRestOfLine();
                before = ' ';
                continue;
            }
            if (cur_ == '[' && !readTagPair()) return false;
            if (isLetter(cur_) && !isAlnum(before) && before != '"' && startsMove()) {
                pushBack();
                return true;
            }
            before = cur_;
        }
        return false;
    }

    // Whether the word that starts with the character read last is a move.
    bool startsMove() const {
        size_t end = pos_ - 1;
        while (end < text_.size() &&
               (isAlnum(text_[end]) ||
                std::string_view("=+#!?-").find(text_[end]) != std::string_view::npos))
            ++end;
        return looksLikeMove(text_.substr(pos_ - 1, end - (pos_ - 1)));
    }

    // Starts the game from the FEN tag's position, if there is one. False, with the message,
    // when the rules cannot play from it: the game is then refused.
    bool applySetUp() {
        if (!fen_ || setUpOff_) return true;
        if (!fen_->position) {
            result_.refused = true;
            const std::string game = options_.gameNumber > 0
                                         ? "game " + std::to_string(options_.gameNumber)
                                         : std::string("the game");
            return stop("The FEN tag of " + game + " is no position to play from: " + fen_->error);
        }
        const FenPosition& start = *fen_->position;
        session_.startFromPosition(start.board, start.whiteToMove, start.castlingLost,
                                   start.enPassantFile);
        session_.tree.firstMoveNumber = start.fullmoveNumber;
        session_.tree.startHalfmoveClock = start.halfmoveClock;
        numberOffset_ = start.fullmoveNumber - 1;
        return true;
    }

    // A tag pair after its "[". False at the end of the text; a "]" met before the value is
    // complete abandons the tag.
    bool readTagPair() {
        do {
            if (!next()) return false;
        } while (cur_ == ' ');
        // The name and, most of the time, the value are read where they stand in the text.
        const size_t nameStart = pos_ - 1;
        while (cur_ != ' ' && cur_ != '"') {
            if (cur_ == ']') return true;
            if (!next()) return false;
        }
        const std::string_view name = text_.substr(nameStart, pos_ - 1 - nameStart);
        while (cur_ != '"') {
            if (cur_ == ']') return true;
            if (!next()) return false;
        }
        // A value ends at its closing quote, not at a "]" inside it; \" and \\ stand for the
        // characters. It does not run past its line. An empty value abandons the tag.
        // Only an escape or a control character (read as a blank) makes it a copy.
        const size_t valueStart = pos_;
        bool copied = false;
        std::string copy;
        for (;;) {
            if (!next()) return false;
            if (isLineEnd(raw())) return true;
            if (cur_ == '"') break;
            const bool escape = cur_ == '\\' && (peek() == '"' || peek() == '\\');
            if (!copied && (escape || cur_ != raw())) {
                copy.assign(text_.substr(valueStart, pos_ - 1 - valueStart));
                copied = true;
            }
            if (escape) next();
            if (copied) copy += cur_;
        }
        const std::string_view value =
            copied ? std::string_view(copy) : text_.substr(valueStart, pos_ - 1 - valueStart);
        while (cur_ != ']') {
            if (!next()) return false;
            if (isLineEnd(raw())) return true;
        }
        if (name.substr(0, 3) == "Zrk") {
            ownTags_.push_back({std::string(name), std::string(value)});
            return true;
        }
        tags_.push_back({std::string(name), std::string(value)});
        if (value.empty()) return true;
        applyTag(name, value);
        return true;
    }

    void applyTag(std::string_view name, std::string_view value) {
        GameHeader& header = session_.header;
        const bool unknown = value == "?";
        // A value too long for its field is cut there; the tag keeps it whole.
        auto cutNote = [&](size_t limit) {
            if (!unknown && characterCount(value) > limit)
                note("The " + std::string(name) + " tag is longer than its field's " +
                     std::to_string(limit) + " characters: the field holds the first " +
                     std::to_string(limit) + ", the tag is kept whole");
        };
        if (name == "Event" || name == "Site" || name == "Round") {
            if (unknown) return;
            if (header.tournament.size() + value.size() + 2 > kMaxTournament && !tournamentCut_) {
                tournamentCut_ = true;
                note("Event, Site and Round make more than the tournament's " +
                     std::to_string(kMaxTournament) +
                     " characters: the field holds the first ones, the tags are kept whole");
            }
            appendCut(header.tournament, std::string(value) + "  ", kMaxTournament);
            return;
        }
        if (name == "Date" || name == "TimeControl") cutNote(kMaxHeaderDate);
        if (name == "White" || name == "Black") cutNote(kMaxPlayerName);
        if (name == "Date") {
            header.startDate = unknown ? std::string() : cut(value, kMaxHeaderDate);
        } else if (name == "White") {
            header.white = unknown ? std::string() : cut(value, kMaxPlayerName);
        } else if (name == "Black") {
            header.black = unknown ? std::string() : cut(value, kMaxPlayerName);
        } else if (name == "TimeControl") {
            header.adjudicationDate = unknown ? std::string() : cut(value, kMaxHeaderDate);
        } else if (name == "FEN") {
            std::vector<std::string> notes;
            fen_ = readFen(repairedFen(value, notes));
            for (const std::string& text : notes) note(text, false);
        } else if (name == "SetUp") {
            setUpOff_ = value == "0";
        } else if (name == "Result") {
            if (value == "1-0")
                header.result = GameResult::WhiteWin;
            else if (value == "0-1")
                header.result = GameResult::BlackWin;
            else if (value == "1/2-1/2")
                header.result = GameResult::Draw;
            else if (value != "*")
                show(std::string(name) + "=" + std::string(value) + "?");
        }
        // Every other tag is kept with the game as it came (GameHeader::tags).
    }

    // After the tags and moves: the program's own tags give the fields the standard tags
    // cannot (the tree layout writes them), and the tags are kept with the game unless the
    // fields give them back as they were.
    void finishHeader() {
        GameHeader& h = session_.header;
        for (const PgnTag& tag : ownTags_) applyOwnTag(tag);
        h.tags = std::move(tags_);
        if (sameTags(h.tags, ownPgnTags(session_, !ownTags_.empty()))) h.tags.clear();
    }

    static bool sameTags(const std::vector<PgnTag>& a, const std::vector<PgnTag>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].name != b[i].name ||
                withoutTrailingBlanks(a[i].value) != withoutTrailingBlanks(b[i].value))
                return false;
        return true;
    }

    void applyOwnTag(const PgnTag& tag) {
        GameHeader& h = session_.header;
        const std::string& v = tag.value;
        const struct {
            const char* name;
            std::string* field;
            size_t limit;
        } fields[] = {{"ZrkTournament", &h.tournament, kMaxTournament},
                      {"ZrkWhite", &h.white, kMaxPlayerName},
                      {"ZrkBlack", &h.black, kMaxPlayerName},
                      {"ZrkStartDate", &h.startDate, kMaxHeaderDate},
                      {"ZrkAdjudication", &h.adjudicationDate, kMaxHeaderDate},
                      {"ZrkReference", &h.myReference, kMaxReference},
                      {"ZrkComment", &h.comment, kMaxGameComment}};
        for (const auto& field : fields) {
            if (tag.name != field.name) continue;
            if (v.size() > field.limit)
                note("The " + tag.name + " tag is longer than its field's " +
                     std::to_string(field.limit) + " characters: cut there");
            *field.field = cut(v, field.limit);
            return;
        }
        if (tag.name == "ZrkPlayed") {
            h.iPlayed = v == "White"   ? SidePlayed::White
                        : v == "Black" ? SidePlayed::Black
                                       : SidePlayed::Neither;
        } else if (tag.name == "ZrkLibrary") {
            h.excludedFromLibrary = v != "included";
            result_.libraryTagRead = true;
        } else if (tag.name == "ZrkDisplay") {
            readDisplayLetters(v, session_);
        } else if (tag.name == "ZrkIds") {
            applyIds(v);
        }
    }

    // The ids of the nodes in the order their moves were read, the start node first; an id
    // marked "*" is its parent's first child though another child was read first. A list that
    // does not fit the nodes read is passed over.
    void applyIds(std::string_view text) {
        std::vector<std::pair<long, bool>> ids;
        for (size_t i = 0; i < text.size();) {
            if (text[i] == ' ') {
                ++i;
                continue;
            }
            long id = 0;
            size_t j = i;
            while (j < text.size() && isDigit(text[j]) && id <= kMaxNodeId)
                id = id * 10 + (text[j++] - '0');
            const bool first = j < text.size() && text[j] == '*';
            if (j == i || id < 1 || id > kMaxNodeId) return;
            ids.emplace_back(id, first);
            i = j + (first ? 1 : 0);
            if (i < text.size() && text[i] != ' ') return;
        }
        if (ids.size() != readOrder_.size() + 1) return;
        std::vector<bool> seen(static_cast<size_t>(kMaxNodeId) + 1, false);
        for (const auto& id : ids) {
            if (seen[static_cast<size_t>(id.first)]) return;
            seen[static_cast<size_t>(id.first)] = true;
        }
        GameTree& tree = session_.tree;
        tree.lastId = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            GameNode* node = i == 0 ? tree.startNode : readOrder_[i - 1];
            node->id = static_cast<NodeId>(ids[i].first);
            tree.lastId = std::max<std::int16_t>(tree.lastId, static_cast<std::int16_t>(node->id));
            if (ids[i].second && node->parent) node->parent->firstChild = node;
        }
    }

    // Skips to the first letter or digit outside a comment, collecting the comment texts on the
    // way. False at the end of the text. A character glued to the front of the move that cannot
    // be part of it is left in junk_.
    [[gnu::always_inline]] bool skipToToken(std::string& comment) {
        char closing = kNoComment;
        char before = ' ';
        char beforeThat = ' ';
        junk_ = 0;
        branch_ = 0;
        for (;;) {
            if (!next()) return false;
            const char c = cur_;
            if (closing != kNoComment && c != closing && !showLabel_) {
                // Without a label to show, the rest of the comment is read in one go.
                takeComment(comment, closing);
                if (atEnd()) return false;
                next();
                closing = kNoComment;
                before = '}';
                continue;
            }
            if (closing != kNoComment) {
                if (c == closing) {
                    closing = kNoComment;
                    before = '}';
                } else if (c != '{' &&
                           ((c != '(' && c != '[') || (options_.variations && closing == '}') ||
                            (c == '[' && closing == '}' && peek() == '%'))) {
                    collect(comment, c);
                }
                continue;
            }
            // Blanks and the first character of a move are by far the most common: they are
            // told apart before the rarer characters are looked up.
            if (c == ' ') {
                beforeThat = before;
                before = c;
                continue;
            }
            if (isDigit(c) || isLetter(c)) {
                junk_ = gluedCharacter(before, beforeThat);
                return true;
            }
            switch (c) {
            case '{':
                separate(comment);
                closing = '}';
                continue;
            case '[':
                separate(comment);
                closing = ']';
                continue;
            case '(':
                if (options_.variations && session_.tree.currentNode != session_.tree.startNode) {
                    branch_ = '(';
                    return true;
                }
                separate(comment);
                takeVariation(comment);
                before = ')';
                continue;
            case ')':
                if (!options_.variations || variationStack_.empty()) break;
                branch_ = ')';
                return true;
            case ';':
                if (!options_.lineComments || separatorSemicolon()) break;
                separate(comment);
                takeLineComment(comment);
                before = ' ';
                continue;
            case '%':
                if (!atLineStart()) break;
                skipRestOfLine();
                before = ' ';
                continue;
            case '$': {
                int code = 0;
                while (isDigit(peek())) {
                    next();
                    code = std::min(code * 10 + (cur_ - '0'), 1000);
                }
                session_.tree.currentNode->nags.add(code);
                before = ' ';
                continue;
            }
            default:
                break;
            }
            if (isGlyphCharacter(c)) takeGlyph();
            beforeThat = before;
            before = c;
        }
    }

    // A glyph after a move, glued to it or not: "e4!", "e4 ?!", "Nf3+!!", "d5 =", "c5 \xB1", as
    // the text layouts write them. Called at each of its characters; the first reads the run
    // and, when it is a glyph standing on its own, adds its code to the move. The characters
    // are then passed over as before.
    void takeGlyph() {
        const size_t start = pos_ - 1;
        if (start > 0 && isGlyphCharacter(text_[start - 1])) return;
        size_t end = start;
        while (end < text_.size() && isGlyphCharacter(text_[end])) ++end;
        if (end < text_.size() && isAlnum(text_[end])) return; // "?f6": no glyph
        std::string_view run = text_.substr(start, end - start);
        int code = nagCodeOfLayoutText(run);
        // A check sign before the glyph.
        while (code == 0 && run.size() > 1 && run[0] == '+') {
            run.remove_prefix(1);
            code = nagCodeOfLayoutText(run);
        }
        session_.tree.currentNode->nags.add(code);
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

    // A ";" comment: the rest of the line.
    void takeLineComment(std::string& comment) {
        while (!atEnd() && !isLineEnd(text_[pos_])) {
            next();
            collect(comment, cur_);
        }
    }

    // A variation after its "(", up to its matching ")": nested variations are kept whole with
    // their parentheses, and a ")" inside a brace comment closes nothing. The braces go.
    void takeVariation(std::string& comment) {
        int depth = 1;
        bool inBrace = false;
        while (next()) {
            const char c = cur_;
            if (inBrace) {
                if (c == '}')
                    inBrace = false;
                else
                    collect(comment, c);
            } else if (c == '{') {
                inBrace = true;
            } else if (c == '(') {
                ++depth;
                collect(comment, c);
            } else if (c == ')') {
                if (--depth == 0) return;
                collect(comment, c);
            } else {
                collect(comment, c);
            }
        }
    }

    // Collects a comment from the character read last up to its closing character, which is
    // left unread: the characters read as next() reads them, without opening brackets, up to the
    // collected length.
    void takeComment(std::string& comment, char closing) {
        size_t end = text_.find(closing, pos_);
        if (end == std::string_view::npos) end = text_.size();
        // With variations read as such, a brace comment keeps its "[%...]" commands and its
        // parentheses: nothing else could take them for a variation.
        const bool keep = options_.variations && closing == '}';
        // A comment command ("[%clk 0:10:00]", "[%cal Gb5c6]") keeps its bracket either way.
        auto command = [&](size_t at) {
            return closing == '}' && at + 1 < text_.size() && text_[at + 1] == '%';
        };
        if (comment.size() < kMaxCollectedComment) {
            auto collect = [&](char c, size_t at) {
                if (c != '{' && ((c != '(' && c != '[') || keep || (c == '[' && command(at))))
                    comment.push_back(c);
            };
            collect(cur_, pos_ - 1);
            // Most comments hold no bracket or control character: they are looked at once and
            // copied whole.
            const size_t take = std::min(end - pos_, kMaxCollectedComment - comment.size());
            const char* from = text_.data() + pos_;
            if (!holdsSpecial(from, take, keep)) {
                comment.append(from, take);
                if (take < end - pos_) commentCut_ = true;
            } else {
                size_t i = pos_;
                for (; i < end && comment.size() < kMaxCollectedComment; ++i)
                    collect(asRead(text_[i]), i);
                if (i < end) commentCut_ = true;
            }
        } else if (end > pos_) {
            commentCut_ = true;
        }
        if (end > pos_) cur_ = asRead(text_[end - 1]);
        pos_ = end;
    }

    // Whether a comment's text holds a control character, a "{", or (unless keep) a "(" or "[",
    // looked at eight characters at a time.
    static bool holdsSpecial(const char* text, size_t length, bool keep) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
        // Nonzero exactly when some byte of x is zero.
        auto zeroByte = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
        auto equalByte = [&](std::uint64_t x, char c) {
            return zeroByte(x ^ (kOnes * static_cast<unsigned char>(c)));
        };
        size_t i = 0;
        for (; i + 8 <= length; i += 8) {
            std::uint64_t x;
            std::memcpy(&x, text + i, 8);
            // A byte below 32 has none of its three high bits set.
            std::uint64_t hit = zeroByte(x & 0xE0E0E0E0E0E0E0E0ULL) | equalByte(x, '{');
            if (!keep) hit |= equalByte(x, '(') | equalByte(x, '[');
            if (hit) return true;
        }
        for (; i < length; ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c < 32 || c == '{' || (!keep && (c == '(' || c == '['))) return true;
        }
        return false;
    }

    bool endWithResult(GameResult found) {
        GameHeader& header = session_.header;
        if (header.result != GameResult::Unknown && header.result != found)
            show("PGN result contradicted");
        header.result = found;
        return false;
    }

    // Reads and plays one move. False when the import ends.
    bool readMove() {
        inMove_ = false;
        cursor_.prepareMove();
        std::string& comment = comment_;
        comment.clear();
        const bool more = skipToToken(comment);
        // The comment after the last move, before the result or at the end, is the last
        // move's.
        if (!more) {
            if (options_.variations)
                assignComment(comment);
            else if (!comment.empty())
                storeComment(session_.tree.currentNode, comment);
            return false;
        }
        if (options_.variations) {
            assignComment(comment);
            if (branch_ == '(') {
                // The variation replaces the move just read: it starts from the position before.
                GameNode* played = session_.tree.currentNode;
                variationStack_.push_back(played);
                session_.goToNode(played->parent, false);
                return true;
            }
            if (branch_ == ')') {
                session_.goToNode(variationStack_.back(), false);
                variationStack_.pop_back();
                freshNode_ = false;
                return true;
            }
        } else if (GameNode* node = session_.tree.currentNode;
                   !comment.empty() || !node->comment.empty()) {
            // Most moves have no comment, before or after: nothing to assign.
            storeComment(node, comment);
        }
        inMove_ = true;
        if (junk_) {
            std::string name(1, junk_);
            name += cur_;
            for (size_t i = pos_; i < text_.size() && name.size() < 8 && isAlnum(text_[i]); ++i)
                name += text_[i];
            return stop("This move (" + name + ") not recognised");
        }

        bool zeroFlag = false;
        if (cur_ == '1' && peek() == '-') return endWithResult(GameResult::WhiteWin);
        if (cur_ == '1' && peek() == '/') return endWithResult(GameResult::Draw);
        if (cur_ == '0' && peek() == '-') {
            if (peek(1) == '1') return endWithResult(GameResult::BlackWin);
            zeroFlag = true;
        }

        if (!session_.position().whiteToMove()) {
            if (!zeroFlag)
                while (isDigit(cur_))
                    if (!next()) return false;
            while (cur_ == '.' || cur_ == kEllipsis)
                if (!next()) return false;
        } else if (isDigit(cur_) && !zeroFlag) {
            // White's move number, when the text gives one, must be the position's.
            int number = 0;
            do {
                number = std::min(number * 10 + (cur_ - '0'), 1000000);
                if (!next()) return false;
            } while (isDigit(cur_));
            if (number != session_.position().moveNumber() + numberOffset_)
                return stop("Move numbers out of sync");
            if (cur_ == '.' && !next()) return false;
        }
        while (cur_ == ' ')
            if (!next()) return false;

        // A pawn's letter (a figurine pawn) goes; a piece letter may be written small where it
        // cannot be a file ("nf3"); a small "b" is tried as a bishop when no pawn move fits.
        if (cur_ == 'P' && isFileLetter(peek()) && !next()) return false;
        if (cur_ >= 'i' && cur_ <= 'z' && cur_ != 'o' && cur_ != 'x' &&
            std::string_view("KQRNTACFLDS").find(upper(cur_)) != std::string_view::npos)
            cur_ = upper(cur_);
        maybeBishop_ = cur_ == 'b' && session_.style().language == Language::English &&
                       ((isFileLetter(peek()) && isRankDigit(peek(1))) ||
                        (peek() == 'x' && isFileLetter(peek(1)) && isRankDigit(peek(2))));

        // From here the end of the text completes the move, which is still played.
        bool ended = false;
        TokenText token;
        if (cur_ == '0' || cur_ == 'O' || isFileLetter(cur_)) {
            token.push(' ');
        } else {
            token.push(cur_);
            ended = !next();
        }
        if (!ended) {
            for (int appended = 0;;) {
                token.push(cur_ == '*' ? 'x' : cur_);
                ++appended;
                if (!next()) {
                    ended = true;
                    break;
                }
                if (appended >= 5 || !continuesToken(cur_)) break;
            }
        }

        TokenText suffix;
        // "=" before a letter promotes; standing alone it is the glyph of an equal position.
        if (!ended && cur_ == ' ' && peek() == '=' && isLetter(peek(1))) next();
        // A small promotion letter right after a pawn's move to the last rank: "e2f1r".
        const char last = token.size() > 0 ? token[token.size() - 1] : ' ';
        const bool smallPromotion =
            token.size() > 0 && token[0] == ' ' && (last == '1' || last == '8') &&
            std::string_view("qrbn").find(cur_) != std::string_view::npos && !isAlnum(peek());
        if (!ended && ((cur_ == '=' && isLetter(peek())) || isCapital(cur_) || smallPromotion)) {
            if (cur_ != '=' || next()) {
                suffix.append(" =");
                suffix.push(upper(cur_));
                ended = !next();
            } else {
                ended = true;
            }
        }

        if (!ended) {
            if (cur_ != ' ') {
                pushBack();
            } else if (!next()) {
                ended = true;
            } else if (cur_ == 'e' && (peek() == '.' || peek() == 'p')) {
                // " e.p.": the remark and the character after it go.
                do {
                    if (!next()) break;
                } while (cur_ == '.' || cur_ == 'p');
            } else {
                pushBack();
            }
        }

        if (!playToken(token, suffix)) return false;
        return !ended && !atEnd();
    }

    // Normalises the token, finds the one legal move it names and plays it.
    bool playToken(TokenText& token, const TokenText& suffix) {
        if (token == " 0-0-0")
            token = TokenText(" O-O-O");
        else if (token == " 0-0")
            token = TokenText(" O-O");
        insertSeparator(token);
        // The move as it was written, for the messages.
        auto name = [&] { return std::string(token.view()) + std::string(suffix.view()); };

        // Most moves are found and played in one go; only a small "b" is weighed both ways
        // before anything is played.
        Found found = findMove(token, suffix, !maybeBishop_);
        if (found == Found::Language || found == Found::Refused) return false;
        bool played = found == Found::One && !maybeBishop_;
        if (maybeBishop_) {
            // "bc4", "bxc3": the pawn's capture, or the bishop's move when no pawn move fits.
            TokenText bishop("B");
            bishop.append(token.view().substr(2));
            const Found asBishop = found == Found::None ? findMove(bishop, suffix, false) : found;
            if (found == Found::None && asBishop != Found::None) {
                token = bishop;
                found = asBishop;
            }
        }
        if (found == Found::None) {
            // Castling written as the king's move: "e1g1", "Ke8-c8".
            const std::string_view v = token.view().substr(token[0] == 'K' ? 1 : 0);
            const std::string_view plain = token[0] == 'K' ? v : v.substr(1);
            const bool white = session_.position().whiteToMove();
            const char home = white ? '1' : '8';
            const int king = session_.position().board[cellIndex(5, home - '0')];
            if ((token[0] == ' ' || token[0] == 'K') && plain.size() == 5 && plain[0] == 'e' &&
                plain[1] == home && plain[2] == '-' && plain[4] == home &&
                king == (white ? WhiteKing : BlackKing) && (plain[3] == 'g' || plain[3] == 'c')) {
                const TokenText castling(plain[3] == 'g' ? " O-O" : " O-O-O");
                found = findMove(castling, TokenText(), true);
                if (found == Found::Refused) return false;
                played = found == Found::One;
            }
        }
        if (found == Found::Ambiguous) return stop(name() + " is ambiguous");
        if (found == Found::None) return stop("This move (" + name() + ") not recognised");
        return played || findMove(token, suffix, true) == Found::One;
    }

    enum class Found { None, One, Ambiguous, Language, Refused };

    // Finds the legal moves the token names; with play, plays the one found.
    [[gnu::always_inline]] Found findMove(const TokenText& token, const TokenText& suffix,
                                          bool play) {
        const bool castling = token.size() > 1 && token[0] == ' ' && token[1] == 'O';
        TokenText pattern = token.size() < 6 && !castling ? lookupPattern(token.view()) : token;
        pattern.append(suffix.view());
        if (session_.style().language != Language::English) {
            for (size_t i = 0; i < pattern.size(); ++i) {
                char& c = pattern[i];
                if (!isCapital(c) || c == 'O') continue;
                if (std::string_view("TRACKFLCDS").find(c) == std::string_view::npos) {
                    stop(std::string("Unknown piece letter : ") + c);
                    return Found::Language;
                }
                c = pieceLetterFrom(c);
            }
        }

        // While replaying, the session keeps the legal moves without their texts; each is
        // written out here only to be compared, and the one played gets its full entry.
        // The pattern names the target square, except for castling.
        const bool targetKnown =
            !castling && pattern.size() >= 6 && pattern[4] != '~' && pattern[5] != '~';
        const std::span<const GeneratedMove> moves =
            targetKnown
                ? cursor_.movesTo(pattern[4] - 'a' + 1, pattern[5] - '0', pieceTypeOf(pattern[0]))
                : cursor_.movesTo(0, 0);
        const bool deferred = session_.deferringLists();
        static const LegalMoveList kNotWrittenOut; // deferred: the texts are the cursor's
        const LegalMoveList& list = deferred ? kNotWrittenOut : session_.ensureLegalMoves();
        const size_t count = deferred ? moves.size() : list.size();
        char buf[20];
        auto textAt = [&](size_t i) -> std::string_view {
            if (!deferred) return std::string_view(list[i]).substr(2);
            return {buf, static_cast<size_t>(
                             writeLongMoveText(moves[i], session_.position().board, buf))};
        };
        int found = -1;
        if (deferred && !castling) {
            // The generated moves are matched on their squares and kinds; only a pattern longer
            // than a plain move (a promotion's suffix) has the texts written out.
            for (size_t i = 0; i < count; ++i) {
                if (!moveMatchesPattern(pattern.view(), moves[i], session_.position().board))
                    continue;
                if (found >= 0) return Found::Ambiguous;
                found = static_cast<int>(i);
            }
        }
        for (size_t i = 0; i < count && !(deferred && !castling); ++i) {
            const std::string_view entry = textAt(i);
            if (entry == " O-O" && pattern == " O-O") {
                found = static_cast<int>(i);
                break;
            }
            const bool candidate = castling
                                       ? entry == pattern.view() ||
                                             (entry.size() == pattern.size() + 2 &&
                                              entry.substr(0, pattern.size()) == pattern.view() &&
                                              entry.substr(pattern.size()) == " +")
                                       : matchesPattern(pattern.view(), entry);
            if (!candidate) continue;
            if (found >= 0) return Found::Ambiguous;
            found = static_cast<int>(i);
        }
        if (found < 0) return Found::None;
        if (!play) return Found::One;

        const NodeId lastIdBefore = session_.tree.lastId;
        const bool played = deferred
                                ? cursor_.play(moves[static_cast<size_t>(found)], moves) != nullptr
                                : session_.playEntry(list[static_cast<size_t>(found)]) != nullptr;
        if (!played) {
            // The session has said why.
            result_.stopMessage = moveLimitMessage();
            return Found::Refused;
        }
        GameNode* node = session_.tree.currentNode;
        if (session_.tree.lastId != lastIdBefore) readOrder_.push_back(node);
        if (mainLineVariation_ && variationStack_.empty()) {
            // Past the last Game move the main line of the tree layout goes on as a Variation.
            if (session_.tree.lastId != lastIdBefore) node->isGame = false;
        } else if (!variationStack_.empty()) {
            // A move of a variation is never a Game move, even where the variation runs on from
            // the end of the Game line (a variation that repeats the Game move it stands beside).
            if (session_.tree.lastId != lastIdBefore) node->isGame = false;
        } else {
            // A move of the game itself continues the Game line, also where a variation that
            // repeated the Game move already hangs a line below it.
            if (session_.tree.lastId != lastIdBefore && !node->isGame && node->parent &&
                node->parent->isGame && !GameTree::gameChild(node->parent))
                node->isGame = true;
            if (node->isGame) ++result_.movesImported;
        }
        freshNode_ = true;
        return Found::One;
    }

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

} // namespace

ImportResult importGameText(Session& session, std::string_view text, const ImportOptions& options) {
    const size_t nul = text.find('\0');
    // The text is read where it stands unless it has to be converted.
    std::string_view buffer = text.substr(0, nul);
    std::string decoded;
    if (needsDecoding(buffer)) {
        decoded = decodePgnText(buffer, options.lineComments, !options.detectUtf8);
        buffer = decoded;
    }
    ImportResult result = GameTextImporter(session, buffer, options).run();
    if (nul != std::string_view::npos && result.stopMessage.empty()) {
        // The text goes on after the NUL byte: that is no end of the game to pass over.
        result.stopMessage = "The text holds a NUL byte: it was read up to there";
        result.messages.push_back(result.stopMessage);
        session.ui().message(result.stopMessage);
    }
    return result;
}

GameHeader importedGameHeader(bool excludedFromLibrary) {
    GameHeader header;
    header.iPlayed = SidePlayed::Neither;
    header.excludedFromLibrary = excludedFromLibrary;
    return header;
}

ImportResult importFromClipboard(Session& session, const Clipboard& clipboard,
                                 const ImportOptions& options) {
    const std::string text = clipboard.text();
    if (text.empty()) {
        ImportResult result;
        result.stopMessage = "There is no text in the clipboard to import from";
        result.messages.push_back(result.stopMessage);
        session.ui().message(result.stopMessage);
        return result;
    }
    session.header = importedGameHeader(session.header.excludedFromLibrary);
    return importGameText(session, text, options);
}

} // namespace zrk
