/*
 * Counts which moves the library's games went on with from a position and how those games ended.
 * treeSourceOf copies what is needed out of the library; build replays the games, merges their
 * moves into a trie numbered in preorder, and sorts positions by key and games by leaf. treeOf
 * then looks a position up, confirms it by replay and adds up the games below each child, and
 * hitListOf turns one of the resulting moves back into library games. The library's generation
 * ties the steps together: treeOf returns an empty tree when it differs from the one the index was
 * built from.
 */
#include "record/opening_tree.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/quiet_ui.h"
#include "record/game_file.h"
#include "record/session.h"
#include "rules/movegen.h"
#include "rules/notation.h"

namespace zrk {

namespace {

// A move in 16 bits: kind in the top four, then from-file, from-rank, to-file, to-rank, three
// bits each (files and ranks less one).
std::uint16_t packMove(const Move& move) {
    // The kind must stay below 16 to fit. With kind 0, e2-e4 becomes 4 << 9 | 1 << 6 | 4 << 3 | 3
    // = 2147.
    return static_cast<std::uint16_t>(move.kind << 12 | (move.fromFile - 1) << 9 |
                                      (move.fromRank - 1) << 6 | (move.toFile - 1) << 3 |
                                      (move.toRank - 1));
}

Move unpackMove(std::uint16_t packed) {
    Move move;
    move.kind = static_cast<MoveKind>(packed >> 12);
    move.fromFile = (packed >> 9 & 7) + 1;
    move.fromRank = (packed >> 6 & 7) + 1;
    move.toFile = (packed >> 3 & 7) + 1;
    move.toRank = (packed & 7) + 1;
    return move;
}

// The four castling rights a position still has, whichever moves of king and rooks took them.
int castlingRights(const Position& position) {
    const std::uint16_t lost = position.castlingLost;
    int rights = 0;
    // A right needs both king and rook untouched, so positions whose flags differ can still have
    // equal rights: once the king has moved, a touched H1 changes nothing.
    if (!(lost & (WhiteKingMoved | H1Touched))) rights |= 1;
    if (!(lost & (WhiteKingMoved | A1Touched))) rights |= 2;
    if (!(lost & (BlackKingMoved | H8Touched))) rights |= 4;
    if (!(lost & (BlackKingMoved | A8Touched))) rights |= 8;
    return rights;
}

// The exact comparison behind every key match, since different positions can share a key.
bool samePosition(const Position& a, const Position& b) {
    return a.board == b.board && a.whiteToMove() == b.whiteToMove() &&
           castlingRights(a) == castlingRights(b) && a.enPassantFile == b.enPassantFile;
}

} // namespace

// Unfinished games stay out of the percentage, and without a finished one the text is empty. For
// White to move, 3 wins, 2 draws and 1 loss give (6 + 2) * 50 / 6, "66.7%".
std::string TreeMove::scoreText(bool whiteToMove) const {
    const long finished = whiteWins + draws + blackWins;
    if (finished == 0) return {};
    const long wins = whiteToMove ? whiteWins : blackWins;
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", (wins * 2 + draws) * 50.0 / finished);
    return text;
}

std::string TreeMove::myResultsText() const {
    // myGames includes unfinished games, so "+0 =0 -0" is possible.
    if (myGames == 0) return {};
    return "+" + std::to_string(myWins) + " =" + std::to_string(myDraws) + " -" +
           std::to_string(myLosses);
}

HitList hitListOf(const TreeMove& move, const PositionLibrary& library) {
    std::vector<std::pair<std::int32_t, NodeId>> played = move.played;
    // Highest file number first. The list is sorted in a copy because move is const.
    std::sort(played.begin(), played.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    HitList hits;
    for (const auto& [number, node] : played) {
        const LibraryGame* game = library.game(number);
        if (!game || game->omitted) continue;
        hits.rows.push_back({game, node});
        hits.white += game->resultLetter == 'W';
        hits.drawn += game->resultLetter == 'D';
        hits.black += game->resultLetter == 'B';
    }
    return hits;
}

// build works from this snapshot alone and does not touch the library.
TreeSource treeSourceOf(const PositionLibrary& library) {
    TreeSource source;
    source.generation = library.generation();
    const auto& positions = library.positions();
    const auto files = static_cast<std::int32_t>(library.libraryFiles().size());
    // Where each file number's game is in source.games, once it has a position.
    std::vector<std::int32_t> slot(static_cast<size_t>(files) + 1, -1);
    for (size_t i = 0; i < positions.size(); ++i) {
        const LibraryPosition& p = positions[i];
        if (p.fileNumber < 1 || p.fileNumber > files) continue; // -1: saved since
        std::int32_t& at = slot[static_cast<size_t>(p.fileNumber)];
        // Positions of one game share the entry made at its first position. An omitted game never
        // gets a slot and is turned away at each of its positions.
        if (at < 0) {
            const LibraryGame* game = library.game(p.fileNumber);
            if (!game || game->omitted) continue;
            at = static_cast<std::int32_t>(source.games.size());
            TreeSource::Game& added = source.games.emplace_back();
            added.fileNumber = p.fileNumber;
            added.path = game->path;
            added.result = game->resultLetter;
            const std::string& side = game->sidePlayed;
            added.played = side == "White" ? 'w' : side == "Black" ? 'b' : '-';
            // The index of the game's first position. treeOf checks that this place still holds
            // the same file number before it counts the game.
            added.probe = static_cast<std::uint32_t>(i);
        }
        source.games[static_cast<size_t>(at)].nodes.emplace_back(p.nodeId, p.key);
    }
    // build finds node ids by binary search, which needs this order.
    for (TreeSource::Game& game : source.games) std::sort(game.nodes.begin(), game.nodes.end());
    return source;
}

// The members are replaced only after the last game has been replayed, so a progress callback that
// returns false leaves the earlier index as it was. Games that cannot be used are skipped without
// ending the build.
void OpeningTree::build(const TreeSource& source,
                        const std::function<bool(size_t done, size_t total)>& progress) {
    // The trie is built with a ring of children per node, then renumbered in preorder, so that
    // a subtree is a range of numbers and a game's leaf says which subtrees it passes through.
    struct Building {
        // Links are indices, not pointers, because the vector moves its elements as it grows.
        std::uint32_t parent, firstChild = kNone, nextSibling = kNone;
        std::uint16_t move, depth;
        std::uint32_t root;
        bool indexed;
        PositionKey key;
    };
    std::vector<Building> trie;
    std::vector<Position> roots;
    std::vector<std::uint32_t> rootNodes;
    struct Line {
        const TreeSource::Game* game;
        std::uint32_t leaf;
        // Where the game's node ids start in ids, one per ply: the move at depth d has
        // ids[idsBegin + d - 1].
        std::uint32_t idsBegin;
    };
    std::vector<Line> lines;
    std::vector<NodeId> ids;

    QuietUi quiet;
    Session work(quiet);
    work.setSaveConvertedGames(false);
    Session::ModeScope quietWork(work, {.quiet = true});
    size_t done = 0;
    for (const TreeSource::Game& game : source.games) {
        // done counts the games before this one, skipped ones included: three games report 0, 1
        // and 2.
        if (progress && !progress(done, source.games.size())) return;
        ++done;
        work.tree.fileName = game.path;
        work.startNewTree(false);
        // The Game line is followed only while the library records its positions, and one move
        // further: no more plies than the game has recorded positions, plus one, are replayed.
        if (!restoreGameToPly(work, static_cast<int>(game.nodes.size()) + 1)) continue;
        Position position;
        resetPosition(position, work.startSetup());
        // Games from set-up positions have start positions of their own; the key sorts out
        // most of them before the whole position is compared.
        const PositionKey startKey = positionKey(position);
        std::uint32_t root = 0;
        while (root < roots.size() &&
               (trie[rootNodes[root]].key != startKey || !samePosition(roots[root], position)))
            ++root;
        if (root == roots.size()) {
            roots.push_back(position);
            rootNodes.push_back(static_cast<std::uint32_t>(trie.size()));
            // A root counts as indexed from the outset, so the start position can be looked up
            // although no move leads to it.
            trie.push_back({kNone, kNone, kNone, 0, 0, root, true, startKey});
        }
        // The moves of the Game line while the library records their positions for this game,
        // and the move played from the last of them.
        std::vector<std::pair<std::uint16_t, NodeId>> moves;
        std::vector<bool> indexed;
        bool changed = false;
        for (const GameNode* node = GameTree::gameChild(work.tree.startNode); node;
             node = GameTree::gameChild(node)) {
            // The move text is read against the position before the move, while the key checked
            // below belongs to the position after it.
            const Move move = parseMoveEntry("* " + node->longMove, position);
            makeMove(position, move, node->id);
            const auto found = std::lower_bound(game.nodes.begin(), game.nodes.end(),
                                                std::pair<NodeId, PositionKey>{node->id, 0});
            const bool recorded = found != game.nodes.end() && found->first == node->id;
            // A different key for the same node id means the file no longer matches the library's
            // record; the whole game is then left out.
            if (recorded && found->second != positionKey(position)) changed = true;
            moves.emplace_back(packMove(move), node->id);
            indexed.push_back(recorded);
            if (!recorded || changed) break;
        }
        // Checked before any move enters the trie, so a rejected game leaves at most an unused
        // root behind.
        if (changed || moves.empty() || !indexed.front()) continue;
        std::uint32_t at = rootNodes[root];
        const auto idsBegin = static_cast<std::uint32_t>(ids.size());
        // position has already advanced to the end of the line, so the walk starts again from the
        // root to get the key of each new node.
        Position replay = roots[root];
        for (size_t i = 0; i < moves.size(); ++i) {
            makeMove(replay, unpackMove(moves[i].first), moves[i].second);
            std::uint32_t child = trie[at].firstChild;
            while (child != kNone && trie[child].move != moves[i].first)
                child = trie[child].nextSibling;
            if (child == kNone) {
                child = static_cast<std::uint32_t>(trie.size());
                trie.push_back({at, kNone, trie[at].firstChild, moves[i].first,
                                static_cast<std::uint16_t>(i + 1), root, false,
                                positionKey(replay)});
                // The new child goes to the front, which keeps siblings newest first; the
                // numbering below relies on that.
                trie[at].firstChild = child;
            }
            // One game that recorded the position is enough, even if another game reached it only
            // with its extra last move.
            trie[child].indexed = trie[child].indexed || indexed[i];
            ids.push_back(moves[i].second);
            at = child;
        }
        lines.push_back({&game, at, idsBegin});
    }

    // Preorder numbers, children in the order they were first played.
    std::vector<std::uint32_t> number(trie.size(), kNone);
    // From here on the old index is being replaced, and there is no early return any more.
    nodes_.assign(trie.size(), Node{});
    std::uint32_t next = 0;
    std::vector<std::uint32_t> stack;
    std::vector<std::uint32_t> children;
    for (std::uint32_t rootNode : rootNodes) {
        stack.push_back(rootNode);
        while (!stack.empty()) {
            const std::uint32_t old = stack.back();
            stack.pop_back();
            // The top bit marks a node's second visit, which leaves 31 bits for trie indices.
            if (old & 0x80000000u) { // the subtree of this node is done
                const std::uint32_t n = number[old & 0x7FFFFFFFu];
                // One past the subtree's last number. A root with children A and B, where A has
                // one child, gets the numbers 0, A 1, its child 2, B 3, and the ends 4, 3, 3 and
                // 4.
                nodes_[n].end = next;
                continue;
            }
            const std::uint32_t n = next++;
            number[old] = n;
            const Building& b = trie[old];
            // The parent was popped earlier and has its number; the end stays 0 until the marker
            // comes up.
            nodes_[n] = {b.parent == kNone ? kNone : number[b.parent],
                         0,
                         b.move,
                         b.depth,
                         b.root,
                         b.indexed};
            // Pushed before the children, so it is popped after all of them.
            stack.push_back(old | 0x80000000u);
            children.clear();
            for (std::uint32_t c = b.firstChild; c != kNone; c = trie[c].nextSibling)
                children.push_back(c);
            // Newest child first in the ring, so pushing it first pops the oldest first.
            for (std::uint32_t c : children) stack.push_back(c);
        }
    }
    keys_.clear();
    // A key can occur several times, as different move orders reach the same position in separate
    // nodes.
    for (size_t old = 0; old < trie.size(); ++old)
        if (trie[old].indexed) keys_.emplace_back(trie[old].key, number[old]);
    std::sort(keys_.begin(), keys_.end());
    roots_ = std::move(roots);
    ids_ = std::move(ids);
    games_.clear();
    games_.reserve(lines.size());
    for (const Line& line : lines)
        games_.push_back({line.game->fileNumber, line.game->probe, number[line.leaf], line.idsBegin,
                          line.game->result, line.game->played});
    // Ordered by leaf, the games that pass through a subtree form one unbroken run.
    std::sort(games_.begin(), games_.end(), [](const Game& a, const Game& b) {
        return a.leaf != b.leaf ? a.leaf < b.leaf : a.fileNumber > b.fileNumber;
    });
    numberOfPath_.clear();
    for (const Line& line : lines) numberOfPath_.emplace(line.game->path, line.game->fileNumber);
    generation_ = source.generation;
    built_ = true;
}

// Climbs to the root collecting the moves last to first, then replays them in reverse. The node id
// 0 does no harm, as samePosition compares no ids.
bool OpeningTree::confirms(std::uint32_t node, const Position& position) const {
    std::vector<std::uint16_t> path;
    path.reserve(nodes_[node].depth);
    std::uint32_t at = node;
    for (; nodes_[at].parent != kNone; at = nodes_[at].parent) path.push_back(nodes_[at].move);
    Position replay = roots_[nodes_[node].root];
    for (auto move = path.rbegin(); move != path.rend(); ++move)
        makeMove(replay, unpackMove(*move), 0);
    return samePosition(replay, position);
}

PositionTree OpeningTree::treeOf(const Position& position, const PositionLibrary& library,
                                 const std::string& fileName) const {
    PositionTree tree;
    tree.whiteToMove = position.whiteToMove();
    if (!built_ || library.generation() != generation_) return tree;

    const PositionKey key = positionKey(position);
    std::vector<std::uint32_t> confirmed;
    for (auto it = std::lower_bound(keys_.begin(), keys_.end(), std::pair{key, 0u});
         it != keys_.end() && it->first == key; ++it)
        if (confirms(it->second, position)) confirmed.push_back(it->second);
    // In ascending preorder an ancestor comes before its descendants, which the skip below depends
    // on.
    std::sort(confirmed.begin(), confirmed.end());

    const auto& positions = library.positions();
    const char mySide = tree.whiteToMove ? 'w' : 'b';
    const char myWin = tree.whiteToMove ? 'W' : 'B', myLoss = tree.whiteToMove ? 'B' : 'W';
    // Nodes reached by different move orders add to the same entry when the same move was played.
    std::map<std::uint16_t, TreeMove> byMove;
    // The game on display, by its number.
    const auto shown = numberOfPath_.find(fileName);
    // File numbers start at 1, so 0 excludes no game.
    const std::int32_t excluded = shown == numberOfPath_.end() ? 0 : shown->second;
    std::uint32_t coveredUntil = 0;
    for (std::uint32_t node : confirmed) {
        // Inside an earlier confirmed node's subtree: the same games, back at the position.
        if (node < coveredUntil) continue;
        // A game that repeats the position is thus counted once, at its first occurrence. If node
        // 5 ends at 20, node 9 is skipped and node 25 is counted.
        coveredUntil = nodes_[node].end;
        // The first child directly follows its parent, and each child's end is where the next
        // sibling starts.
        for (std::uint32_t child = node + 1; child < nodes_[node].end; child = nodes_[child].end) {
            TreeMove& move = byMove[nodes_[child].move];
            const auto first = std::partition_point(games_.begin(), games_.end(),
                                                    [&](const Game& g) { return g.leaf < child; });
            for (auto g = first; g != games_.end() && g->leaf < nodes_[child].end; ++g) {
                if (g->probe >= positions.size() || positions[g->probe].fileNumber != g->fileNumber)
                    continue; // saved since the library was loaded
                if (g->fileNumber == excluded) continue;
                ++move.games;
                switch (g->result) {
                case 'W':
                    ++move.whiteWins;
                    break;
                case 'D':
                    ++move.draws;
                    break;
                case 'B':
                    ++move.blackWins;
                    break;
                default:
                    ++move.unfinished;
                    break;
                }
                if (g->played == mySide) {
                    ++move.myGames;
                    move.myWins += g->result == myWin;
                    move.myDraws += g->result == 'D';
                    move.myLosses += g->result == myLoss;
                }
                // With idsBegin 40 and a child at depth 3, the node id is ids_[42].
                move.played.emplace_back(g->fileNumber,
                                         ids_[g->idsBegin + nodes_[child].depth - 1]);
            }
        }
    }

    GeneratedMove legal[kMaxMoves];
    const int count = generateLegalMoves(position, legal, true);
    const std::span<const GeneratedMove> all(legal, static_cast<size_t>(count));
    for (auto& [packed, move] : byMove) {
        // The entry is created before its games are checked, so it may be left with none.
        if (move.games == 0) continue;
        const Move wanted = unpackMove(packed);
        const auto found = std::find_if(
            all.begin(), all.end(), [&](const GeneratedMove& g) { return g.toMove() == wanted; });
        if (found == all.end()) continue; // cannot happen for a confirmed position
        move.longMove = longMoveText(*found, position.board);
        // The short form depends on the other legal moves, hence the full list.
        move.shortMove = shortFormAmong(*found, move.longMove, all, position.board);
        // The blank before a pawn move lines the list up; a cell of its own needs none.
        if (move.shortMove.starts_with(' ')) move.shortMove.erase(0, 1);
        // Games that stopped at the position itself lie under no child and are not in this total.
        tree.games += move.games;
        tree.moves.push_back(std::move(move));
    }
    std::stable_sort(tree.moves.begin(), tree.moves.end(),
                     [](const TreeMove& a, const TreeMove& b) {
                         // Most played first; equal counts go by the short move text.
                         return a.games != b.games ? a.games > b.games : a.shortMove < b.shortMove;
                     });
    return tree;
}

} // namespace zrk
