#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "record/library.h"
#include "rules/position.h"

namespace zrk {

// One move of the tree of a position: how often it was played there and how those games ended.
// "Mine" counts the games in which the user played the side to move.
struct TreeMove {
    std::string longMove;  // the long text, as the legal-move list holds it
    std::string shortMove; // the short form in English, without the blank before a pawn move
    long games = 0, whiteWins = 0, draws = 0, blackWins = 0, unfinished = 0;
    long myGames = 0, myWins = 0, myDraws = 0, myLosses = 0;
    // The games behind the move: each game's file number and the node of this move in it.
    std::vector<std::pair<std::int32_t, NodeId>> played;

    // Points of the side to move in percent of the finished games: "62.5%"; empty with none.
    std::string scoreText(bool whiteToMove) const;
    // "+2 =1 -0" of the user's own games; empty with none.
    std::string myResultsText() const;
};

// The games behind a move as the Hit List shows them, newest library entry first, each at the
// node of the move.
HitList hitListOf(const TreeMove& move, const PositionLibrary& library);

// The tree of one position: every move played next in it, most played first.
struct PositionTree {
    bool whiteToMove = true;
    std::vector<TreeMove> moves;
    long games = 0; // the games counted, summed over the moves
};

// What the tree is built from, taken from the library at one moment: every game that still has
// positions there, with the node ids and keys the library records for it. Taking it is quick;
// reading the games it names is the slow part, and needs nothing of the library any more.
struct TreeSource {
    struct Game {
        std::int32_t fileNumber = 0;
        std::string path;
        char result = 'U';
        char played = '-';
        std::uint32_t probe = 0; // one of the game's records in the library's positions
        std::vector<std::pair<NodeId, PositionKey>> nodes; // sorted by node id
    };
    std::uint64_t generation = 0;
    std::vector<Game> games;
};
TreeSource treeSourceOf(const PositionLibrary& library);

// The moves played next in the games of the library, for any position, exact. The tree holds
// each game's Game line as far as the library indexes it, and the move played from the last
// indexed position: a trie of move sequences from each start position, so games that share their
// first moves share their nodes. The library's key finds the nodes that may hold a position
// (it collides and ignores the side to move); each is confirmed by replaying its moves and
// comparing board, side to move, castling rights and en-passant file. A node below another
// confirmed node is the same game coming back to the position, so each game counts once, at its
// first arrival; nodes reached by other move orders count too (transpositions).
//
// A game whose recorded keys do not match what its file replays to (changed since the library
// was made) is left out; so are games the library disables later (saved in this run), at every
// look-up.
class OpeningTree {
public:
    // Reads every game of the source once. progress, when given, is asked before each game
    // with the games done and the total, and stops the build by answering false: the tree is
    // then left as it was.
    void build(const TreeSource& source,
               const std::function<bool(size_t done, size_t total)>& progress = {});

    // The generation of the library the tree was built from; see PositionLibrary::generation.
    std::uint64_t generation() const { return generation_; }
    bool built() const { return built_; }
    size_t gameCount() const { return games_.size(); }
    size_t nodeCount() const { return nodes_.size(); }

    // The tree of the position in the library's games, leaving out the game named fileName (the
    // game on display, as the Hit List does). Empty when the library has changed since the build.
    PositionTree treeOf(const Position& position, const PositionLibrary& library,
                        const std::string& fileName) const;

private:
    struct Node {
        std::uint32_t parent = kNone;
        std::uint32_t end = 0;  // one past the last node of its subtree (preorder numbers)
        std::uint16_t move = 0; // packed; see packMove
        std::uint16_t depth = 0;
        std::uint32_t root = 0; // the number of its start position
        bool indexed = false;   // its position is one the library records
    };
    struct Game {
        std::int32_t fileNumber = 0;
        std::uint32_t probe = 0;
        std::uint32_t leaf = 0;     // the last node of its line
        std::uint32_t idsBegin = 0; // its node ids in ids_, one for each move of the line
        char result = 'U';
        char played = '-';
    };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    bool confirms(std::uint32_t node, const Position& position) const;

    std::vector<Node> nodes_; // in preorder: a subtree is the range [n, nodes_[n].end)
    std::vector<Position> roots_;
    std::vector<std::pair<PositionKey, std::uint32_t>> keys_; // sorted
    std::vector<Game> games_;                                 // sorted by leaf
    std::vector<NodeId> ids_;
    std::unordered_map<std::string, std::int32_t> numberOfPath_;
    std::uint64_t generation_ = 0;
    bool built_ = false;
};

} // namespace zrk
