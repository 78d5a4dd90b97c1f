/*
 * Generates legal moves slowly but plainly, for comparison with another generator. It scans the
 * board square by square, builds candidates by piece type, and passes them to one helper that
 * plays, tests, undoes and writes them as text. The helpers share a single working position and
 * change it in place, so each must put it back before the next candidate is built. Scans run past
 * the edge without range checks, which needs border cells that are neither empty nor a piece.
 */
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "rules/position.h"

namespace zrk::testing {

// The legal moves by the plain rule, as a test oracle for the fast generator: every pseudo-legal
// candidate is played on the real board with makeMove, both kings are searched and tested, and
// the whole board is restored from a copy. Returns the long texts in generation order.
inline std::vector<std::string> referenceLongTexts(Position position) {
    std::vector<std::string> texts;
    // Fixed once here, because the helpers go on using it after makeMove has played a move for
    // this side.
    const bool white = position.whiteToMove();
    auto own = [&](int c) { return white ? isWhitePiece(c) : isBlackPiece(c); };
    auto enemy = [&](int c) { return white ? isBlackPiece(c) : isWhitePiece(c); };
    auto at = [&](int f, int r) { return position.board[cellIndex(f, r)]; };
    auto sq = [](int f, int r) {
        return std::string{static_cast<char>('a' + f - 1), static_cast<char>('0' + r)};
    };

    // Kinds are 0 for a quiet move, 1 for a capture, 2 for en passant, 3 and 4 for short and long
    // castling, 5 to 8 for promotions and 9 to 12 for capturing promotions.
    auto tryCandidate = [&](int kind, int ff, int fr, int tf, int tr) {
        const int piece = at(ff, fr);
        const Board saved = position.board;
        const auto lost = position.castlingLost;
        const auto ep = position.enPassantFile;
        makeMove(position, Move{static_cast<MoveKind>(kind), ff, fr, tf, tr}, 0);
        const bool ownAttacked =
            white ? whiteKingAttacked(position.board) : blackKingAttacked(position.board);
        const bool check =
            white ? blackKingAttacked(position.board) : whiteKingAttacked(position.board);
        position.board = saved;
        position.castlingLost = lost;
        position.enPassantFile = ep;
        // The saved copies do not include the ply counter, so the step made by makeMove is taken
        // back by hand.
        --position.plyCount;
        // The test comes after the restore, so a rejected candidate also leaves the position as it
        // was.
        if (ownAttacked) return;
        std::string text;
        if (kind == 3)
            text = " O-O";
        else if (kind == 4)
            text = " O-O-O";
        else {
            static const char letters[] = "  RNBQK";
            // Black pieces are numbered six above white ones: 9 becomes 3, which picks N. A pawn
            // is 1 and picks a space.
            const int type = piece > 6 ? piece - 6 : piece;
            text += letters[type];
            text += sq(ff, fr);
            text += (kind == 1 || kind == 2 || kind >= 9) ? 'x' : '-';
            text += sq(tf, tr);
            if (kind == 2) text += " e.p.";
            static const char* promo[] = {" =Q", " =R", " =B", " =N"};
            // Both promotion ranges run queen, rook, bishop, knight: kinds 5 and 9 give index 0,
            // kinds 8 and 12 give index 3.
            if (kind >= 5) text += promo[(kind - 5) % 4];
        }
        if (check) text += " +";
        texts.push_back(text);
    };
    auto target = [&](int ff, int fr, int tf, int tr) {
        const int c = at(tf, tr);
        if (c == Empty)
            tryCandidate(0, ff, fr, tf, tr);
        else if (enemy(c))
            tryCandidate(1, ff, fr, tf, tr);
        // Tells a sliding piece whether to go on. It reports an empty cell and not a legal move,
        // since a slide that fails to stop a check on one cell may block it on a later one.
        return c == Empty;
    };
    // The king is really moved, so its old cell no longer shields the line behind it. The target
    // cell must be empty, because it is set to Empty afterwards.
    auto kingSafeOn = [&](int f, int r, int tf) {
        const int king = at(f, r);
        position.board[cellIndex(f, r)] = Empty;
        position.board[cellIndex(tf, r)] = static_cast<std::uint8_t>(king);
        const bool attacked =
            white ? whiteKingAttacked(position.board) : blackKingAttacked(position.board);
        position.board[cellIndex(tf, r)] = Empty;
        position.board[cellIndex(f, r)] = static_cast<std::uint8_t>(king);
        return !attacked;
    };

    // Files are the outer loop, so origins run a1 to a8, then b1, and this fixes the order of the
    // texts.
    for (int f = 1; f <= 8; ++f)
        for (int r = 1; r <= 8; ++r) {
            const int p = at(f, r);
            if (!own(p)) continue;
            const int type = white ? p : p - 6;
            const int dir = white ? 1 : -1;
            if (type == 1) {
                // The rank from which one more step promotes; there every move yields four
                // candidates, one for each piece.
                const int last = white ? 7 : 2;
                if (r == last) {
                    if (at(f, r + dir) == Empty)
                        for (int k = 5; k <= 8; ++k) tryCandidate(k, f, r, f, r + dir);
                    for (int df : {-1, 1})
                        if (enemy(at(f + df, r + dir)))
                            for (int k = 9; k <= 12; ++k) tryCandidate(k, f, r, f + df, r + dir);
                } else {
                    if (at(f, r + dir) == Empty) tryCandidate(0, f, r, f, r + dir);
                    for (int df : {-1, 1})
                        if (enemy(at(f + df, r + dir))) tryCandidate(1, f, r, f + df, r + dir);
                }
                const int home = white ? 2 : 7;
                // Both cells must be empty, as a pawn cannot jump. The home rank is tested first,
                // so the second cell is read only where it lies on the board.
                if (r == home && at(f, r + dir) == Empty && at(f, r + 2 * dir) == Empty)
                    tryCandidate(0, f, r, f, r + 2 * dir);
                const int epFile = position.enPassantFile;
                // File 0 means no en passant. A white pawn on e5 with file 4 is one file away and
                // lands on d6.
                if (epFile != 0 && (epFile - f == 1 || f - epFile == 1) && r == (white ? 5 : 4))
                    tryCandidate(2, f, r, epFile, white ? 6 : 3);
            } else if (type == 3) {
                for (int i = -2; i <= 2; ++i)
                    for (int j = -2; j <= 2; ++j)
                        if (std::abs(i) + std::abs(j) == 3) target(f, r, f + i, r + j);
            } else {
                for (int i = -1; i <= 1; ++i)
                    for (int j = -1; j <= 1; ++j) {
                        // The product is zero along ranks and files, which the rook keeps, and
                        // nonzero on diagonals, which the bishop keeps. Queen and king take both.
                        if (type == 2 && i * j != 0) continue;
                        if (type == 4 && i * j == 0) continue;
                        if (i == 0 && j == 0) continue;
                        if (type == 6) {
                            target(f, r, f + i, r + j);
                            continue;
                        }
                        // The loop body is empty because target does the work; it stops at the
                        // first occupied cell, after trying a capture there.
                        for (int s = 1; target(f, r, f + i * s, r + j * s); ++s) {
                        }
                    }
                if (type == 6 && f == 5 && r == (white ? 1 : 8)) {
                    const int kingBit = white ? 1 : 8, shortBit = white ? 4 : 32,
                              longBit = white ? 2 : 16;
                    const bool inCheck = white ? whiteKingAttacked(position.board)
                                               : blackKingAttacked(position.board);
                    // A set bit means the right is lost. The cells are checked for emptiness
                    // before kingSafeOn, which relies on it, and the king may neither start on,
                    // cross nor reach an attacked cell.
                    if (!(position.castlingLost & (kingBit | shortBit)) && !inCheck &&
                        at(6, r) == Empty && at(7, r) == Empty && kingSafeOn(f, r, 6) &&
                        kingSafeOn(f, r, 7))
                        tryCandidate(3, 5, r, 7, r);
                    // The b-file cell must be empty for the rook to pass but may be attacked, so
                    // only the d and c files are tested for safety.
                    if (!(position.castlingLost & (kingBit | longBit)) && !inCheck &&
                        at(4, r) == Empty && at(3, r) == Empty && at(2, r) == Empty &&
                        kingSafeOn(f, r, 4) && kingSafeOn(f, r, 3))
                        tryCandidate(4, 5, r, 3, r);
                }
            }
        }
    return texts;
}

} // namespace zrk::testing
