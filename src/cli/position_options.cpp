/*
 * Declares the --fen and --node options and turns their texts into a session's start position or a
 * node id. The parser writes into the caller's strings, so these must outlive the parse, and
 * applyFen and nodeIdOf come after it.
 */
#include "cli/position_options.h"

#include <cstdint>
#include <limits>
#include <ostream>

#include "rules/fen.h"

namespace zrk::cli {

CLI::Option* addFenOption(CLI::App& app, std::string& text) {
    return app
        .add_option("--fen", text,
                    "The position to start from, as a FEN: one argument in quotes or its "
                    "separate words.")
        ->type_name("FEN")
        ->default_str("the start position");
}

bool applyFen(const std::string& text, Session& session, std::ostream& err) {
    const FenResult fen = readFen(text);
    // A bad FEN returns before the session is touched.
    if (!fen.position) {
        err << "zrk: " << fen.error << '\n';
        return false;
    }
    const FenPosition& p = *fen.position;
    session.startFromPosition(p.board, p.whiteToMove, p.castlingLost, p.enPassantFile);
    // The counters go straight to the tree: a FEN ending in "3 20" gives clock 3 and first move
    // 20.
    session.tree.firstMoveNumber = p.fullmoveNumber;
    session.tree.startHalfmoveClock = p.halfmoveClock;
    return true;
}

CLI::Option* addNodeOption(CLI::App& app, std::string& text) {
    // NodeId's own limits, so the cast in nodeIdOf loses nothing.
    constexpr long kLeast = std::numeric_limits<NodeId>::min();
    constexpr long kMost = std::numeric_limits<NodeId>::max();
    return app
        .add_option("--node", text,
                    "The move with this id (as the game file and the HTML game page number "
                    "them), instead of the last move of the Game line.")
        ->type_name("ID")
        ->check(wholeNumber(kLeast, kMost, "--node takes a move id"))
        ->default_str("the end of the Game line");
}

std::optional<NodeId> nodeIdOf(const CLI::Option& option, const std::string& text) {
    if (option.count() == 0) return std::nullopt;
    return static_cast<NodeId>(std::stol(text));
}

} // namespace zrk::cli
