#pragma once

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "platform/quiet_ui.h"
#include "record/game_file.h"
#include "record/session.h"

namespace zrk::bench {

// Writes that many random legal games of about 80 half-moves as root/K/N.zrk (a thousand to a
// folder), with random results and sides. The first twelve half-moves favour a few moves the way
// real openings do: each move is the first not yet refused of the list, every one refused with a
// chance of one in two, so a handful of lines carry most games and transpositions occur. after
// is called with each game once it is saved.
inline void writeOpeningGames(const std::filesystem::path& root, int games, std::mt19937& rng,
                              const std::function<void(Session&)>& after = {}) {
    QuietUi ui;
    Session session(ui);
    Session::ModeScope scratch(
        session, {.deferSync = true}); // a scratch collection: no file needs to survive a crash
    for (int g = 0; g < games; ++g) {
        session.startNewTree(false);
        const int plies = 76 + static_cast<int>(rng() % 9);
        for (int ply = 0; ply < plies; ++ply) {
            session.computeLegalMoves();
            const auto count = static_cast<unsigned>(session.ensureLegalMoves().size());
            if (count == 0) break;
            unsigned pick = rng() % count;
            if (ply < 12) {
                pick = 0;
                while (pick + 1 < count && rng() % 2) ++pick;
            }
            session.playEntry(session.ensureLegalMoves()[pick]);
        }
        session.header.result = static_cast<GameResult>(rng() % 4);
        session.header.iPlayed = static_cast<SidePlayed>(rng() % 3);
        session.header.excludedFromLibrary = false;
        const std::filesystem::path dir = root / std::to_string(g / 1000);
        std::filesystem::create_directories(dir);
        saveGame(session, (dir / (std::to_string(g) + ".zrk")).string());
        if (after) after(session);
    }
}

} // namespace zrk::bench
