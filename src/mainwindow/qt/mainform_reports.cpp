// The collection reports of the main window: results, games summary, move statistics, text
// search and file ages.
#include <QMenu>

#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"

namespace zrk {

// Adds the report items to the menus and runs the dialogs behind them. The dialogs get the session
// or the folders they work on before they are shown, and results and summary also get a callback
// that passes on the answer of files_.offerSave. The text search goes further: its chosen hit
// travels to openSearchHit, which loads the game and moves to the place found. N12 must already
// stand in File1, as Text Search is inserted before it.
void TChess::createReportsMenus() {
    addItem(nullptr, "TextSearch1", "&Text Search", [this] { TextSearch1Click(); });
    File1->insertAction(N12, action("TextSearch1"));
    QMenu* info = topMenu("Info1", "&Info");
    addItem(info, "Results1", "&Results", [this] { Results1Click(); });
    addItem(info, "Gamessummary1", "&Games summary", [this] { Gamessummary1Click(); });
    addItem(info, "Movestatistics1", "&Move statistics", [this] {
        Movestatistics1Click();
    })->setEnabled(false);
    addItem(info, "Ages1", "&Ages", [this] { Ages1Click(); });
}

void TChess::Results1Click() {
    dialogs_->resultsForm.run(session_, session_.settings.startDir,
                              [this] { return files_.offerSave(); });
}

void TChess::Gamessummary1Click() {
    TGameSummForm& form = dialogs_->gameSummForm;
    form.prepare(session_, session_.settings.startDir, [this] { return files_.offerSave(); });
    runDialog(form);
}

void TChess::Movestatistics1Click() {
    if (!session_.tree.gameOpen) return;
    TStatsForm& form = dialogs_->statsForm;
    form.showStatistics(session_.tree, session_.style().language);
    runDialog(form);
}

void TChess::TextSearch1Click() {
    TSearchForm& form = dialogs_->searchForm;
    form.prepare(session_, session_.settings.startDir);
    runDialog(form);
    // The hit is opened only after the dialog has closed; without a choice the open game stays as
    // it is.
    if (const std::optional<SearchHit> hit = form.chosen())
        runCommand([&] { openSearchHit(*hit); });
}

void TChess::openSearchHit(const SearchHit& hit) {
    // openNamed asks about the unsaved game, once.
    const bool loaded = files_.openNamed(hit.directory + hit.name);
    // Called after a failed load too, with the result, and so before the return.
    afterOpen(loaded);
    if (!loaded) return;
    // A hit with a node id leads to that move, and the window is refreshed only if the tree has
    // it. A hit without one shows the game details instead, if a handler for them is set.
    if (const std::optional<int> id = hitNodeId(hit)) {
        if (session_.findById(*id)) afterNavigation();
    } else if (files_.showGameDetails) {
        files_.showGameDetails();
        redisplayAll();
    }
}

void TChess::Ages1Click() {
    const Date today = (ports_.clock ? *ports_.clock : static_cast<Clock&>(qtClock_)).today();
    dialogs_->agesForm.prepare(session_.settings.lastGamesDir, session_.settings.startDir, today);
    runDialog(dialogs_->agesForm);
}

} // namespace zrk
