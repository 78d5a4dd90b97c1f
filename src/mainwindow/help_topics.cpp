/*
 * Answers which help page belongs to a named part of the program. Two constant tables hold
 * everything: kTopics gives each topic number its title, kNames gives each name its topic number.
 * A lookup runs from a name through findHelpTopic or helpTopic to a number, and from there through
 * helpTopicTitle to the title or through helpPageName to the page's file name. The number is the
 * only link between the tables, so a topic used in kNames must also stand in kTopics. Nothing
 * changes at run time, so the functions may be called in any order.
 */
#include "mainwindow/help_topics.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace zrk {

namespace {

// The numbers rise but have gaps (there is no 5, 6 or 11), so a topic is found by comparing
// numbers and not by its position: topic 7 is the fifth entry. The number also forms the page's
// file name, so renumbering a topic means renaming its page and changing its entries in kNames.
// kBitmapsHelpTopic in bitmap_choice.h repeats the 8 of the bitmaps topic and has to follow it.
// The array takes its size from the list, so a new topic needs only its line here.
constexpr std::array kTopics{
    HelpTopicInfo{1, "The main window"},
    HelpTopicInfo{2, "Mark as game to here"},
    HelpTopicInfo{3, "Removing variations and move statistics"},
    HelpTopicInfo{4, "The legal-move list"},
    HelpTopicInfo{7, "Received and Sent dates"},
    HelpTopicInfo{8, "Board bitmaps and reversed knights"},
    HelpTopicInfo{9, "The tool bar and Start of game"},
    HelpTopicInfo{10, "End of game"},
    HelpTopicInfo{13, "Back 1 move"},
    HelpTopicInfo{14, "Backtracking to an earlier position"},
    HelpTopicInfo{15, "The calendar"},
    HelpTopicInfo{16, "Starting a new game"},
    HelpTopicInfo{17, "Game details, move details and comments"},
    HelpTopicInfo{18, "Printing and the analysis window"},
    HelpTopicInfo{20, "Saving games and backup files"},
    HelpTopicInfo{21, "Copying to the clipboard"},
    HelpTopicInfo{22, "Notation language and international numbers"},
    HelpTopicInfo{23, "Start of variation and analysis"},
    HelpTopicInfo{25, "The material difference"},
    HelpTopicInfo{26, "Last few moves"},
    HelpTopicInfo{27, "Importing games"},
    HelpTopicInfo{28, "Auto play"},
    HelpTopicInfo{29, "The position library"},
    HelpTopicInfo{30, "Setting up a position"},
    HelpTopicInfo{31, "Text search"},
    HelpTopicInfo{32, "Results and games summary"},
    HelpTopicInfo{33, "Choosing games from a PGN file"},
    HelpTopicInfo{35, "Merging game files"},
    HelpTopicInfo{37, "The right-mouse menu"},
    HelpTopicInfo{40, "The e-mail window"},
    HelpTopicInfo{41, "Shortcut texts"},
    HelpTopicInfo{42, "Directory compression"},
    HelpTopicInfo{43, "The opening tree"},
};

// Grouped by topic. Items of the main window that have no topic of their own are left out: they
// get the main window's topic.
constexpr std::array kNames{
    // 1: the main window, the File and Help menus, the question before a variation is deleted
    HelpTopicName{"TChess", 1},
    HelpTopicName{"File1", 1},
    HelpTopicName{"Open", 1},
    HelpTopicName{"ExitMenu", 1},
    HelpTopicName{"NFile1", 1},
    HelpTopicName{"NFile2", 1},
    HelpTopicName{"NFile3", 1},
    HelpTopicName{"NFile4", 1},
    HelpTopicName{"NFile5", 1},
    HelpTopicName{"NFile6", 1},
    HelpTopicName{"NFile7", 1},
    HelpTopicName{"NFile8", 1},
    HelpTopicName{"Help1", 1},
    HelpTopicName{"ChessHelp", 1},
    HelpTopicName{"DeutschHilfe1", 1},
    HelpTopicName{"About1", 1},
    HelpTopicName{"Homepage1", 1},
    HelpTopicName{"TAboutBox", 1},
    HelpTopicName{"DeleteVariation", 1},
    // the menus themselves, and the Info menu's small tools, told of on the main window's page
    HelpTopicName{"Edit1", 1},
    HelpTopicName{"Move1", 1},
    HelpTopicName{"View1", 1},
    HelpTopicName{"Info1", 1},
    HelpTopicName{"Freememory1", 1},
    HelpTopicName{"OtherTasks1", 1},
    HelpTopicName{"TRunningForm", 1},
    HelpTopicName{"Ages1", 1},
    HelpTopicName{"TAgesForm", 1},
    // 2
    HelpTopicName{"MakeGame", 2},
    HelpTopicName{"MakeGame1", 2},
    HelpTopicName{"Markasgametohere1", 2},
    // 3: taking variations away, move statistics, the analysis grid and two of its boxes
    HelpTopicName{"Killvars", 3},
    HelpTopicName{"KillVariation1", 3},
    HelpTopicName{"GameToVar", 3},
    HelpTopicName{"Gametovariation1", 3},
    HelpTopicName{"TKillVarForm", 3},
    HelpTopicName{"AvailVars", 3},
    HelpTopicName{"Movestatistics1", 3},
    HelpTopicName{"TStatsForm", 3},
    HelpTopicName{"DocGrid", 3},
    HelpTopicName{"IncVariations", 3},
    HelpTopicName{"IncInternational", 3},
    // 4
    HelpTopicName{"ValidBox", 4},
    HelpTopicName{"ShortAlgebraic", 4},
    HelpTopicName{"Win95ordering1", 4},
    HelpTopicName{"MovesOnly1", 4},
    // 7: the dates of the move details and the analysis window's "Dates" box
    HelpTopicName{"Received", 7},
    HelpTopicName{"Sent", 7},
    HelpTopicName{"IncDates", 7},
    // 8
    HelpTopicName{"Loadbitmaps", 8},
    HelpTopicName{"Loadbitmaps1", 8},
    HelpTopicName{"DirectoryListBox", 8},
    HelpTopicName{"ReversedKnights", 8},
    HelpTopicName{"MakeBitmapsDefault", 8},
    // 9
    HelpTopicName{"ToolBar", 9},
    HelpTopicName{"Startofgame1", 9},
    HelpTopicName{"Swap", 9},
    HelpTopicName{"White1", 9},
    HelpTopicName{"Black1", 9},
    HelpTopicName{"SidetoMove1", 9},
    HelpTopicName{"SideNottoMove1", 9},
    // 10
    HelpTopicName{"Endofgame1", 10},
    HelpTopicName{"EndGame", 10},
    // 13
    HelpTopicName{"Back1move1", 13},
    HelpTopicName{"Back1", 13},
    // 14
    HelpTopicName{"TBackTrakForm", 14},
    HelpTopicName{"Backtrack1", 14},
    HelpTopicName{"BackTrack", 14},
    HelpTopicName{"GameBox", 14},
    // 15
    HelpTopicName{"Calendar1", 15},
    HelpTopicName{"Calendar2", 15},
    HelpTopicName{"CalendarGroup", 15},
    HelpTopicName{"CurrentDate", 15},
    HelpTopicName{"TabSet1", 15},
    HelpTopicName{"ScrollBar1", 15},
    // 16
    HelpTopicName{"New1", 16},
    // 17
    HelpTopicName{"TNewGameEntry", 17},
    HelpTopicName{"Gamedetails1", 17},
    HelpTopicName{"TMoveDetails", 17},
    HelpTopicName{"Movedetails1", 17},
    HelpTopicName{"CommentMemo", 17},
    HelpTopicName{"Annotate1", 17},
    HelpTopicName{"AnnotateGood1", 17},
    HelpTopicName{"AnnotateMistake1", 17},
    HelpTopicName{"AnnotateBrilliant1", 17},
    HelpTopicName{"AnnotateBlunder1", 17},
    HelpTopicName{"AnnotateInteresting1", 17},
    HelpTopicName{"AnnotateDubious1", 17},
    HelpTopicName{"ClearAnnotations1", 17},
    // 18: printing, its diagram question, the analysis window
    HelpTopicName{"PrintGame1", 18},
    HelpTopicName{"NewPrint1", 18},
    HelpTopicName{"PrintSetup1", 18},
    HelpTopicName{"PrintDiagram", 18},
    HelpTopicName{"Tdoc", 18},
    // 20
    HelpTopicName{"Save1", 20},
    HelpTopicName{"SaveAs1", 20},
    HelpTopicName{"BAKfiles1", 20},
    // 21
    HelpTopicName{"Export1", 21},
    HelpTopicName{"ExporttoClipboard1", 21},
    HelpTopicName{"TMyClipboard", 21},
    HelpTopicName{"SaveClipboard", 21},
    HelpTopicName{"SaveClipboard1", 21},
    HelpTopicName{"SaveGamePage1", 21},
    HelpTopicName{"HTMLBoard", 21},
    HelpTopicName{"SetClipboardmoves1", 21},
    HelpTopicName{"TSetClipForm", 21},
    HelpTopicName{"ClipNum", 21},
    // 22
    HelpTopicName{"Language1", 22},
    HelpTopicName{"TLingoSelect", 22},
    HelpTopicName{"Internationalaswell", 22},
    // 23
    HelpTopicName{"Startofvariation1", 23},
    HelpTopicName{"BackTree", 23},
    HelpTopicName{"Analysis1", 23},
    HelpTopicName{"Vartext", 23},
    // 25
    HelpTopicName{"DifferPanel", 25},
    HelpTopicName{"DifferTable", 25},
    HelpTopicName{"Differ", 25},
    // 26
    HelpTopicName{"LastFew1", 26},
    HelpTopicName{"LastFewBox", 26},
    HelpTopicName{"LastFew", 26},
    HelpTopicName{"LastFewButton", 26},
    // 27
    HelpTopicName{"Import1", 27},
    HelpTopicName{"ImportfromClipboard1", 27},
    HelpTopicName{"ImportfromGenius1", 27},
    HelpTopicName{"ExportToGenius", 27},
    HelpTopicName{"Importing", 27},
    // 28
    HelpTopicName{"Autoplay1", 28},
    HelpTopicName{"TAutoplay", 28},
    // 29: the Library menu, its loading report, the hit list
    HelpTopicName{"Library1", 29},
    HelpTopicName{"Create1", 29},
    HelpTopicName{"Load1", 29},
    HelpTopicName{"LoadonStartup1", 29},
    HelpTopicName{"Ignore1", 29},
    HelpTopicName{"TLoadingForm", 29},
    HelpTopicName{"THitForm", 29},
    HelpTopicName{"TDepthForm", 29},
    HelpTopicName{"LibHit", 29},
    // 30: File > Create, the position set-up
    HelpTopicName{"Create", 30},
    HelpTopicName{"SetUp", 30},
    HelpTopicName{"WhiteMove", 30},
    // 31
    HelpTopicName{"TextSearch1", 31},
    HelpTopicName{"TSearchForm", 31},
    // 32
    HelpTopicName{"Results1", 32},
    HelpTopicName{"TResultsForm", 32},
    HelpTopicName{"Gamessummary1", 32},
    HelpTopicName{"TGameSummForm", 32},
    // 33
    HelpTopicName{"PGNfiles1", 33},
    HelpTopicName{"TSelectPGNForm", 33},
    HelpTopicName{"Choice", 33},
    // 35
    HelpTopicName{"Merge1", 35},
    // 37: the right-mouse menu and its entries
    HelpTopicName{"RightMouse", 37},
    HelpTopicName{"F1HELP1", 37},
    HelpTopicName{"F2Open1", 37},
    HelpTopicName{"F2CtrlOpenlatestreverseview1", 37},
    HelpTopicName{"F1ShiftOpenfilewithnumberincremented1", 37},
    HelpTopicName{"F3SaveGame1", 37},
    HelpTopicName{"F4Newgame1", 37},
    HelpTopicName{"F5Shortcuttexts1", 37},
    HelpTopicName{"F6Emailwindow1", 37},
    HelpTopicName{"F7Lastfewtoggle1", 37},
    HelpTopicName{"F8SIGfile1", 37},
    HelpTopicName{"F9Suppresshint1", 37},
    HelpTopicName{"F10Gamemovesimplesetting1", 37},
    HelpTopicName{"F11Gamedetails1", 37},
    HelpTopicName{"F12Movedetails1", 37},
    // 40: the e-mail window, its help button and the move details' help button
    HelpTopicName{"TEmailForm", 40},
    HelpTopicName{"EmailWindow1", 40},
    HelpTopicName{"EMemo", 40},
    HelpTopicName{"TEmailForm.HelpBtn", 40},
    HelpTopicName{"TMoveDetails.HelpBtn", 40},
    // 41
    HelpTopicName{"TShortcutForm", 41},
    HelpTopicName{"ShortList", 41},
    // 42
    HelpTopicName{"TCompressForm", 42},
    HelpTopicName{"CompressDirectory1", 42},
    HelpTopicName{"TCompressForm.HelpBtn", 42},
    // 43: the opening tree window and its item in the Library menu
    HelpTopicName{"Openingtree1", 43},
    HelpTopicName{"TTreeForm", 43},
    HelpTopicName{"TreeGrid", 43},
};

} // namespace

