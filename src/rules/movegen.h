#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/move.h"
#include "rules/position.h"

namespace zrk {

// One legal move as the generator finds it: cells are Board indices.
struct GeneratedMove {
    std::uint8_t kind = 0;
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    bool givesCheck = false;

    Move toMove() const;
};

// No position has more legal moves than this (the known maximum is 218).
constexpr int kMaxMoves = 256;

// Every legal move of the side to move, in the program's generation order: squares a1, a2 ... a8,
// b1 ... h8, and for each piece its targets in a fixed order (pawn steps before captures, then
// the double step and en passant; knight jumps from the far left file; slides by direction;
// king steps, then castling). Returns the count written to out (room for kMaxMoves).
//
// Legality is decided by playing each candidate on a copy of the board and testing the mover's
// king, whose square is known; withChecks also tests the other king for " +". The result equals
// playing each candidate on the real board with both kings searched, including its failures:
// FatalError for a castling without its rook and for a missing king.
int generateLegalMoves(const Position& position, GeneratedMove* out, bool withChecks);

// What a position says about its kings, worked out once and handed on from move to move while
// the program replays moves. Only a position with exactly one king a side has any of it.
struct KingSafety {
    bool valid = false;
    bool moverInCheck = false;
    bool otherAttacked = false; // the side that has just moved is in check: no legal game has it
    int whiteKing = -1, blackKing = -1; // their cells
};
KingSafety kingSafety(const Position& position);
// The same after a legal move of the position whose KingSafety is given: the mover's king is
// safe and the other is in check exactly when the move gives check.
// movedPiece is the code on the move's from-square before the move.
// Inline: built field by field where it is used, it is not packed into a returned value and read
// back, which stalls the processor on every move of a replay.
inline KingSafety kingSafetyAfter(const KingSafety& before, int movedPiece,
                                  const GeneratedMove& move, bool moveGivesCheck) {
    KingSafety safety = before;
    safety.moverInCheck = moveGivesCheck;
    safety.otherAttacked = false;
    if (movedPiece == WhiteKing) safety.whiteKing = move.to;
    if (movedPiece == BlackKing) safety.blackKing = move.to;
    return safety;
}

// The legal moves that end on one square (a board cell), in the same order and without check
// signs. They are all that is needed to find a move named by its target and to write its short
// form, at a fraction of the cost of the whole list. With a piece type (its White code,
// WhitePawn to WhiteKing) only the moves of that kind of piece are wanted. With the position's
// KingSafety most candidates are decided without playing them.
int generateLegalMovesTo(const Position& position, int toCell, GeneratedMove* out,
                         int pieceType = 0, const KingSafety* safety = nullptr);

// The long text of a generated move of the given board, as the game tree stores it: piece letter
// or blank, from-square, "-" or "x", to-square, suffix and " +"; castling is " O-O" or " O-O-O".
std::string longMoveText(const GeneratedMove& move, const Board& board);

// The long text written into buf (room for 16 characters); returns its length.
int writeLongMoveText(const GeneratedMove& move, const Board& board, char* buf);

// True when playing the move leaves the other side's king attacked. With the position's
// KingSafety a plain move or capture is decided from the lines through its two squares.
bool givesCheck(const Position& position, const GeneratedMove& move,
                const KingSafety* safety = nullptr);

// A line of the legal-move list: the tree mark, a blank, and the move's long text. Every way of
// entering or replaying a move ends by picking one of these.
using MoveEntry = std::string;

// The first character of a MoveEntry: whether the current node already has this move.
enum class TreeMark : char {
    Game = '*',      // as its Game child
    Variation = '?', // as a Variation child
    New = '\xA0',    // not yet: the hard space
};
constexpr char kHardSpace = static_cast<char>(TreeMark::New);

// The legal moves of the position, in generation order.
using LegalMoveList = std::vector<MoveEntry>;
// The short forms of the same entries, at the same indices, with the same two-character prefix.
using ShortMoveList = std::vector<std::string>;

// A child of the current node, as the tree marks need it.
struct ChildMove {
    std::string_view longMove;
    bool isGame = false;
};

// The tree mark of a move with this long text among the current node's children.
char treeMarkOf(std::string_view longText, std::span<const ChildMove> children);

// Fills the list with the entries of every legal move of the position.
void buildLegalMoveList(const Position& position, std::span<const ChildMove> children,
                        LegalMoveList& list);

// Counts the leaf positions of every line of legal moves to the given depth in half-moves.
std::uint64_t perft(const Position& position, int depth);

// Parses a MoveEntry (tree mark, blank, long text) into its Move; the castling rank is taken from
// the side to move. Throws FatalError "Invalid promotion" for an unknown promotion letter.
Move parseMoveEntry(std::string_view entry, const Position& position);

} // namespace zrk
