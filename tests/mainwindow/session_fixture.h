/*
 * Gives main-window tests a live session driven by move texts or FEN positions, with the legal
 * moves computed again after each change so that plays, steps back and new positions can follow
 * one another.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/fake_ui.h"
#include "record/session.h"
#include "rules/fen.h"

namespace zrk {

// A session with a fake Ui; moves are played by their long texts, as the list entries hold them.
struct MainWindowFixture : ::testing::Test {
    // Declared before the session, which is built on it and must be destroyed first.
    testing::FakeUi ui;
    Session session{ui};

    MainWindowFixture() { session.computeLegalMoves(); }

    GameNode* play(const std::string& longText, bool forceVariation = false) {
        session.computeLegalMoves();
        // Entries carry two characters before the move text, so "Ng1-f3" is compared from the
        // third on.
        for (const std::string& entry : session.ensureLegalMoves())
            if (entry.substr(2) == longText) {
                GameNode* node = session.playEntry(entry, forceVariation);
                session.computeLegalMoves();
                return node;
            }
        ADD_FAILURE() << "not in the list: " << longText;
        return nullptr;
    }
    void back() {
        session.goToNode(session.tree.currentNode->parent, false);
        session.computeLegalMoves();
    }
    void setFen(const std::string& text) {
        const FenResult fen = readFen(text);
        ASSERT_TRUE(fen.position) << fen.error;
        session.startFromPosition(fen.position->board, fen.position->whiteToMove,
                                  fen.position->castlingLost, fen.position->enPassantFile);
        session.computeLegalMoves();
    }
};

} // namespace zrk
