#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard.h"
#include "platform/email_window.h"
#include "record/game_node.h"
#include "record/session.h"
#include "rules/notation.h"
#include "rules/position.h"

namespace zrk {

// The FEN text of a position: placement (with the language's piece letters), side to move,
// castling, en passant, halfmove clock and move number. The en-passant square follows from the
// move that led here (current's long text), whether or not a pawn could take; the halfmove clock
// is given by the caller, counted along the tree. The move number counts on from the number of
// the game's first move.
std::string fenText(const Position& position, const GameNode* current, int halfmoveClock,
                    Language language, int firstMoveNumber = 1);
// The FEN text of the session's current position: a set-up game counts its moves from its own
// first move number and its halfmove clock from the set-up's.
std::string fenText(const Session& session);

// The board as characters, always from White's side: 35 columns, rank 8 at the top.
std::vector<std::string> boardTextPicture(const Board& board, Language language);

// A chess font's characters from a ".tra" file: one for each piece code 0..14 on light and on
// dark squares (13 and 14 are the knights facing the other way), and the border characters
// (index 1 top edge, 2 bottom, 3 left, 4 right, 5..8 the corners top-left, top-right,
// bottom-left, bottom-right; index 0 is not used). Characters a short line lacks read as "?".
struct FontTranslation {
    std::string light;
    std::string dark;
    std::string border;
};

constexpr const char* kTraFailure = "Could not open the TRA file or invalid content";

// The four lines of a translation file; empty when the text has fewer lines.
std::optional<FontTranslation> parseFontTranslation(std::string_view bytes);
// The same, read from a file; empty when it cannot be read.
std::optional<FontTranslation> readFontTranslation(const std::string& path);

struct FigurineOptions {
    bool whiteAtBottom = true;    // as the main window shows the board
    bool reversedKnights = false; // knights on the left half face the other way
    bool withBorder = true;       // "Figurine" rather than "Figurine no border"
};

std::vector<std::string> figurinePicture(const Board& board, const FontTranslation& font,
                                         const FigurineOptions& options);

// The buttons of the copy dialog for the position. Each puts its text on the clipboard and, when
// email is given, pastes it there too.
void writeFen(const Session& session, Clipboard& clipboard, EmailWindow* email);
void writeBoardText(const Session& session, Clipboard& clipboard, EmailWindow* email);
// Reads the translation file; when it is missing or short, shows kTraFailure and leaves the
// clipboard and the e-mail window alone (false).
bool writeFigurinePicture(const Session& session, const std::string& traPath,
                          const FigurineOptions& options, Clipboard& clipboard, EmailWindow* email);

} // namespace zrk
