// PGN text of either encoding imports with every character: figurines and the ellipsis are
// read as moves in the movetext and kept as written in comments and tag values.
#include <gtest/gtest.h>

#include "interchange/pgn_file_lines.h"
#include "interchange/pgn_import.h"
#include "interchange/pgn_test_support.h"
#include "platform/fake_ui.h"

namespace zrk {
namespace {

using testing::FakeUi;
using testing::gameLineNodes;

TEST(PgnTextScripts, CommentsAndTagsKeepEveryCharacter) {
    struct Case {
        const char* what;
        std::string text;
        std::string white;
        std::string comment; // of the first move
    };
    const Case cases[] = {
        {"UTF-8 figurines and ellipses",
         "[White \"\xE2\x99\x98 Club\xE2\x80\xA6\"] 1. \xE2\x99\x98"
         "f3 {\xE2\x99\x98"
         "f3\xE2\x80\xA6 "
         "\xD0\x9A\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2} 1\xE2\x80\xA6 d5 *",
         "\xE2\x99\x98 Club\xE2\x80\xA6",
         "\xE2\x99\x98"
         "f3\xE2\x80\xA6 \xD0\x9A\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2"},
        {"Windows-1252 ellipses", "[White \"Ren\xE9\x85\"] 1. Nf3 {well\x85 \x80} 1\x85 d5 *",
         "Ren\xC3\xA9\xE2\x80\xA6", "well\xE2\x80\xA6 \xE2\x82\xAC"},
        {"an escaped quote in a tag", "[White \"\\\"\xE6\x9D\x8E\\\"\"] 1. Nf3 {\xE6\x9D\x8E} d5 *",
         "\"\xE6\x9D\x8E\"", "\xE6\x9D\x8E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeUi ui;
        Session session(ui);
        const ImportResult result = importGameText(session, c.text);
        EXPECT_TRUE(result.stopMessage.empty()) << result.stopMessage;
        EXPECT_EQ(result.movesImported, 2);
        EXPECT_EQ(session.header.white, c.white);
        const auto line = gameLineNodes(session);
        ASSERT_EQ(line.size(), 2u);
        EXPECT_EQ(line[0]->longMove, "Ng1-f3");
        EXPECT_EQ(line[0]->comment, c.comment);
    }
}

} // namespace
} // namespace zrk
