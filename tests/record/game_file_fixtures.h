#pragma once

// Game files written as text, in the layout the game file writer produces: line 1 the header with
// seven field separators and the result and side letters, line 2 the node count and options, the
// set-up block when the game starts from a set-up position, then one line per node, every node
// after its descendants and the start node last.

#include <cstdint>
#include <string>
#include <vector>

namespace zrk::testing {

struct FixtureGame {
    int moves = 40;               // length of the Game line
    int variations = 0;           // one-move Variations, hung off every third Game move
    bool setUp = false;           // starts from a set-up position (# and the two set-up lines)
    bool dates = true;            // received and sent dates and days taken on the moves
    bool comments = true;         // comments on about two moves in three
    const char* commentTail = ""; // appended to every comment (odd characters, long texts)
    uint32_t seed = 1;            // varies the comments and dates
};

inline constexpr char kFieldSeparator = 28;

namespace detail {

struct FixtureNode {
    int id = 0, parent = 0;
    bool isGame = true;
    std::vector<int> children; // ring order
    std::string received, sent, comment, longMove, shortMove;
    int days = -1;
};

inline uint32_t nextRandom(uint32_t& state) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7fff;
}

inline const std::vector<std::pair<const char*, const char*>>& fixtureMoves() {
    static const std::vector<std::pair<const char*, const char*>> moves = {
        {" e2-e4", "e4"},      {" c7-c5", "c5"},   {"Ng1-f3", "Nf3"},  {" d7-d6", "d6"},
        {" d2-d4", "d4"},      {" c5xd4", "cxd4"}, {"Nf3xd4", "Nxd4"}, {"Ng8-f6", "Nf6"},
        {"Nb1-c3", "Nc3"},     {" a7-a6", "a6"},   {"Bc1-e3", "Be3"},  {" e7-e5", "e5"},
        {"Nd4-b3", "Nb3"},     {"Bc8-e6", "Be6"},  {" f2-f3", "f3"},   {"Bf8-e7", "Be7"},
        {"Qd1-d2", "Qd2"},     {"O-O", "O-O"},     {"O-O-O", "O-O-O"}, {"Nb8-d7", "Nbd7"},
        {" g2-g4", "g4"},      {" b7-b5", "b5"},   {" g4-g5", "g5"},   {" b5-b4", "b4"},
        {"Nc3-e2", "Ne2"},     {"Nf6-e8", "Ne8"},  {" f3-f4", "f4"},   {" a6-a5", "a5"},
        {" f4-f5", "f5"},      {" a5-a4", "a4"},   {"Nb3-d4", "Nd4"},  {" e5xd4", "exd4"},
        {"Ne2xd4", "Nxd4"},    {" b4-b3", "b3"},   {"Kc1-b1", "Kb1"},  {" b3xc2 +", "bxc2+"},
        {"Nd4xc2", "Nxc2"},    {"Be6-b3", "Bb3"},  {" a2xb3", "axb3"}, {" a4xb3", "axb3"},
        {"Nc2-a3", "Na3"},     {"Ra8xa3", "Rxa3"}, {" b2xa3", "bxa3"}, {"Qd8-a5", "Qa5"},
        {" h7-h8 =Q", "h8=Q"}, {"Qa5xa3", "Qxa3"},
    };
    return moves;
}

inline std::string fixtureDate(uint32_t day) {
    const uint32_t d = day % 28 + 1, m = day / 28 % 12 + 1, y = 1994 + day / 336;
    auto two = [](uint32_t n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    return two(d) + "." + two(m) + "." + std::to_string(y);
}

inline std::string fixtureComment(uint32_t& state) {
    static const char* words[] = {"Better was",
                                  "the only move",
                                  "threatens mate",
                                  "with",
                                  "an edge for White",
                                  "unclear",
                                  "!?",
                                  "Qd1-h5",
                                  "Nf3-g5",
                                  "after",
                                  "the knight is strong",
                                  "Black must defend",
                                  "as in the game",
                                  "correspondence",
                                  "a pawn up",
                                  "e5",
                                  "centre",
                                  "sacrifice",
                                  "24...Rxa3",
                                  "is met by"};
    std::string text;
    const uint32_t count = 1 + nextRandom(state) % 7;
    for (uint32_t i = 0; i < count; ++i) {
        if (!text.empty()) text += ' ';
        text += words[nextRandom(state) % (sizeof words / sizeof *words)];
    }
    return text;
}

inline void walkSubtree(const std::vector<FixtureNode>& nodes, int id, std::vector<int>& order) {
    for (int child : nodes[static_cast<size_t>(id)].children) walkSubtree(nodes, child, order);
    order.push_back(id);
}

} // namespace detail

// The file text of a fixture game, each line ended by lineEnd.
inline std::string gameFileText(const FixtureGame& game, const std::string& lineEnd = "\r\n") {
    using detail::FixtureNode;
    uint32_t state = game.seed;
    std::vector<FixtureNode> nodes(2); // index = id; id 0 unused
    nodes[1].id = 1;
    nodes[1].longMove = "Start node";
    nodes[1].shortMove = "Start";
    const auto& moves = detail::fixtureMoves();
    uint32_t day = 40 + game.seed * 13;
    auto addNode = [&](int parent, bool isGame, size_t move) {
        FixtureNode node;
        node.id = static_cast<int>(nodes.size());
        node.parent = parent;
        node.isGame = isGame;
        node.longMove = moves[move % moves.size()].first;
        node.shortMove = moves[move % moves.size()].second;
        if (game.dates && isGame) {
            day += 1 + detail::nextRandom(state) % 9;
            node.received = detail::fixtureDate(day);
            const uint32_t taken = detail::nextRandom(state) % 6;
            day += taken;
            node.sent = detail::fixtureDate(day);
            node.days = static_cast<int>(taken);
        }
        if (game.comments && detail::nextRandom(state) % 3 != 0)
            node.comment = (detail::fixtureComment(state) + game.commentTail).substr(0, 128);
        nodes.push_back(node);
        nodes[static_cast<size_t>(parent)].children.push_back(node.id);
        return node.id;
    };
    std::vector<int> gameLine = {1};
    for (int i = 0; i < game.moves; ++i)
        gameLine.push_back(addNode(gameLine.back(), true, static_cast<size_t>(i)));
    for (int j = 0; j < game.variations; ++j) {
        const size_t at = static_cast<size_t>(3 * j) % gameLine.size();
        addNode(gameLine[at], false, at + 5);
    }

    std::vector<int> order;
    detail::walkSubtree(nodes, 1, order);
    const char fs = kFieldSeparator;
    std::string text = "Smith, John" + std::string(1, fs) + "M\xFCller, J\xFCrgen" + fs +
                       "ICCF Email Cup 1996" + fs + "01.02.1996" + fs + "" + fs + "Ref 42" + fs +
                       "Board 3" + fs + (game.seed % 2 ? "Dw" : "Ub") + lineEnd;
    text += std::to_string(order.size()) + " LEW*" + (game.setUp ? "#" : "") + lineEnd;
    if (game.setUp) {
        std::string board(64, '0'); // file a rank 1, a2, ..., h8; 48 + piece code
        board[4 * 8 + 0] = '6';     // White king e1
        board[4 * 8 + 7] = '<';     // Black king e8
        board[0 * 8 + 1] = '1';     // pawn a2
        board[7 * 8 + 6] = '7';     // pawn h7
        board[3 * 8 + 0] = '5';     // queen d1
        text += board + lineEnd;
        text += "F0" + lineEnd;
    }
    for (int id : order) {
        const FixtureNode& n = nodes[static_cast<size_t>(id)];
        auto ringNext = [&](int node) {
            if (node == 1) return 0;
            const auto& ring =
                nodes[static_cast<size_t>(nodes[static_cast<size_t>(node)].parent)].children;
            for (size_t i = 0; i + 1 < ring.size(); ++i)
                if (ring[i] == node) return ring[i + 1];
            return 0;
        };
        text += std::to_string(n.id) + fs + std::to_string(n.parent) + fs +
                std::to_string(n.children.empty() ? 0 : n.children.front()) + fs +
                std::to_string(ringNext(id)) + fs + (n.isGame ? "T" : "F") + fs + n.received + fs +
                n.sent + fs + n.comment + fs + n.longMove + fs + n.shortMove + fs +
                std::to_string(n.days) + lineEnd;
    }
    return text;
}

} // namespace zrk::testing
