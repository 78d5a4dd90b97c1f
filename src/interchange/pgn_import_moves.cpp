#include "interchange/pgn_text_importer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "interchange/game_text.h"
#include "interchange/pgn_date_command.h"
#include "platform/cp1252.h"
#include "platform/unicode_text.h"
#include "record/nag_symbols.h"

namespace zrk::pgn_text {

namespace {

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

} // namespace

// Skips to the first letter or digit outside a comment, collecting the comment texts on the
// way. False at the end of the text. A character glued to the front of the move that cannot
// be part of it is left in junk_.
[[gnu::always_inline]] inline bool GameTextImporter::skipToToken(std::string& comment) {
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
            if (!escapeLine()) break;
            skipRestOfLine();
            before = ' ';
            continue;
        case '$': {
            const PgnNag nag = lexNag(text_, pos_ - 1);
            while (pos_ < nag.end) next();
            session_.tree.currentNode->nags.add(nag.code);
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
void GameTextImporter::takeGlyph() {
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

// A ";" comment: the rest of the line.
void GameTextImporter::takeLineComment(std::string& comment) {
    for (const size_t end = pgnLineEnd(text_, pos_); pos_ < end;) {
        next();
        collect(comment, cur_);
    }
}

// A variation after its "(", up to its matching ")": nested variations are kept whole with
// their parentheses, and a ")" inside a brace comment closes nothing. The braces go.
void GameTextImporter::takeVariation(std::string& comment) {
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
void GameTextImporter::takeComment(std::string& comment, char closing) {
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
bool GameTextImporter::holdsSpecial(const char* text, size_t length, bool keep) {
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

bool GameTextImporter::endWithResult(GameResult found) {
    GameHeader& header = session_.header;
    if (header.result != GameResult::Unknown && header.result != found)
        show("PGN result contradicted");
    header.result = found;
    return false;
}

// Reads and plays one move. False when the import ends.
bool GameTextImporter::readMove() {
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

    // The result, the move number and the move's letters are read as the lexer reads them
    // loosely; what they mean is judged here against the game.
    const PgnLooseResult result = pgnLooseResult(text_, pos_ - 1);
    if (result == PgnLooseResult::WhiteWins) return endWithResult(GameResult::WhiteWin);
    if (result == PgnLooseResult::Draw) return endWithResult(GameResult::Draw);
    if (result == PgnLooseResult::BlackWins) return endWithResult(GameResult::BlackWin);

    if (result != PgnLooseResult::ZeroCastling && isDigit(cur_)) {
        const PgnLooseNumber number = lexLooseMoveNumber(text_, pos_ - 1);
        if (!session_.position().whiteToMove()) {
            // Black's move number and its dots go unchecked.
            if (!readUpTo(number.end)) return false;
        } else {
            // White's move number, when the text gives one, must be the position's.
            if (!readUpTo(number.digitsEnd)) return false;
            if (number.number != session_.position().moveNumber() + numberOffset_)
                return stop("Move numbers out of sync");
            if (cur_ == '.' && !next()) return false;
        }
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

    // A pawn's move and castling start with a blank, a piece's move with its letter. From here
    // the end of the text completes the move, which is still played.
    const size_t start = pos_ - 1;
    const size_t end = looseMoveEnd(text_, start);
    const bool square = cur_ == '0' || cur_ == 'O' || isFileLetter(cur_);
    TokenText token;
    token.push(square ? ' ' : cur_);
    for (size_t i = square ? start : start + 1; i < end; ++i) {
        const char c = asRead(text_[i]);
        token.push(c == '*' ? 'x' : c);
    }
    bool ended = !readUpTo(end);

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
bool GameTextImporter::playToken(TokenText& token, const TokenText& suffix) {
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

// Finds the legal moves the token names; with play, plays the one found.
[[gnu::always_inline]] inline GameTextImporter::Found
GameTextImporter::findMove(const TokenText& token, const TokenText& suffix, bool play) {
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
        return {buf,
                static_cast<size_t>(writeLongMoveText(moves[i], session_.position().board, buf))};
    };
    int found = -1;
    if (deferred && !castling) {
        // The generated moves are matched on their squares and kinds; only a pattern longer
        // than a plain move (a promotion's suffix) has the texts written out.
        for (size_t i = 0; i < count; ++i) {
            if (!moveMatchesPattern(pattern.view(), moves[i], session_.position().board)) continue;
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
        const bool candidate = castling ? entry == pattern.view() ||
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
    const bool played = deferred ? cursor_.play(moves[static_cast<size_t>(found)], moves) != nullptr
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

} // namespace zrk::pgn_text
