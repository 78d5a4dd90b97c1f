// The help topics: which page F1 opens for which item, and the list of pages behind them.
#include "mainwindow/help_topics.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mainwindow/home_page.h"
#include "platform/clipboard.h"
#include "platform/email_window.h"
#include "platform/fake_ui.h"

namespace zrk {
namespace {

struct NameCase {
    const char* name;
    int topic;
};

// A row for each kind of place a topic belongs to: a menu item, a tool button, a control, a
// dialog, a control shared by several dialogs, and names the table does not know.
class HelpTopicLookup : public ::testing::TestWithParam<NameCase> {};

TEST_P(HelpTopicLookup, GivesTheTopicOfTheItem) {
    EXPECT_EQ(helpTopic(GetParam().name), GetParam().topic) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Items, HelpTopicLookup,
    ::testing::Values(
        NameCase{"ChessHelp", 1}, NameCase{"File1", 1}, NameCase{"MakeGame", 2},
        NameCase{"MakeGame1", 2}, NameCase{"Killvars", 3}, NameCase{"TKillVarForm", 3},
        NameCase{"ValidBox", 4}, NameCase{"ShortAlgebraic", 4}, NameCase{"Win95ordering1", 4},
        NameCase{"Received", 7}, NameCase{"Loadbitmaps", 8}, NameCase{"ReversedKnights", 8},
        NameCase{"ToolBar", 9}, NameCase{"Startofgame1", 9}, NameCase{"Endofgame1", 10},
        NameCase{"Back1move1", 13}, NameCase{"TBackTrakForm", 14}, NameCase{"New1", 16},
        NameCase{"CommentMemo", 17}, NameCase{"TNewGameEntry", 17}, NameCase{"TMoveDetails", 17},
        NameCase{"Save1", 20}, NameCase{"SaveAs1", 20}, NameCase{"BAKfiles1", 20},
        NameCase{"Language1", 22}, NameCase{"Internationalaswell", 22},
        NameCase{"Startofvariation1", 23}, NameCase{"DifferPanel", 25}, NameCase{"LastFew1", 26},
        NameCase{"Create", 30}, NameCase{"Create1", 29}, NameCase{"RightMouse", 37},
        NameCase{"TMoveDetails.HelpBtn", 40}, NameCase{"TCompressForm", 42},
        // not listed: the main window's topic
        NameCase{"", 1}, NameCase{"NoSuchItem", 1}, NameCase{"validbox", 1},
        NameCase{"HelpBtn", 1}));

// Every name leads to a topic that has a page, every topic is reached from some item, and no
// name is listed twice (a second row would never be found).
TEST(HelpTopicTable, NamesAndTopicsAgree) {
    std::set<int> topics;
    int previous = 0;
    for (const HelpTopicInfo& info : helpTopics()) {
        EXPECT_GT(info.topic, previous) << "topics out of order at " << info.topic;
        previous = info.topic;
        EXPECT_FALSE(info.title.empty()) << info.topic;
        topics.insert(info.topic);
    }
    std::set<std::string_view> names;
    std::set<int> reached;
    for (const HelpTopicName& entry : helpTopicNames()) {
        EXPECT_TRUE(names.insert(entry.name).second) << "listed twice: " << entry.name;
        EXPECT_TRUE(topics.count(entry.topic)) << entry.name << " has no page " << entry.topic;
        reached.insert(entry.topic);
    }
    EXPECT_EQ(reached, topics);
}

TEST(HelpTopicTable, TitlesAndPageNames) {
    EXPECT_EQ(helpTopicTitle(4), "The legal-move list");
    EXPECT_EQ(helpTopicTitle(5), "");
    EXPECT_EQ(helpPageName(4), "04.html");
    EXPECT_EQ(helpPageName(42), "42.html");
    EXPECT_EQ(helpPageName(5), "index.html");
    EXPECT_EQ(helpPageName(0), "index.html");
    EXPECT_EQ(helpPageName(-7), "index.html");
}

class RecordingClipboard : public Clipboard {
public:
    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }

private:
    std::string text_ = "old text";
};

class RecordingEmail : public EmailWindow {
public:
    bool insertAtCaret(const std::string& text) override {
        pasted.push_back(text);
        return true;
    }
    std::vector<std::string> pasted;
};

TEST(HomePage, GoesToTheClipboardAndTheEmailWindowAndIsAnnounced) {
    testing::FakeUi ui;
    RecordingClipboard clipboard;
    RecordingEmail email;
    showHomePage(clipboard, &email, ui);
    EXPECT_EQ(clipboard.text(), "https://zrkchess.example.org/");
    EXPECT_EQ(email.pasted, std::vector<std::string>{"https://zrkchess.example.org/"});
    EXPECT_EQ(ui.messages(),
              std::vector<std::string>{
                  "ZRK Homepage is (url in clipboard) https://zrkchess.example.org/"});
}

TEST(HomePage, WithoutAnEmailWindowTheClipboardStillGetsTheAddress) {
    testing::FakeUi ui;
    RecordingClipboard clipboard;
    showHomePage(clipboard, nullptr, ui);
    EXPECT_EQ(clipboard.text(), std::string(kHomePageAddress));
    EXPECT_EQ(ui.messages().size(), 1u);
}

} // namespace
} // namespace zrk
