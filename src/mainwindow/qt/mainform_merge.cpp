// File | Merge: the moves of another game file added to this game as Variations.
#include <QMenu>

#include "mainwindow/qt/mainform.h"
#include "platform/fatal_error.h"
#include "record/merge.h"

namespace zrk {

void TChess::createMergeMenus() {
    QAction* merge = addItem(nullptr, "Merge1", "&Merge", [this] { MergeClick(); });
    merge->setEnabled(false);
    File1->insertAction(action("BAKfiles1"), merge);
}

void TChess::MergeClick() {
    if (!session_.tree.gameOpen || refusedInSetUp()) return;
    if (!files_.offerSave()) return; // the unsaved game stays as it is
    FileDialog& dialogs = ports_.fileDialog ? *ports_.fileDialog : qtFileDialog_;
    const std::optional<std::string> chosen = dialogs.openFile(
        {"Source of new variations", "Games (*.zrk)|*.zrk|Backups (*.bak)|*.bak|All (*.*)|*.*",
         session_.settings.lastGamesDir, "zrk"});
    if (!chosen) return; // nothing has changed
    const MergeOutcome outcome = mergeGameFile(session_, *chosen, true);
    if (outcome.merged) {
        // Merged.zrk was proposed, not chosen: its first save asks before replacing a file.
        files_.setNameProposed(true);
        selectedFrom_.reset();
        preselectMove_.clear();
        redisplayAll();
    }
    if (!outcome.message.empty()) ui_.message(outcome.message);
}

} // namespace zrk
