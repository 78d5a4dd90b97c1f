#pragma once

// The games the benchmarks load and save: a Game line of knight moves back and forth, with a
// Variation of two moves every 25 moves and every move annotated, as long as asked for (up to
// the 32,767 nodes a game file can hold).
#include <string>

#include "platform/fake_ui.h"
#include "platform/fatal_error.h"
#include "record/game_file.h"

namespace zrk::bench {

inline void playListed(Session& session, const std::string& longText) {
    session.computeLegalMoves();
    for (const std::string& entry : session.ensureLegalMoves())
        if (entry.substr(2) == longText) {
            session.playEntry(entry);
            return;
        }
    throw FatalError("bench: not a legal move " + longText);
}

inline void annotate(GameNode* node, int i) {
    node->comment = "Move " + std::to_string(i) + ": the only way to keep the balance here";
    node->received = "12/03/1997";
    node->sent = "15/03/1997";
    node->daysTaken = static_cast<std::int16_t>(i % 9);
}

inline std::string gameFile(int nodes) {
    static const char* knights[] = {"Ng1-f3", "Ng8-f6", "Nf3-g1", "Nf6-g8"};
    static const char* others[] = {"Nb1-c3", "Nb8-c6"};
    testing::FakeUi ui;
    Session session(ui);
    Session::ModeScope quiet(session,
                             {.quiet = true}); // short forms are worked out per move, not per list
    session.header.white = "Smith, J.";
    session.header.black = "Jones, K.";
    session.header.tournament = "Correspondence Championship";
    int made = 1;
    for (int i = 0; made < nodes; ++i) {
        GameNode* here = session.tree.currentNode;
        if (i % 25 == 24 && made + 3 <= nodes) {
            playListed(session, others[i % 2]);
            annotate(session.tree.currentNode, i);
            playListed(session, others[(i + 1) % 2]);
            made += 2;
            session.goToNode(here, false);
        }
        playListed(session, knights[i % 4]);
        annotate(session.tree.currentNode, i);
        ++made;
    }
    return gameFileText(session);
}

} // namespace zrk::bench
