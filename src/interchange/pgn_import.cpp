#include "interchange/pgn_import.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "interchange/game_text.h"
#include "interchange/pgn_date_command.h"
#include "interchange/pgn_file_lines.h"
#include "interchange/pgn_lexer.h"
#include "interchange/pgn_text_importer.h"
#include "interchange/pgn_tree_text.h"
#include "platform/cp1252.h"
#include "platform/unicode_text.h"
#include "record/game_tree.h"
#include "record/nag_symbols.h"
#include "record/pgn_tags.h"
#include "rules/fen.h"

namespace zrk {

namespace pgn_text {

namespace {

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

} // namespace

// Messages quote the movetext, whose characters are Windows-1252 bytes (see decodePgnText):
// they are shown in UTF-8.
void GameTextImporter::show(const std::string& text) {
    const std::string message = asUtf8(text);
    result_.messages.push_back(message);
    session_.ui().message(message);
}

// Something the game does not keep as the text gave it: noted, and shown.
void GameTextImporter::note(const std::string& text, bool cut) {
    result_.notes.push_back(text);
    if (cut) result_.textCut = true;
    show(text);
}

// The move a node holds, for the notes: "12. Nf3", "12... Nf6", "the start".
std::string GameTextImporter::moveName(const GameNode* node) const {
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
std::string GameTextImporter::placeOf(const GameNode* node) const {
    return node && node->parent ? "after " + moveName(node) : std::string("before the first move");
}

// A comment collected for the current node: the variation marker taken out, cut to the
// node's limit with a note when it was longer.
void GameTextImporter::storeComment(GameNode* node, std::string& text) {
    if (takeVariationMarker(text)) mainLineVariation_ = true;
    // A comment may hold movetext (a variation kept as text) in Windows-1252.
    const std::string comment = asUtf8(text);
    if (commentCut_ || characterCount(comment) > kMaxCommentText)
        note("The comment " + placeOf(node) + " was longer than " +
             std::to_string(kMaxCommentText) + " characters: cut there");
    commentCut_ = false;
    node->comment = cutToCharacters(comment, kMaxCommentText);
}

bool GameTextImporter::stop(const std::string& text) {
    show(text);
    result_.stopMessage = result_.messages.back();
    result_.stopPlace = asUtf8(placeOf(session_.tree.currentNode));
    return false;
}

// With variations, a comment goes to the node it follows, with the correspondence dates
// written into it as "[%zrkdates ...]" taken out again. A node returned to after a
// variation keeps the comment it has.
void GameTextImporter::assignComment(const std::string& comment) {
    GameNode* node = session_.tree.currentNode;
    if (comment.empty() && !freshNode_) return;
    std::string text = comment;
    takeDateCommand(text, *node);
    storeComment(node, text);
    freshNode_ = false;
}

// Everything before the first move number. True when the moves start: at the number of
// the first move, or at a comment before it.
bool GameTextImporter::readHeaderSection() {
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
        if (cur_ == '%' && escapeLine()) {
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
bool GameTextImporter::startsMove() const {
    size_t end = pos_ - 1;
    while (end < text_.size() && (isAlnum(text_[end]) || std::string_view("=+#!?-").find(
                                                             text_[end]) != std::string_view::npos))
        ++end;
    return looksLikeMove(text_.substr(pos_ - 1, end - (pos_ - 1)));
}

// Starts the game from the FEN tag's position, if there is one. False, with the message,
// when the rules cannot play from it: the game is then refused.
bool GameTextImporter::applySetUp() {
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

// A tag pair after its "[" (see lexTagPair). False at the end of the text; a tag broken
// before it is whole is passed over. Only an escape or a control character (read as a blank)
// makes the value a copy.
bool GameTextImporter::readTagPair() {
    const PgnTagPair tag = lexTagPair(text_, pos_ - 1);
    while (pos_ < tag.end) next();
    if (tag.status == PgnTagPair::Status::Unfinished) return false;
    if (tag.status == PgnTagPair::Status::Broken) return true;
    std::string copy;
    if (!tag.plainValue) appendTagValue(copy, tag.value);
    const std::string_view name = tag.name;
    const std::string_view value = tag.plainValue ? tag.value : std::string_view(copy);
    if (name.substr(0, 3) == "Zrk") {
        ownTags_.push_back({std::string(name), std::string(value)});
        return true;
    }
    tags_.push_back({std::string(name), std::string(value)});
    if (value.empty()) return true;
    applyTag(name, value);
    return true;
}

} // namespace pgn_text

using pgn_text::GameTextImporter;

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
