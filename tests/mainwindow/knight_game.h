#pragma once

#include <stdexcept>
#include <string>

#include "record/session.h"

namespace zrk::testing {

// A long game made quickly: the king's knights go out and back, 1. Nf3 Nf6 2. Ng1 Ng8 ..., each
// move played as a list entry, as the window plays it.
inline void playKnightMoves(Session& session, int fullMoves) {
    static const char* const cycle[4] = {"Ng1-f3", "Ng8-f6", "Nf3-g1", "Nf6-g8"};
    for (int ply = 0; ply < 2 * fullMoves; ++ply) {
        session.computeLegalMoves();
        bool played = false;
        for (const std::string& entry : session.ensureLegalMoves())
            if (entry.substr(2) == cycle[ply % 4]) {
                played = session.playEntry(entry) != nullptr;
                break;
            }
        if (!played) throw std::logic_error(std::string("cannot play ") + cycle[ply % 4]);
    }
    session.computeLegalMoves();
}

} // namespace zrk::testing
