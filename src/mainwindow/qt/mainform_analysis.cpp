// View | Analysis and the tool button Vartext: the analysis document of the whole tree.
#include <QMenu>

#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"

namespace zrk {

void TChess::createAnalysisMenus() {
    QAction* analysis = addItem(nullptr, "Analysis1", "&Analysis", [this] { AnalysisClick(); });
    View1->insertAction(action("LastFew1"), analysis);
}

void TChess::AnalysisClick() {
    if (!session_.tree.gameOpen || refusedInSetUp()) return;
    Tdoc& doc = dialogs_->doc;
    doc.setEmailWindow(&emailWindow());
    doc.FormActivate(session_);
    runDialog(doc);
    syncChecks(); // the International box is the main window's switch
    if (GameNode* node = doc.chosen()) {
        session_.goToNode(node, true);
        selectedFrom_.reset();
        preselectMove_.clear();
    } else {
        // The variations may have been reordered and the notation switched.
        redraw();
        showLegalMoves();
    }
}

} // namespace zrk
