#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zrk {

// The help topics of the program: every menu item, control and dialog carries a topic number,
// and F1 opens the help window at that number's page. The numbers are fixed (they are the ones
// users and older notes refer to); the pages behind them are ours, in resources/help/NN.html.
//
// Names are the program's own names of the items: a menu item is named after its caption, letters
// and digits only, with "1" added ("Back &1 move" is Back1move1, "&Language" is Language1); a
// control or dialog by its own name (ValidBox, TBackTrakForm). A control whose name several
// dialogs share is named with its dialog in front, "TMoveDetails.HelpBtn".

inline constexpr int kMainWindowTopic = 1;

struct HelpTopicInfo {
    int topic;
    std::string_view title; // one line, the title of the topic's page
};

struct HelpTopicName {
    std::string_view name;
    int topic;
};

// Every topic, in ascending order of number.
std::span<const HelpTopicInfo> helpTopics();

// Every name that has a topic of its own; each name once.
std::span<const HelpTopicName> helpTopicNames();

// The topic of a menu item, control or dialog; the main window's topic for a name not listed,
// as an item without a topic of its own is helped by the window it sits in.
int helpTopic(std::string_view name);

// The topic of a name that has one of its own; nothing for a name not listed.
std::optional<int> findHelpTopic(std::string_view name);

// The title of a topic; empty for a number that is not a topic.
std::string_view helpTopicTitle(int topic);

// The file name of a topic's page, two digits and ".html" ("04.html"); the contents page for a
// number that is not a topic.
std::string helpPageName(int topic);

inline constexpr std::string_view kHelpIndexPage = "index.html";

} // namespace zrk
