#pragma once

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "interchange/pgn_test_support.h"
#include "platform/quiet_ui.h"
#include "record/session.h"

namespace zrk::testing {

// One random legal game and its PGN text, as a writer of PGN would put it down, with the move
// forms varied: standard short moves, long moves with and without "-", castling with zeros,
// Black's numbers written or left out, comments, check signs and annotation glyphs.
struct RandomPgnGame {
    std::vector<std::string> longMoves;
    std::vector<std::string> shortMoves;
    std::vector<std::string> comments; // as the importer should store them
    std::string white, black, event, site, date, round;
    GameResult result = GameResult::Draw;
    std::string text;
};

namespace detail {

inline std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

inline std::string withoutLeadingBlank(std::string s) {
    if (!s.empty() && s[0] == ' ') s.erase(0, 1);
    return s;
}

inline std::string randomText(std::mt19937& rng, int maxLength, bool cp1252) {
    static const std::string kPlain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:!?-+=#$%&*/'\"";
    std::uniform_int_distribution<int> length(1, maxLength);
    std::uniform_int_distribution<size_t> pick(0, kPlain.size() - 1);
    std::string text;
    for (int i = length(rng); i > 0; --i) {
        const bool special = cp1252 && rng() % 12 == 0;
        text += special ? static_cast<char>("\xE9\xFC\xC4\xDF\x80"[rng() % 5]) : kPlain[pick(rng)];
    }
    return text;
}

// The move as the PGN text writes it.
inline std::string writtenMove(std::mt19937& rng, const std::string& longMove,
                               const std::string& shortMove) {
    const bool castling = longMove.size() > 1 && longMove[1] == 'O';
    std::string m;
    switch (rng() % 4) {
    case 0:
    case 1:
        m = withoutLeadingBlank(shortMove);
        break;
    case 2:
        m = withoutLeadingBlank(longMove);
        break;
    default:
        m = withoutLeadingBlank(longMove);
        if (castling)
            m = replaceAll(m, "O", "0");
        else if (m.find('=') == std::string::npos)
            m = replaceAll(m, "-", "");
        break;
    }
    if (rng() % 3 == 0) m = replaceAll(m, " e.p.", "");
    m = replaceAll(m, " +", rng() % 2 ? "+" : "");
    m = replaceAll(m, " =", rng() % 2 ? "=" : "");
    return m;
}

} // namespace detail

// Plays about plies random legal moves (fewer when the game ends) and writes them as PGN, from
// the initial position or from the position of a FEN text.
inline RandomPgnGame randomPgnGame(std::mt19937& rng, int plies, bool withComments = true,
                                   bool cp1252Text = true, const std::string& startFen = "") {
    QuietUi ui;
    Session session(ui);
    Session::ModeScope modes(session, {.quiet = true, .replay = true});
    if (!startFen.empty() && !startFromFen(session, startFen))
        throw std::invalid_argument("bad FEN " + startFen);
    RandomPgnGame game;
    game.white = detail::replaceAll(detail::randomText(rng, 20, cp1252Text), "\"", "'");
    game.black = detail::replaceAll(detail::randomText(rng, 20, cp1252Text), "\"", "'");
    // A lone "?" is PGN's unknown name, which the importer stores as empty.
    if (game.white == "?") game.white = "Q";
    if (game.black == "?") game.black = "Q";
    game.event = "Cup " + std::to_string(rng() % 100);
    game.site = "Town";
    game.date = "2024.0" + std::to_string(1 + rng() % 9) + ".1" + std::to_string(rng() % 10);
    game.round = std::to_string(1 + rng() % 9);

    std::string moves;
    for (int ply = 0; ply < plies; ++ply) {
        session.computeLegalMoves();
        if (session.ensureLegalMoves().empty()) break;
        const std::string entry =
            session.ensureLegalMoves()[rng() % session.ensureLegalMoves().size()];
        const bool white = session.position().whiteToMove();
        const int number = session.position().moveNumber();
        GameNode* node = session.playEntry(entry);
        game.longMoves.push_back(node->longMove);
        game.shortMoves.push_back(node->shortMove);
        if (white)
            moves += std::to_string(number) + (rng() % 2 ? ". " : ".");
        else if (ply == 0 || rng() % 4 == 0) // the moves start with a number, "1... " for Black
            moves += std::to_string(number) + "... ";
        moves += detail::writtenMove(rng, node->longMove, node->shortMove);
        if (rng() % 5 == 0) moves += rng() % 2 ? "!" : " $" + std::to_string(rng() % 20);
        std::string comment;
        if (withComments && rng() % 3 == 0) {
            comment = detail::randomText(rng, 60, cp1252Text);
            moves += " {" + comment + "}";
        }
        game.comments.push_back(comment);
        moves += rng() % 8 == 0 ? "\r\n" : " ";
    }

    session.computeLegalMoves();
    const char* resultText = "1/2-1/2";
    if (session.ensureLegalMoves().empty()) {
        const bool whiteMated =
            session.position().whiteToMove() && whiteKingAttacked(session.position().board);
        const bool blackMated =
            !session.position().whiteToMove() && blackKingAttacked(session.position().board);
        if (whiteMated || blackMated) {
            game.result = whiteMated ? GameResult::BlackWin : GameResult::WhiteWin;
            resultText = whiteMated ? "0-1" : "1-0";
        }
        // The end of the import marks the final mate or stalemate in an empty comment.
        if (!game.comments.empty() && game.comments.back().empty())
            game.comments.back() = whiteMated || blackMated ? " # " : "Stalemate";
    }
    game.text = "[Event \"" + game.event + "\"]\r\n[Site \"" + game.site + "\"]\r\n[Date \"" +
                game.date + "\"]\r\n[Round \"" + game.round + "\"]\r\n[White \"" + game.white +
                "\"]\r\n[Black \"" + game.black + "\"]\r\n[Result \"" + resultText + "\"]\r\n\r\n" +
                moves + resultText + "\r\n";
    return game;
}

} // namespace zrk::testing
