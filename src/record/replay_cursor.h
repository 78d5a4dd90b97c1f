#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "record/session.h"
#include "rules/movegen.h"
#include "rules/position.h"

namespace zrk {

// The fast way an importer plays the moves of a text into the session: the legal moves to the
// square a move names are generated once and matched there, and the one found is played straight
// from its generated form, without the lists being written out. What is known of the kings is
// handed on from move to move. The session must be replaying with deferred lists
// (Session::Modes::deferLists) while the cursor is used.
class ReplayCursor {
public:
    explicit ReplayCursor(Session& session) : session_(session) {}
    ReplayCursor(const ReplayCursor&) = delete;
    ReplayCursor& operator=(const ReplayCursor&) = delete;

    // What computeLegalMoves does while replaying with deferred lists, for a caller that counts
    // no outcome, before every move: nothing is generated until a target square is named
    // (movesTo), and the lists are written out only when somebody asks for them. (Returning the
    // outcome it would throw away costs more than the rest.)
    // The move played gets its check sign and short form when its node is made.
    void prepareMove() {
        session_.deferLists();
        target_ = kNoMoves;
        safetyChecked_ = false;
    }
    // While the lists wait to be written out: the legal moves that end on that square, as
    // generated, without their check signs (every legal move for a square off the board, such
    // as file 0); empty otherwise. With a piece type (its White code) only the moves of that kind
    // of piece are needed. Once every legal move was generated for a position, all of them are
    // given whatever is asked: callers pick the moves they want by their texts.
    std::span<const GeneratedMove> movesTo(int toFile, int toRank, int pieceType = 0);
    // Plays one of the moves movesTo gave, as Session::playEntry would play its list entry,
    // without writing the entry out and reading it back. rivals holds the moves movesTo gave
    // with it: every legal move of that kind of piece to that square, from which the move's short
    // form is worked out. The position must not have changed since movesTo. Returns the node
    // that is now current, or null when the move was refused (the game holds the most moves a
    // file can store; the session has said so).
    GameNode* play(const GeneratedMove& move, std::span<const GeneratedMove> rivals);

private:
    // What is known of the kings of safetyPosition_, brought up to date with the session's
    // position.
    const KingSafety& safety();

    static constexpr int kNoMoves = -2, kAllMoves = -1;
    Session& session_;
    std::array<GeneratedMove, kMaxMoves> moves_{};
    int count_ = 0;
    int target_ = kNoMoves;        // the cell moves_ were generated for
    int type_ = 0;                 // and the piece type, 0 for all
    std::uint64_t generation_ = 0; // of the session's lists, when moves_ were generated
    KingSafety safety_;
    // safety() was asked for the moves now in moves_, in the position as it stands.
    bool safetyChecked_ = false;
    Position safetyPosition_;
};

} // namespace zrk
