#pragma once

#include <gtest/gtest.h>

#include <string>

#include "record/session.h"

namespace zrk::testing {

// Plays the move with this long text as the list offers it ("Ng1-f3", " e2-e4", " O-O"):
// a new move becomes a node, an existing one is followed. A move the list does not hold fails
// the test.
inline GameNode* playLongMove(Session& session, const std::string& longText,
                              bool forceVariation = false) {
    session.computeLegalMoves();
    for (const std::string& entry : session.ensureLegalMoves())
        if (entry.substr(2) == longText) return session.playEntry(entry, forceVariation);
    ADD_FAILURE() << "not in the list: " << longText;
    return nullptr;
}

} // namespace zrk::testing
