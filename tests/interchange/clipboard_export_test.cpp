// The buttons of the copy dialog, F10 and Save Clipboard: which layout each button writes with
// which flags, where the text goes, and what it does to Save Clipboard.
#include "interchange/clipboard_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "export_fixture.h"
#include "interchange/position_text.h"
#include "platform/atomic_file.h"
#include "platform/fake_file_dialog.h"
#include "platform/fixed_clock.h"

namespace zrk {
namespace {

using testing::ExportFixture;
using L = ClipboardLayout;

// Presses the copy dialog's buttons against a small fixed game and checks the clipboard, the
// e-mail memo, the messages and the returned outcome. Button tests go through press(), which hands
// exportToClipboard the fixture's session, clipboard and e-mail together with a scripted file
// dialog. The outcome tells the dialog whether to close, what to do with Save Clipboard and
// whether the board position moved. Later tests call simpleGameMove for F10 and saveClipboard for
// writing the clipboard to a file.
struct ClipboardExportTest : ExportFixture {
    testing::FakeFileDialog files;
    GameNode* e4 = nullptr;
    GameNode* nf3 = nullptr;

    // 1. e4 {main} e5 2. Nf3 between Smith and Jones, the game in progress.
    void playGame() {
        session.header.white = "Smith";
        session.header.black = "Jones";
        e4 = play("e4");
        e4->comment = "main";
        play("e5");
        nf3 = play("Nf3");
    }
    ClipboardOutcome press(L layout, const ClipboardChoices& choices = {}) {
        return exportToClipboard(session, layout, choices, {clipboard, &email, files});
    }
};

TEST_F(ClipboardExportTest, EachButtonWritesItsLayoutWithItsOwnComments) {
    // Starts from default choices and applies one change, so a row differs from the defaults only
    // in the flags it sets.
    const auto with = [](std::function<void(ClipboardChoices&)> set) {
        ClipboardChoices c;
        set(c);
        return c;
    };
    const ClipboardChoices allComments = with([](ClipboardChoices& c) {
        c.pgnComments = c.newlineComments = c.semicolonComments = c.gameComments = true;
    });
    // An empty lacks means there is nothing to rule out; toEmail tells whether the same text must
    // also land in the e-mail memo.
    const struct {
        const char* what;
        L layout;
        ClipboardChoices choices;
        std::string contains;
        std::string lacks;
        bool toEmail;
    } rows[] = {
        {"PGN, comments by default", L::Pgn, {}, "[Event \"?\"]\r\n", "", true},
        {"PGN keeps its comments", L::Pgn, {}, "1.e4 {main} e5 2.Nf3\r\n", "", true},
        {"PGN without them", L::Pgn, with([](auto& c) { c.pgnComments = false; }), "1.e4 e5 2.Nf3",
         "{main}", true},
        {"newlines, no comments by default",
         L::Newlines,
         {},
         "1.\te4\te5\r\n2.\tNf3\r\n",
         "{main}",
         true},
        {"newlines with comments", L::Newlines, with([](auto& c) { c.newlineComments = true; }),
         "1.\te4 {main}\te5", "", true},
        {"semicolons follow their own box", L::Semicolons, allComments, "1. e4 {main}, e5;", "",
         true},
        {"the extract never has comments", L::Correspondence, allComments,
         "\tSmith - Jones\r\n1.\te4\te5\r\n2.\tNf3\r\n", "{main}", true},
        {"details have no moves", L::Details, {}, "\tSmith - Jones\r\n", "e4", true},
        {"variations with the Game comments", L::Variations, allComments, "{main}", "", true},
        {"variations without them", L::Variations, {}, "1. e4", "{main}", true},
        {"the HTML page stays off the letter",
         L::Html,
         {},
         "<html><head><meta charset=\"utf-8\"><title>",
         "",
         false},
        {"FEN",
         L::Fen,
         {},
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2\r\n",
         "",
         true},
        {"board as text", L::BoardText, {}, "8 | r   n   b   q   k   b   n   r |", "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Messages gather across rows, so they are cleared for the check at the end of the loop to
        // see this row alone.
        ui.events.clear();
        // Each row begins with a fresh tree, and playGame then points e4 and nf3 at the new nodes.
        session.startNewTree(false);
        playGame();
        // Without this the HTML row, which expects an empty memo, would still find the text of the
        // row before it.
        email.memo.clear();
        clipboard.setText("");
        const ClipboardOutcome outcome = press(row.layout, row.choices);
        const std::string text = clipboard.text();
        EXPECT_NE(text.find(row.contains), std::string::npos) << text;
        // Searching for an empty string always succeeds at position 0, so the check would fail for
        // rows that leave lacks empty.
        if (!row.lacks.empty()) {
            EXPECT_EQ(text.find(row.lacks), std::string::npos) << text;
        }
        EXPECT_EQ(email.memo, row.toEmail ? text : "");
        EXPECT_EQ(outcome.saveClipboardEnabled, std::optional<bool>(true));
        EXPECT_TRUE(outcome.closeDialog);
        EXPECT_TRUE(ui.messages().empty());
    }
}

TEST_F(ClipboardExportTest, TheExtractAwayFromTheEndOfTheGameLineCopiesNothing) {
    playGame();
    // Stepping back to 1.e4 leaves e5 and Nf3 ahead, so the current position is no longer the end
    // of the game line.
    goTo(e4);
    clipboard.setText("earlier");
    const ClipboardOutcome outcome = press(L::Correspondence);
    EXPECT_EQ(ui.messages(), std::vector<std::string>{"Not at the last move of the game"});
    EXPECT_EQ(clipboard.text(), "earlier");
    EXPECT_TRUE(email.attempts.empty());
    // No value, as opposed to true or false, goes with a press that copied nothing.
    EXPECT_EQ(outcome.saveClipboardEnabled, std::nullopt);
    EXPECT_TRUE(outcome.closeDialog);
}

TEST_F(ClipboardExportTest, JustTheLastMoveShortensTheGameLayouts) {
    playGame();
    ClipboardChoices choices;
    // With clipNum at 0 only the last move remains: no move number, no tabs and, in the extract,
    // no heading with the players' names.
    choices.clipNum = 0;
    press(L::Newlines, choices);
    EXPECT_EQ(clipboard.text(), "Nf3\r\n");
    press(L::Correspondence, choices);
    EXPECT_EQ(clipboard.text(), "Nf3\r\n");
}

TEST_F(ClipboardExportTest, AppletCallsTakeTheBoardAlongTheGameLine) {
    playGame();
    // Starts away from the last move so that a change of position can be seen.
    goTo(e4);
    ClipboardChoices choices;
    EXPECT_FALSE(press(L::Html, choices).positionChanged);
    EXPECT_EQ(session.tree.currentNode, e4);
    choices.applets = true;
    // With applets on, the export leaves the session at the last game move, nf3, and
    // positionChanged reports it; without them the session stays on e4.
    EXPECT_TRUE(press(L::Html, choices).positionChanged);
    EXPECT_EQ(session.tree.currentNode, nf3);
    EXPECT_NE(clipboard.text().find("<applet code="), std::string::npos);
}

TEST_F(ClipboardExportTest, TheBitmapAndTheFigurineChoices) {
    playGame();
    clipboard.setText("kept");
    ClipboardOutcome outcome = press(L::BoardBitmap);
    EXPECT_TRUE(outcome.boardBitmap);
    // The bitmap turns Save Clipboard off explicitly, while the figurine presses below give no
    // value.
    EXPECT_EQ(outcome.saveClipboardEnabled, std::optional<bool>(false));

    files.scriptOpen(std::nullopt); // the translation file is not chosen: the dialog stays
    outcome = press(L::Figurine);
    EXPECT_FALSE(outcome.closeDialog);
    EXPECT_EQ(outcome.saveClipboardEnabled, std::nullopt);
    // Guards the indexing below and shows that the bitmap button opened no file dialog.
    ASSERT_EQ(files.calls.size(), 1u);
    EXPECT_EQ(files.calls[0].options.title, "Select the font translation file");
    EXPECT_EQ(files.calls[0].options.filter, "Character translation (*.tra)|*.tra");

    // Here a file is chosen but cannot be read: the dialog closes with a message, whereas
    // cancelling the choice kept it open.
    files.scriptOpen("/nonexistent/chess.tra");
    outcome = press(L::FigurineNoBorder);
    EXPECT_TRUE(outcome.closeDialog);
    EXPECT_EQ(outcome.saveClipboardEnabled, std::nullopt);
    EXPECT_EQ(ui.messages(), std::vector<std::string>{kTraFailure});
    // The text set at the start has survived all three presses.
    EXPECT_EQ(clipboard.text(), "kept");
    EXPECT_TRUE(email.attempts.empty());
}

TEST_F(ClipboardExportTest, F10MakesAVariationTheGameLineSentTodayAndSendsTheExtract) {
    playGame();
    goTo(e4);
    GameNode* d5 = play("d5"); // a Variation beside 1...e5
    ASSERT_FALSE(d5->isGame);
    // Cleared after the setup moves, so that the flag found set below comes from simpleGameMove.
    session.tree.modified = false;
    simpleGameMove(session, zrk::testing::FixedClock(Date{1999, 1, 5}), 1, clipboard, &email);
    EXPECT_TRUE(d5->isGame);
    EXPECT_TRUE(e4->isGame);
    // Only one line can be the game: d5 joins it after e4, and Nf3, which followed 1...e5, drops
    // out.
    EXPECT_FALSE(nf3->isGame);
    EXPECT_EQ(d5->sent, "5 Jan ");
    EXPECT_TRUE(session.tree.modified);
    // The extract ends with d5, now the last game move, so it is not refused as it is away from
    // the end of the line.
    EXPECT_EQ(clipboard.text(), "\tSmith - Jones\r\n1.\te4\td5\r\n\r\n");
    EXPECT_EQ(email.memo, clipboard.text());
    EXPECT_EQ(ui.beeps, std::vector<BeepKind>{BeepKind::Default});
}

// The directory name joins process id and test name, so tests running side by side do not share
// files. target is built from dir and must stay declared after it, because members are initialised
// in declaration order.
struct SaveClipboardTest : ExportFixture {
    testing::FakeFileDialog files;
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("zrk-saveclip-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string target = (dir / "game.pgn").string();
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string saved() {
        std::string bytes;
        EXPECT_TRUE(readWholeFile(target, bytes));
        return bytes;
    }
};

TEST_F(SaveClipboardTest, WritesTheClipboardLineByLine) {
    // Both kinds of line end come out as CRLF and a last line without one gets it, while empty
    // text gives an empty file. The 300-character lines must be neither cut nor wrapped.
    const struct {
        std::string clipboard;
        std::string file;
    } rows[] = {{"1. e4\r\n2. d4", "1. e4\r\n2. d4\r\n"},
                {"a\nb\n", "a\r\nb\r\n"},
                {"", ""},
                {std::string(300, 'p') + "\n" + std::string(300, 'q'),
                 std::string(300, 'p') + "\r\n" + std::string(300, 'q') + "\r\n"}};
    for (const auto& row : rows) {
        clipboard.setText(row.clipboard);
        // Every row saves to the same path, so the empty third row also shows that the old
        // contents are replaced.
        files.scriptSave(target);
        EXPECT_TRUE(saveClipboard(clipboard, files, ui));
        EXPECT_EQ(saved(), row.file);
    }
    EXPECT_EQ(files.calls.back().options.filter,
              "PGN  (*.PGN)|*.pgn|Text (*.txt)|*.txt|All  (*.*)|*.*");
    // Cancelling the file dialog returns false without a message.
    files.scriptSave(std::nullopt);
    EXPECT_FALSE(saveClipboard(clipboard, files, ui));
    files.scriptSave((dir / "no such dir" / "x.txt").string());
    EXPECT_FALSE(saveClipboard(clipboard, files, ui));
    // The single message belongs to the missing directory; the successful saves and the cancelled
    // one added none.
    EXPECT_EQ(ui.messages(), std::vector<std::string>{"Failed"});
}

} // namespace
} // namespace zrk
