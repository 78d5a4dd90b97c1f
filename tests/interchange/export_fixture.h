#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/email_window.h"
#include "platform/fake_clipboard.h"
#include "platform/fake_ui.h"
#include "record/session.h"

namespace zrk::testing {

// Records what is pasted; a failing window refuses every paste.
class FakeEmailWindow : public EmailWindow {
public:
    bool insertAtCaret(const std::string& text) override {
        attempts.push_back(text);
        if (failing) return false;
        memo += text;
        return true;
    }
    bool failing = false;
    std::string memo;
    std::vector<std::string> attempts;
};

// A session with a fake Ui, where games are played by the moves as the list shows them in
// English, short ("Nf3", "O-O", "exf6e.p.", "gxh8=Q") or long ("Ng1-f3").
struct ExportFixture : ::testing::Test {
    FakeUi ui;
    Session session{ui};
    FakeClipboard clipboard;
    FakeEmailWindow email;

    // Moves are compared without their blanks: "gxh8=Q" finds " gxh8 =Q".
    static std::string trimmed(std::string s) {
        std::erase(s, ' ');
        return s;
    }

    GameNode* play(const std::string& move, bool forceVariation = false) {
        session.computeLegalMoves();
        for (size_t i = 0; i < session.ensureLegalMoves().size(); ++i) {
            const std::string longText = trimmed(session.ensureLegalMoves()[i].substr(2));
            const std::string shortText = trimmed(session.ensureShortMoves()[i].substr(2));
            if (move == longText || move == shortText)
                return session.playEntry(session.ensureLegalMoves()[i], forceVariation);
        }
        ADD_FAILURE() << "not in the list: " << move;
        return nullptr;
    }
    // Plays the moves one after the other; returns the last node.
    GameNode* playAll(const std::vector<std::string>& moves, bool forceVariation = false) {
        GameNode* node = nullptr;
        for (const std::string& m : moves) node = play(m, forceVariation);
        return node;
    }
    void goTo(GameNode* node) { session.goToNode(node, false); }
    GameNode* start() { return session.tree.startNode; }
};

// The Ruy Lopez up to 9.h3, the game of the layout examples.
inline const std::vector<std::string> kRuyLopez = {"e4",  "e5",  "Nf3", "Nc6", "Bb5", "a6",
                                                   "Ba4", "Nf6", "O-O", "Be7", "Re1", "b5",
                                                   "Bb3", "d6",  "c3",  "O-O", "h3"};

} // namespace zrk::testing
