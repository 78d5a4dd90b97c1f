#include "cli/position_options.h"

#include <algorithm>
#include <cctype>
#include <ostream>

#include "rules/fen.h"

namespace zrk::cli {

bool applyFenOption(Arguments& args, Session& session, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--fen") continue;
        if (i + 1 >= args.size()) {
            err << "zrk: --fen needs a FEN text\n";
            return false;
        }
        // A FEN given unquoted arrives as up to six words; take the words that belong to it.
        std::string text = args[i + 1];
        size_t end = i + 2;
        auto belongs = [&](size_t fields, const std::string& word) {
            if (word.empty() || word.rfind("--", 0) == 0) return false;
            // The first four fields are always there; the two clocks are numbers.
            return fields < 4 || std::isdigit(static_cast<unsigned char>(word[0]));
        };
        size_t fields = 1 + static_cast<size_t>(std::count(text.begin(), text.end(), ' '));
        while (fields < 6 && end < args.size() && belongs(fields, args[end])) {
            text += " " + args[end++];
            ++fields;
        }
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(end));
        const FenResult fen = readFen(text);
        if (!fen.position) {
            err << "zrk: " << fen.error << '\n';
            return false;
        }
        const FenPosition& p = *fen.position;
        session.startFromPosition(p.board, p.whiteToMove, p.castlingLost, p.enPassantFile);
        session.tree.firstMoveNumber = p.fullmoveNumber;
        session.tree.startHalfmoveClock = p.halfmoveClock;
        return true;
    }
    return true;
}

} // namespace zrk::cli
