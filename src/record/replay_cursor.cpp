#include "record/replay_cursor.h"

#include <cstring>

namespace zrk {

void ReplayCursor::prepareMove() {
    // The move played gets its check sign and short form when its node is made.
    session_.deferLists();
    target_ = kNoMoves;
    safetyChecked_ = false;
}

std::span<const GeneratedMove> ReplayCursor::movesTo(int toFile, int toRank, int pieceType) {
    if (!session_.legalMovesDeferred_) return {};
    const bool all = toFile < 1 || toFile > 8 || toRank < 1 || toRank > 8;
    const int target = all ? kAllMoves : cellIndex(toFile, toRank);
    const int type = all ? 0 : pieceType;
    // Lists made anew since the moves were generated leave them stale.
    if (generation_ != session_.listGeneration_) {
        generation_ = session_.listGeneration_;
        target_ = kNoMoves;
        safetyChecked_ = false;
    }
    // Every legal move, once generated, serves any square asked for later: callers pick theirs
    // by text.
    const bool cached = target_ == kAllMoves || (target_ == target && type_ == type);
    if (!cached) {
        const Position& position = session_.position_;
        count_ = all ? generateLegalMoves(position, moves_.data(), false)
                     : generateLegalMovesTo(position, target, moves_.data(), type, &safety());
        target_ = target;
        type_ = type;
        safetyChecked_ = !all;
    }
    return {moves_.data(), static_cast<size_t>(count_)};
}

const KingSafety& ReplayCursor::safety() {
    const Position& position = session_.position_;
    // Compared whole, the position cannot have been changed by any other way behind its back.
    if (!safety_.valid ||
        std::memcmp(&safetyPosition_.board, &position.board, sizeof position.board) != 0 ||
        safetyPosition_.plyCount != position.plyCount ||
        safetyPosition_.castlingLost != position.castlingLost ||
        safetyPosition_.enPassantFile != position.enPassantFile) {
        safety_ = kingSafety(position);
        safetyPosition_ = position;
    }
    return safety_;
}

GameNode* ReplayCursor::play(const GeneratedMove& move, std::span<const GeneratedMove> rivals) {
    // The rivals of a search for one square were found with the safety of this very position.
    const bool checked =
        safetyChecked_ && generation_ == session_.listGeneration_ && rivals.data() == moves_.data();
    const KingSafety safetyBefore = checked ? safety_ : safety();
    safetyChecked_ = false;
    const int movedPiece = session_.position_.board[move.from];
    const bool check = givesCheck(session_.position_, move, &safetyBefore);
    GameNode* node = session_.playGenerated(move, check, rivals);
    if (node && safetyBefore.valid) {
        safety_ = kingSafetyAfter(safetyBefore, movedPiece, move, check);
        safetyPosition_ = session_.position_;
    }
    return node;
}

} // namespace zrk