// A read-only view of the table itself, not a copy. The table lasts as long as the program, so the
// span may be kept. The entries come in rising order of topic number.
std::span<const HelpTopicInfo> helpTopics() {
    return kTopics;
}

// The names come grouped by topic, not in alphabetical order, so a caller cannot use a binary
// search on them. A name with a dot is one whole key and is not taken apart: "TMoveDetails" leads
// to topic 17, but "TMoveDetails.HelpBtn" leads to 40. The dotted form keeps apart the HelpBtn of
// several forms; "HelpBtn" alone is not in the table.
std::span<const HelpTopicName> helpTopicNames() {
    return kNames;
}

// Returns nothing for an unknown name, which lets a caller tell it from a name listed under the
// main window's topic; helpTopic hides that difference.
std::optional<int> findHelpTopic(std::string_view name) {
    // Names must match exactly, letter case and final digit included: "Create" is topic 30,
    // "Create1" is topic 29, and "create1" is not found. The search stops at the first match, so a
    // second entry for the same name further down would have no effect.
    const auto* it = std::find_if(kNames.begin(), kNames.end(),
                                  [&](const HelpTopicName& entry) { return entry.name == name; });
    // The end position refers to no entry, so this test has to come before the topic is read.
    if (it == kNames.end()) return std::nullopt;
    return it->topic;
}

