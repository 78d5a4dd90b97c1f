#include <ostream>
#include <sstream>

#include "cli/commands.h"
#include "cli/position_options.h"
#include "platform/console_ui.h"

namespace zrk::cli {

namespace {

std::string_view withoutLeadingBlank(std::string_view text) {
    return !text.empty() && text[0] == ' ' ? text.substr(1) : text;
}

std::string_view withoutCheck(std::string_view text) {
    return text.size() >= 2 && text.substr(text.size() - 2) == " +"
               ? text.substr(0, text.size() - 2)
               : text;
}

// A move as a list line shows it in English, long or short; the check sign may be left out.
bool sameMove(std::string_view typed, std::string_view listed) {
    const std::string_view a = withoutLeadingBlank(typed);
    const std::string_view b = withoutLeadingBlank(listed);
    return a == b || a == withoutCheck(b);
}

// The index of the list entry the typed move names, or -1.
int findTypedMove(const Session& session, std::string_view typed) {
    for (size_t i = 0; i < session.ensureLegalMoves().size(); ++i) {
        const std::string_view entry = std::string_view(session.ensureLegalMoves()[i]).substr(2);
        const std::string_view shortLine =
            std::string_view(session.ensureShortMoves()[i]).substr(2);
        if (sameMove(typed, entry) || sameMove(typed, shortLine)) return static_cast<int>(i);
    }
    return -1;
}

int playMoves(bool fenGiven, const std::string& fenText, const Arguments& args, std::ostream& out,
              std::ostream& err) {
    std::ostringstream quiet;
    ConsoleUi ui(quiet);
    Session session(ui);
    if (fenGiven && !applyFen(fenText, session, err)) return 1;

    PositionOutcome outcome = session.computeLegalMoves();
    for (const std::string& typed : args) {
        const int index = findTypedMove(session, typed);
        if (index < 0) {
            err << "zrk: '" << typed << "' is not a legal move in this position\n";
            return 1;
        }
        session.playEntry(session.ensureLegalMoves()[static_cast<size_t>(index)]);
        outcome = session.computeLegalMoves();
    }

    for (size_t i = 0; i < session.ensureLegalMoves().size(); ++i)
        out << session.ensureLegalMoves()[i].substr(2) << '\t'
            << session.ensureShortMoves()[i].substr(2) << '\n';
    out << validMovesTitle(outcome.moveCount) << '\n';
    if (outcome.checkmate) out << "Checkmate\n";
    if (outcome.stalemate) out << "Stalemate\n";
    if (outcome.fiftyMoveDraw) out << "Draw on 50 move rule\n";
    return 0;
}

} // namespace

// zrk moves [--fen FEN] [MOVE ...]: plays the moves, then lists the legal moves of the position
// reached with their short forms, the count title and the end of the game where it applies.
VerbWork movesCommand(CLI::App& app) {
    auto fenText = std::make_shared<std::string>();
    auto args = std::make_shared<Arguments>();
    app.add_option("MOVE", *args,
                   "A move to play, in English as the move list shows it, long (e2-e4, Ng1-f3, "
                   "O-O) or short (e4, Nf3).")
        ->default_str("none, the moves of the start position are listed");
    CLI::Option* fen = addFenOption(app, *fenText);
    return [=](std::ostream& out, std::ostream& err) {
        return playMoves(fen->count() > 0, *fenText, *args, out, err);
    };
}

} // namespace zrk::cli
