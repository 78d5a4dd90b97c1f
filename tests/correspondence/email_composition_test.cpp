// The e-mail text and its remembered caret, as the exports paste into it through pasteIntoEmail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "correspondence/email_composition.h"
#include "correspondence/signature_file.h"
#include "interchange/export_fixture.h"
#include "interchange/text_delivery.h"

namespace zrk {
namespace {

// Checks the text kept for the e-mail window while it is closed, and the selection remembered with
// it. A paste replaces that selection, turns CRLF into LF and leaves an empty caret behind the new
// text, so several pastes in a row follow one another. takeAll hands the text back with CRLF and
// empties it. The signature tests send a file through the same paste and also to the clipboard,
// and signatureLines is tested on raw bytes without a file.
TEST(EmailComposition, PastesFollowTheRememberedCaret) {
    const struct {
        const char* what;
        std::string text;        // the memo's text when the window closed
        // A start and a length, not a start and an end: {5, 3} covers OLD in "keep OLD keep".
        TextSelection selection; // and its selection
        std::vector<std::string> pastes;
        std::string expected;
        TextSelection caret; // remembered afterwards
    } rows[] = {
        {"into an empty window, one after the other",
         "",
         {0, 0},
         {"A\r\n", "B\r\n"},
         "A\nB\n",
         {4, 0}},
        {"at the caret inside the text",
         "Dear Sir,\nYours",
         {10, 0},
         {"1. e4\r\n"},
         "Dear Sir,\n1. e4\nYours",
         {16, 0}},
        {"a selection is replaced", "keep OLD keep", {5, 3}, {"new"}, "keep new keep", {8, 0}},
        {"and only the first paste replaces it", "xSELy", {1, 3}, {"1", "2"}, "x12y", {3, 0}},
        {"a caret beyond the text goes to its end", "abc", {10, 4}, {"Z"}, "abcZ", {4, 0}},
        {"a selection reaching past the end is cut there",
         "abcdef",
         {4, 9},
         {"Z"},
         "abcdZ",
         {5, 0}},
    };
    for (const auto& row : rows) {
        EmailComposition email;
        email.keepText(row.text);
        email.remember(row.selection);
        // Positions count the stored LF text. In "xSELy" with {1, 3}, the first paste replaces SEL
        // and leaves the caret at 2, so the second goes in behind it and ends at 3. A start of 10
        // in "abc" is pulled back to 3, and one pasted letter makes it 4.
        for (const std::string& text : row.pastes) pasteIntoEmail(email, text);
        EXPECT_EQ(email.text(), row.expected) << row.what;
        EXPECT_EQ(email.remembered(), row.caret) << row.what;
        EXPECT_EQ(email.openingSelection(), (TextSelection{row.caret.start, 0})) << row.what;
    }
}

TEST(EmailComposition, SetClipboardAndClearAllEmptiesTheTextAndTheNextPasteStartsAfresh) {
    EmailComposition email;
    EXPECT_EQ(email.takeAll(), ""); // an empty memo gives an empty clipboard
    pasteIntoEmail(email, "line 1\r\nline 2\r\n");
    // The text is stored with LF, so the CRLF here is put back on the way out.
    EXPECT_EQ(email.takeAll(), "line 1\r\nline 2\r\n");
    EXPECT_EQ(email.text(), "");
    // The caret remembered after the first paste lies beyond the emptied text.
    pasteIntoEmail(email, "again\r\n");
    // The remembered caret was 14, two lines of seven characters each; in the emptied text it
    // falls back to 0.
    EXPECT_EQ(email.text(), "again\n");
}

// The directory name holds the process id and the test's name, so tests do not meet in one
// directory even when several processes run them at once. The running test is already known when
// these members are initialised.
struct SignatureTest : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("zrk-sig-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    testing::FakeUi ui;
    testing::FakeClipboard clipboard;
    EmailComposition email;
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(SignatureTest, GoesToTheClipboardAndTheEmailTextWithABeep) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the signature is read; binary mode keeps the CRLF as written.
    std::ofstream(dir / "sig.txt", std::ios::binary) << "Regards,\r\n\tJohn\r\n";
    pasteIntoEmail(email, "1. e4\r\n");
    EXPECT_TRUE(insertSignature(dir.string(), clipboard, email, ui));
    EXPECT_EQ(clipboard.text(), "Regards,\r\n\tJohn\r\n");
    // The e-mail text gets LF line ends and keeps the tab, while the clipboard has the file's
    // bytes unchanged.
    EXPECT_EQ(email.text(), "1. e4\nRegards,\n\tJohn\n");
    EXPECT_EQ(ui.beeps, std::vector<BeepKind>{BeepKind::Default});
}

TEST_F(SignatureTest, WithoutTheFileNothingIsInserted) {
    // Filled beforehand, so that a clipboard emptied or overwritten on failure would show.
    clipboard.setText("before");
    EXPECT_FALSE(insertSignature(dir.string(), clipboard, email, ui));
    EXPECT_EQ(ui.messages(), std::vector<std::string>{"No SIG.TXT file in " + dir.string()});
    EXPECT_EQ(clipboard.text(), "before");
    EXPECT_EQ(email.text(), "");
}

TEST(SignatureLines, AreReadAsFarAsTheFileIsText) {
    // The row with a zero byte gives its length explicitly, since a plain literal would end at
    // that byte; reading stops there and yields just the name. What passes the length limit is
    // dropped, not carried to a new line: 400 letters give one line of 255.
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } rows[] = {
        {"a\r\nb", {"a", "b"}},
        {std::string("name\r\n\0\x89PNG", 10), {"name"}},
        {std::string(400, 's'), {std::string(255, 's')}},
        {"", {}},
        // UTF-8 when the file reads as UTF-8, else Windows-1252: the name shows as written.
        {"J\xC3\xBCrgen M\xC3\xBCller \xE2\x80\x93 ICCF\r\n\xD0\x9A\xD0\xB0",
         {"J\xC3\xBCrgen M\xC3\xBCller \xE2\x80\x93 ICCF", "\xD0\x9A\xD0\xB0"}},
        {"J\xFCrgen M\xFCller \x96 ICCF", {"J\xC3\xBCrgen M\xC3\xBCller \xE2\x80\x93 ICCF"}},
        // Lines are cut at 255 characters.
        {[] {
             // Each of these characters takes three bytes, so 300 make 900 bytes and the 255 that
             // are kept make 765. A cut counted in bytes would leave just 85.
             std::string line;
             for (int i = 0; i < 300; ++i) line += "\xE6\x9D\x8E";
             return line;
         }(),
         {[] {
             std::string line;
             for (int i = 0; i < 255; ++i) line += "\xE6\x9D\x8E";
             return line;
         }()}},
    };
    for (const auto& row : rows) EXPECT_EQ(signatureLines(row.text), row.lines);
}

} // namespace
} // namespace zrk
