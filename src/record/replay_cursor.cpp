#include "record/replay_cursor.h"

#include <cstring>

namespace zrk {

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
    const bool checked = safetyChecked_ && rivals.data() == moves_.data();
    const KingSafety safetyBefore = checked ? safety_ : safety();
    safetyChecked_ = false;
    Position& position = session_.position_;
    GameTree& tree = session_.tree;
    const int movedPiece = position.board[move.from];
    GeneratedMove withCheck = move;
    withCheck.givesCheck = givesCheck(position, move, &safetyBefore);
    char buf[20];
    const std::string_view longText(
        buf, static_cast<size_t>(writeLongMoveText(withCheck, position.board, buf)));
    GameNode* node = nullptr;
    if (treeMarkOf(longText, session_.children_) == static_cast<char>(TreeMark::New)) {
        if (session_.refuseNewId()) return nullptr;
        char shortText[kMaxShortFormText];
        const size_t shortLength =
            writeShortFormAmong(move, longText, rivals, position.board, shortText);
        node = session_.addMoveNode(longText, {shortText, shortLength}, move.toMove(), false);
    } else {
        node = session_.findChild(longText, true);
        makeMove(position, move.toMove(), tree.currentNode->id);
    }
    node->startFlags = static_cast<std::uint8_t>(position.castlingLost & 0xFF);
    tree.currentNode = node;
    if (safetyBefore.valid) {
        safety_ = kingSafetyAfter(safetyBefore, movedPiece, move, withCheck.givesCheck);
        safetyPosition_ = position;
    }
    return node;
}

} // namespace zrk
