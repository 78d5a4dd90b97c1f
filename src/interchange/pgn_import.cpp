#include "interchange/pgn_import.h"

#include <algorithm>
#include <cstring>

#include "platform/cp1252.h"
#include "record/game_tree.h"

namespace zrk {

namespace {

constexpr char kNoComment = 27; // a closing character that never occurs in the text
constexpr size_t kMaxCollectedComment = 255;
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

// Characters that go on a move token once its first character is read.
bool continuesToken(char c) {
    return c == '-' || (c >= '0' && c <= '8') || c == 'O' || isFileLetter(c) || c == 'x' ||
           c == '*';
}

void appendCut(std::string& field, std::string_view text, size_t maxLength) {
    field += text;
    if (field.size() > maxLength) field.resize(maxLength);
}

std::string cut(std::string_view text, size_t maxLength) {
    return std::string(text.substr(0, maxLength));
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
    char chars_[kRoom] = {};
    size_t size_ = 0;
};

// " e2e4" becomes " e2-e4" and "Ng1f3" "Ng1-f3": a token without "x" or "-" whose first rank
// digit at the third place or later is not among its last two characters gets a "-" after it.
void insertSeparator(TokenText& token) {
    if (token.view().find_first_of("x-") != std::string_view::npos) return;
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
    case ' ': return WhitePawn;
    case 'R': return WhiteRook;
    case 'N': return WhiteKnight;
    case 'B': return WhiteBishop;
    case 'Q': return WhiteQueen;
    case 'K': return WhiteKing;
    default: return OffBoard;
    }
}

// The token as a pattern of from-file, from-rank, separator, to-file and to-rank after its first
// character: each square letter or digit goes to the to-square, pushing an earlier one to the
// from-square, so "Nbd7" gives "Nb~~d7" and "R1e2" "R~1~e2".
TokenText lookupPattern(std::string_view token) {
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

// One run of the importer over one text. The read position always points at the next character,
// which is not yet consumed; cur_ is the character read last, with codes below 32 read as blanks.
class GameTextImporter {
public:
    GameTextImporter(Session& session, std::string_view text, const ImportOptions& options)
        : session_(session), text_(text), options_(options) {}

    ImportResult run() {
        session_.tree.quietMode = true;
        session_.replayMode = true;
        session_.deferListTexts = true;
        if (readHeaderSection())
            while (readMove()) {
            }
        session_.tree.quietMode = false;
        session_.replayMode = false;
        session_.deferListTexts = false;
        result_.finalOutcome =
            options_.finalLists ? session_.computeLegalMoves() : session_.computeOutcome();
        if (session_.display) session_.display->redraw();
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
    bool next() {
        if (atEnd()) return false;
        cur_ = asRead(text_[pos_++]);
        if (options_.showLabel) {
            if (label_.size() >= kLabelWidth) label_.erase(0, 1);
            label_ += cur_;
            options_.showLabel(label_);
        }
        return true;
    }

    void pushBack() {
        --pos_;
        if (options_.showLabel && inMove_ && !label_.empty()) {
            label_.back() = ' ';
            options_.showLabel(label_);
        }
    }

    void show(const std::string& text) {
        result_.messages.push_back(text);
        session_.ui.message(text);
    }

    bool stop(const std::string& text) {
        show(text);
        result_.stopMessage = text;
        return false;
    }

    // Everything before the first move number. True when the moves start.
    bool readHeaderSection() {
        while (next()) {
            if (cur_ == '1' && (peek() == '.' || peek() == ' ')) {
                pushBack();
                return true;
            }
            if (cur_ == '[' && !readTagPair()) return false;
        }
        return false;
    }

    // A tag pair after its "[". False at the end of the text; a "]" met before the value is
    // complete abandons the tag.
    bool readTagPair() {
        do {
            if (!next()) return false;
        } while (cur_ == ' ');
        std::string name;
        while (cur_ != ' ' && cur_ != '"') {
            if (cur_ == ']') return true;
            name += cur_;
            if (!next()) return false;
        }
        while (cur_ != '"') {
            if (cur_ == ']') return true;
            if (!next()) return false;
        }
        // The first character is taken whatever it is: an empty value's closing quote becomes
        // its first character and the tag is abandoned at the "]".
        if (!next()) return false;
        if (cur_ == ']') return true;
        std::string value(1, cur_);
        for (;;) {
            if (!next()) return false;
            if (cur_ == '"') break;
            if (cur_ == ']') return true;
            value += cur_;
        }
        while (cur_ != ']')
            if (!next()) return false;
        applyTag(name, value);
        return true;
    }

    void applyTag(const std::string& name, const std::string& value) {
        GameHeader& header = session_.header;
        const bool unknown = value == "?";
        if (name == "Event" || name == "Site" || name == "Round") {
            if (!unknown) appendCut(header.tournament, value + "  ", kMaxTournament);
        } else if (name == "Date") {
            header.startDate = unknown ? std::string() : cut(value, kMaxHeaderDate);
        } else if (name == "White") {
            header.white = unknown ? std::string() : cut(value, kMaxPlayerName);
        } else if (name == "Black") {
            header.black = unknown ? std::string() : cut(value, kMaxPlayerName);
        } else if (name == "TimeControl") {
            header.adjudicationDate = unknown ? std::string() : cut(value, kMaxHeaderDate);
        } else if (name == "Result") {
            if (value == "1-0")
                header.result = GameResult::WhiteWin;
            else if (value == "0-1")
                header.result = GameResult::BlackWin;
            else if (value == "1/2-1/2")
                header.result = GameResult::Draw;
            else if (value != "*")
                show(name + "=" + value + "?");
        } else {
            if (!header.comment.empty()) appendCut(header.comment, ";  ", kMaxGameComment);
            appendCut(header.comment, name + " : " + value, kMaxGameComment);
        }
    }

    // Skips to the first letter or digit outside a comment, collecting the comment texts on the
    // way. False at the end of the text.
    bool skipToToken(std::string& comment) {
        char closing = kNoComment;
        for (;;) {
            if (!next()) return false;
            const char c = cur_;
            if (closing != kNoComment && c != closing && !options_.showLabel) {
                // Without a label to show, the rest of the comment is read in one go.
                takeComment(comment, closing);
                if (atEnd()) return false;
                next();
                closing = kNoComment;
                continue;
            }
            if (closing != kNoComment) {
                if (c == closing)
                    closing = kNoComment;
                else if (c != '{' && c != '(' && c != '[' && comment.size() < kMaxCollectedComment)
                    comment += c;
                continue;
            }
            switch (c) {
            case '{':
                closing = '}';
                continue;
            case '(':
                closing = ')';
                continue;
            case '[':
                closing = ']';
                continue;
            case '$':
                while (isDigit(peek())) next();
                continue;
            default:
                break;
            }
            if (isDigit(c) || isLetter(c)) return true;
        }
    }

    // Collects a comment from the character read last up to its closing character, which is
    // left unread: the characters read as next() reads them, without opening brackets, up to the
    // collected length.
    void takeComment(std::string& comment, char closing) {
        size_t end = text_.find(closing, pos_);
        if (end == std::string_view::npos) end = text_.size();
        size_t n = comment.size();
        if (n < kMaxCollectedComment) {
            comment.resize(kMaxCollectedComment);
            char* out = comment.data();
            auto collect = [&](char c) {
                if (c != '{' && c != '(' && c != '[') out[n++] = c;
            };
            collect(cur_);
            // Most comments hold no bracket or control character: they are copied whole and
            // looked at once.
            const size_t take = std::min(end - pos_, kMaxCollectedComment - n);
            std::memcpy(out + n, text_.data() + pos_, take);
            const auto* copied = reinterpret_cast<const unsigned char*>(out + n);
            unsigned special = 0;
            for (size_t i = 0; i < take; ++i) {
                const unsigned c = copied[i];
                special |= static_cast<unsigned>(c < 32) | static_cast<unsigned>(c == '{') |
                           static_cast<unsigned>(c == '(') | static_cast<unsigned>(c == '[');
            }
            if (special == 0) {
                n += take;
            } else {
                for (size_t i = pos_; i < end && n < kMaxCollectedComment; ++i)
                    collect(asRead(text_[i]));
            }
            comment.resize(n);
        }
        if (end > pos_) cur_ = asRead(text_[end - 1]);
        pos_ = end;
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
        session_.computeLegalMoves();
        std::string& comment = comment_;
        comment.clear();
        const bool more = skipToToken(comment);
        // The comment after the last move is lost with the end of the text.
        if (!more) return false;
        session_.tree.currentNode->comment.assign(comment, 0, kMaxCommentText);
        inMove_ = true;

        bool zeroFlag = false;
        if (cur_ == '1' && peek() == '-') return endWithResult(GameResult::WhiteWin);
        if (cur_ == '1' && peek() == '/') return endWithResult(GameResult::Draw);
        if (cur_ == '0' && peek() == '-') {
            if (peek(1) == '1') return endWithResult(GameResult::BlackWin);
            zeroFlag = true;
        }

        if (!session_.position.whiteToMove()) {
            if (!zeroFlag)
                while (isDigit(cur_))
                    if (!next()) return false;
            while (cur_ == '.')
                if (!next()) return false;
        } else {
            if (!isDigit(cur_)) return stop("Move number was expected here");
            int number = 0;
            do {
                number = std::min(number * 10 + (cur_ - '0'), 1000000);
                if (!next()) return false;
            } while (isDigit(cur_));
            if (number != session_.position.moveNumber()) return stop("Move numbers out of sync");
            if (cur_ == '.' && !next()) return false;
        }
        while (cur_ == ' ')
            if (!next()) return false;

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
        if (!ended && cur_ == ' ' && peek() == '=') next();
        if (!ended && (cur_ == '=' || isCapital(cur_))) {
            if (cur_ != '=' || next()) {
                suffix.append(" =");
                suffix.push(cur_);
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
    bool playToken(TokenText token, const TokenText& suffix) {
        if (token == " 0-0-0")
            token = TokenText(" O-O-O");
        else if (token == " 0-0")
            token = TokenText(" O-O");
        insertSeparator(token);
        // The move as it was written, for the messages.
        auto name = [&] { return std::string(token.view()) + std::string(suffix.view()); };
        const bool castling = token.size() > 1 && token[0] == ' ' && token[1] == 'O';

        TokenText pattern = token.size() < 6 && !castling ? lookupPattern(token.view()) : token;
        pattern.append(suffix.view());
        if (session_.style.language != Language::English) {
            for (size_t i = 0; i < pattern.size(); ++i) {
                char& c = pattern[i];
                if (!isCapital(c) || c == 'O') continue;
                if (std::string_view("TRACKFLCDS").find(c) == std::string_view::npos)
                    return stop(std::string("Unknown piece letter : ") + c);
                c = pieceLetterFrom(c);
            }
        }

        // While replaying, the session keeps the legal moves without their texts; each is
        // written out here only to be compared, and the one played gets its full entry.
        // The pattern names the target square, except for castling.
        const bool targetKnown = !castling && pattern.size() >= 6 && pattern[4] != '~' &&
                                 pattern[5] != '~';
        const std::span<const GeneratedMove> moves =
            targetKnown ? session_.replayMovesTo(pattern[4] - 'a' + 1, pattern[5] - '0',
                                                 pieceTypeOf(pattern[0]))
                        : session_.replayMovesTo(0, 0);
        const bool deferred = session_.deferListTexts && session_.replayMode;
        const LegalMoveList& list = deferred ? session_.legalMoves : session_.ensureLegalMoves();
        const size_t count = deferred ? moves.size() : list.size();
        char buf[20];
        auto textAt = [&](size_t i) -> std::string_view {
            if (!deferred) return std::string_view(list[i]).substr(2);
            return {buf, static_cast<size_t>(writeLongMoveText(moves[i], session_.position.board, buf))};
        };
        int found = -1;
        for (size_t i = 0; i < count; ++i) {
            const std::string_view entry = textAt(i);
            if (entry == " O-O" && pattern == " O-O") {
                found = static_cast<int>(i);
                break;
            }
            const bool candidate =
                castling ? entry == pattern.view() ||
                               (entry.size() == pattern.size() + 2 &&
                                entry.substr(0, pattern.size()) == pattern.view() &&
                                entry.substr(pattern.size()) == " +")
                         : matchesPattern(pattern.view(), entry);
            if (!candidate) continue;
            if (found >= 0) return stop(name() + " is ambiguous");
            found = static_cast<int>(i);
        }
        if (found < 0) return stop("This move (" + name() + ") not recognised");

        const bool played =
            deferred ? session_.playReplayed(moves[static_cast<size_t>(found)], moves) != nullptr
                     : session_.playEntry(list[static_cast<size_t>(found)]) != nullptr;
        if (!played) {
            // The session has said why.
            result_.stopMessage = moveLimitMessage();
            return false;
        }
        ++result_.movesImported;
        return true;
    }

    Session& session_;
    std::string_view text_;
    const ImportOptions& options_;
    size_t pos_ = 0;
    char cur_ = ' ';
    bool inMove_ = false;
    std::string label_;
    std::string comment_; // the comments before the move being read; its room is kept
    ImportResult result_;
};

} // namespace

ImportResult importGameText(Session& session, std::string_view text, const ImportOptions& options) {
    std::string buffer(text.substr(0, text.find('\0')));
    if (options.detectUtf8 && looksLikeUtf8(buffer)) buffer = utf8ToCp1252(buffer);
    return GameTextImporter(session, buffer, options).run();
}

ImportResult importFromClipboard(Session& session, const Clipboard& clipboard,
                                 const ImportOptions& options) {
    const std::string text = clipboard.text();
    if (text.empty()) {
        ImportResult result;
        result.stopMessage = "There is no text in the clipboard to import from";
        result.messages.push_back(result.stopMessage);
        session.ui.message(result.stopMessage);
        return result;
    }
    return importGameText(session, text, options);
}

} // namespace zrk
