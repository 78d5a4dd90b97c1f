/*
 * Turns a position into text in three forms: a FEN line, a board drawn in plain characters, and a
 * figurine picture whose characters come from a translation file. The functions that build text
 * return it without sending it anywhere; the write functions at the end take the position from the
 * session, build the lines and hand them to deliverLines with the clipboard and the e-mail window.
 * FEN and the plain board share the piece letters of the session's notation language, while the
 * figurine picture uses the piece code itself as an index into the font's lines.
 */
#include "interchange/position_text.h"

#include "platform/text_lines.h"

#include <algorithm>
#include <cctype>

#include "interchange/text_delivery.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"

namespace zrk {

namespace {

// Codes 13 and 14 of a translation file: the knights drawn facing the other way.
constexpr int kWhiteKnightReversed = 13;
constexpr int kBlackKnightReversed = 14;
// One character for each code 0 to 14: the empty square, the twelve pieces and the two reversed
// knights.
constexpr size_t kPieceChars = 15;
// Indexes 1 to 8 hold the border pieces; index 0 is not drawn.
constexpr size_t kBorderChars = 9;

// The letter of a piece code 1..12 in the language, upper case for White, lower for Black.
char pieceLetter(int code, Language language) {
    static constexpr char kEnglish[] = "PRNBQK";
    // Both colours map to 0..5, so the order of kEnglish must follow the piece codes: code 2 and
    // code 8 both give index 1, "R".
    const int type = isBlackPiece(code) ? code - 7 : code - 1;
    const char letter = translateMove(std::string(1, kEnglish[type]), language)[0];
    return isBlackPiece(code) ? static_cast<char>(std::tolower(static_cast<unsigned char>(letter)))
                              : letter;
}

int codeAt(const Board& board, int file, int rank) {
    return board[cellIndex(file, rank)];
}

// A line of the translation file may be shorter than its full width, so a missing character shows
// as "?" instead of being read past the end.
char charAt(const std::string& line, size_t index) {
    return index < line.size() ? line[index] : '?';
}

} // namespace

// The current node must be the one whose move led to this position, because the en passant square
// is read from its text. Piece letters follow the language, but the side to move and the castling
// letters are the same in all languages.
std::string fenText(const Position& position, const GameNode* current, int halfmoveClock,
                    Language language, int firstMoveNumber) {
    std::string fen;
    for (int rank = 8; rank >= 1; --rank) {
        int empty = 0;
        for (int file = 1; file <= 8; ++file) {
            const int code = codeAt(position.board, file, rank);
            if (code == Empty) {
                ++empty;
                continue;
            }
            // A run of empty squares is written before the piece that ends it, and again after the
            // h-file for a run that reaches the edge: two empty squares and a black pawn give "2p"
            // in English.
            if (empty) fen += static_cast<char>('0' + empty);
            empty = 0;
            fen += code <= BlackKing ? pieceLetter(code, language) : '?';
        }
        if (empty) fen += static_cast<char>('0' + empty);
        if (rank > 1) fen += '/';
    }

    fen += position.whiteToMove() ? " w " : " b ";

    // A castling right is gone once either its king has moved or its rook's corner was touched, so
    // each test masks both bits.
    const std::uint16_t lost = position.castlingLost;
    std::string castling;
    if (!(lost & (WhiteKingMoved | H1Touched))) castling += 'K';
    if (!(lost & (WhiteKingMoved | A1Touched))) castling += 'Q';
    if (!(lost & (BlackKingMoved | H8Touched))) castling += 'k';
    if (!(lost & (BlackKingMoved | A8Touched))) castling += 'q';
    fen += castling.empty() ? "-" : castling;

    // The square behind a pawn that has just stepped two squares, read off the long text
    // " e7-e5": a blank for a pawn, the from-rank third and the to-rank sixth.
    std::string enPassant = "-";
    const std::string* move = current ? &current->longMove : nullptr;
    // Six characters are needed because index 5, the target rank, is read. The square is given
    // after every double step, whether or not an enemy pawn could capture there.
    if (move && move->size() >= 6 && (*move)[0] == ' ') {
        const char from = (*move)[2];
        const char to = (*move)[5];
        if (position.whiteToMove() && from == '7' && to == '5')
            enPassant = std::string(1, (*move)[1]) + "6";
        else if (!position.whiteToMove() && from == '2' && to == '4')
            enPassant = std::string(1, (*move)[1]) + "3";
    }
    // Two plies make one move number: with a first number of 10, plies 0 and 1 give 10 and ply 2
    // gives 11. A first number below 1 counts as 1.
    for (const std::string& field :
         {enPassant, std::to_string(halfmoveClock),
          std::to_string((position.plyCount + 2) / 2 + std::max(firstMoveNumber, 1) - 1)}) {
        fen += ' ';
        fen += field;
    }
    return fen;
}

// The tree's first move number counts only for a set-up start; otherwise numbering begins at 1.
std::string fenText(const Session& session) {
    const GameTree& tree = session.tree;
    return fenText(session.position(), tree.currentNode, session.fiftyMoveCount(),
                   session.style().language, tree.setUpStart ? tree.firstMoveNumber : 1);
}

// White is at the bottom here whatever the board orientation. Each square takes four characters,
// three for the piece with its blanks and one for the separator, so rows, rules and the file
// letters line up only while these widths agree.
std::vector<std::string> boardTextPicture(const Board& board, Language language) {
    const std::string edge = "  " + std::string(33, '-');
    std::vector<std::string> lines{edge};
    for (int rank = 8; rank >= 1; --rank) {
        std::string line = std::to_string(rank) + " |";
        for (int file = 1; file <= 8; ++file) {
            const int code = codeAt(board, file, rank);
            const char c = code == Empty       ? ' '
                           : code <= BlackKing ? pieceLetter(code, language)
                                               : '?';
            line += ' ';
            line += c;
            line += ' ';
            line += file == 8 ? '|' : ' ';
        }
        lines.push_back(line);
        if (rank > 1) {
            std::string between = "  |";
            for (int i = 0; i < 7; ++i) between += "---+";
            lines.push_back(between + "---|");
        }
    }
    lines.push_back(edge);
    lines.push_back("    a   b   c   d   e   f   g   h");
    return lines;
}

// The first line is skipped; the next three are the light squares, the dark squares and the
// border. Fewer than four lines give no font, but short lines are accepted.
std::optional<FontTranslation> parseFontTranslation(std::string_view bytes) {
    const std::vector<std::string_view> lines = splitLines(bytes);
    if (lines.size() < 4) return std::nullopt;
    FontTranslation font;
    font.light = std::string(lines[1].substr(0, kPieceChars));
    font.dark = std::string(lines[2].substr(0, kPieceChars));
    font.border = std::string(lines[3].substr(0, kBorderChars));
    return font;
}

std::optional<FontTranslation> readFontTranslation(const std::string& path) {
    std::string bytes;
    if (!readWholeFile(path, bytes)) return std::nullopt;
    return parseFontTranslation(bytes);
}

// Every square is a single byte until the lines are converted at the end, so indexing and widths
// work in bytes up to there.
std::vector<std::string> figurinePicture(const Board& board, const FontTranslation& font,
                                         const FigurineOptions& options) {
    const std::string& b = font.border;
    std::vector<std::string> lines;
    if (options.withBorder)
        lines.push_back(charAt(b, 5) + std::string(8, charAt(b, 1)) + charAt(b, 6));
    for (int row = 1; row <= 8; ++row) {
        std::string line;
        if (options.withBorder) line += charAt(b, 3);
        for (int column = 1; column <= 8; ++column) {
            const int rank = options.whiteAtBottom ? 9 - row : row;
            const int file = options.whiteAtBottom ? column : 9 - column;
            int code = codeAt(board, file, rank);
            // The left half of the picture is meant, not files a to d: with Black at the bottom
            // these are files h to e.
            if (options.reversedKnights && column <= 4) {
                if (code == WhiteKnight)
                    code = kWhiteKnightReversed;
                else if (code == BlackKnight)
                    code = kBlackKnightReversed;
            }
            // Colour can be taken from the place in the picture because turning the board round
            // keeps it: the top left square is light both ways (1 + 8 = 9, odd), being a8 or h1.
            const bool light = (column + (9 - row)) % 2 == 1;
            line += code > kBlackKnightReversed
                        ? '?'
                        : charAt(light ? font.light : font.dark, static_cast<size_t>(code));
        }
        if (options.withBorder) line += charAt(b, 4);
        lines.push_back(line);
    }
    if (options.withBorder)
        lines.push_back(charAt(b, 7) + std::string(8, charAt(b, 2)) + charAt(b, 8));
    // The font's characters are Windows-1252, as the translation file gives them.
    for (std::string& line : lines) line = cp1252ToUtf8(line);
    return lines;
}

void writeFen(const Session& session, Clipboard& clipboard, EmailWindow* email) {
    deliverLines({fenText(session)}, clipboard, email);
}

void writeBoardText(const Session& session, Clipboard& clipboard, EmailWindow* email) {
    deliverLines(boardTextPicture(session.position().board, session.style().language), clipboard,
                 email);
}

// False means the translation file could not be read or had too few lines; the user has then been
// told and nothing is delivered.
bool writeFigurinePicture(const Session& session, const std::string& traPath,
                          const FigurineOptions& options, Clipboard& clipboard,
                          EmailWindow* email) {
    const std::optional<FontTranslation> font = readFontTranslation(traPath);
    if (!font) {
        session.ui().message(kTraFailure);
        return false;
    }
    deliverLines(figurinePicture(session.position().board, *font, options), clipboard, email);
    return true;
}

} // namespace zrk
