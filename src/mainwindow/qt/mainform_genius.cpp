// The Genius commands of the main window: a game read from a Genius file (.gam) into a new game,
// and the Game line written to one. The file work is the core's (interchange/genius_file.h);
// here are the menu items, the file dialogs and what the board shows afterwards.
#include <QFrame>
#include <QMenu>

#include "interchange/genius_file.h"
#include "mainwindow/qt/mainform.h"

namespace zrk {

namespace {

const char* const kGeniusOpenFilter = "Genius (*.gam)|*.gam";
const char* const kGeniusSaveFilter = "Games (*.gam)|*.gam";

} // namespace

void TChess::createGeniusMenus() {
    // Both dialogs open in the start directory until a Genius file has been read or written.
    genius_.directory = session_.settings.startDir;
    if (auto* importMenu = File1->findChild<QMenu*>("Import1"))
        addItem(importMenu, "ImportfromGenius1", "&Genius (version1-4)",
                [this] { ImportfromGenius1Click(); });
    if (auto* exportMenu = File1->findChild<QMenu*>("Export1"))
        addItem(exportMenu, "ExportToGenius", "&Genius", [this] { ExportToGeniusClick(); });
}

void TChess::ImportfromGenius1Click() {
    runCommand([&] {
        // A new game exactly as File | New starts it, the game details included.
        if (!files_.newGame()) return; // the unsaved game stays
        selectedFrom_.reset();
        preselectMove_.clear();
        LastFewBox->setVisible(session_.settings.showLastFew);
        const std::optional<std::string> path =
            fileDialog().openFile({"Genius", kGeniusOpenFilter, genius_.directory, "gam"});
        if (path) importGenius(session_, genius_, *path);
        redisplayAll();
    });
}

void TChess::ExportToGeniusClick() {
    runCommand([&] {
        // What the file cannot hold is refused before a name is asked for.
        if (const std::optional<std::string> refusal = geniusExportRefusal(session_.tree)) {
            ui_.message(*refusal);
            return;
        }
        const std::optional<std::string> path =
            fileDialog().saveFile({"", kGeniusSaveFilter, genius_.directory, ""});
        if (!path) return;
        exportGenius(session_, genius_, *path);
        redisplayAll();
    });
}

} // namespace zrk