// Always yields a topic, for callers that must open some page. A name left out of kNames, or
// misspelt there, raises no error and quietly gets the main window's topic.
int helpTopic(std::string_view name) {
    return findHelpTopic(name).value_or(kMainWindowTopic);
}

// The title is text from the constant table, so the returned view stays valid. An empty view means
// that there is no such topic, and helpPageName relies on this; a topic entered with an empty
// title would therefore be treated as unknown.
std::string_view helpTopicTitle(int topic) {
    const auto* it = std::find_if(kTopics.begin(), kTopics.end(),
                                  [&](const HelpTopicInfo& info) { return info.topic == topic; });
    return it == kTopics.end() ? std::string_view{} : it->title;
}

// Topic 8 gives "08.html" and topic 43 gives "43.html", while 5, which is not in kTopics, gives
// the index page.
std::string helpPageName(int topic) {
    // Only numbers listed in kTopics get past this line, so no name is made up for a negative
    // number or one in a gap. It looks at the table alone, not at whether the page's file exists.
    if (helpTopicTitle(topic).empty()) return std::string(kHelpIndexPage);
    char name[16];
    // Pads to at least two digits. The listed topics give seven characters, well within the
    // buffer, and snprintf would cut a longer name short and not write past the end.
    std::snprintf(name, sizeof name, "%02d.html", topic);
    // The return type is std::string, so the text is copied out before the local buffer goes away.
    return name;
}

} // namespace zrk
