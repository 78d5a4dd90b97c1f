// Move > Annotate: the annotations of the current move, entered from the menu or with Ctrl+1 to
// Ctrl+6.
#include <QAction>
#include <QMenu>

#include "mainwindow/qt/mainform.h"

namespace zrk {

// Builds the Annotate submenu and carries out its commands on the nags of the current node. Both
// handlers take the same path: return early when no game is open or the set-up refuses the
// command, beep when there is nothing to act on, otherwise change the nags, mark the tree modified
// and redraw.
void TChess::createAnnotateMenu() {
    QMenu* annotate = Move1->addMenu("&Annotate");
    annotate->setObjectName("Annotate1");
    struct Glyph {
        const char* name;
        const char* caption;
        int code;
    };
    static const Glyph glyphs[] = {
        {"AnnotateGood1", "Good move  !", 1},
        {"AnnotateMistake1", "Mistake  ?", 2},
        {"AnnotateBrilliant1", "Brilliant move  !!", 3},
        {"AnnotateBlunder1", "Blunder  ??", 4},
        {"AnnotateInteresting1", "Interesting move  !?", 5},
        {"AnnotateDubious1", "Dubious move  ?!", 6},
    };
    for (const Glyph& glyph : glyphs) {
        const int code = glyph.code;
        QAction* item =
            addItem(annotate, glyph.name, glyph.caption, [this, code] { AnnotateClick(code); });
        // The code doubles as the digit of the key: code 3 gives Key_0 + 3, so Ctrl+3 toggles
        // "!!". This works only for single-digit codes.
        item->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + code)));
        // The keys work wherever the focus is in the window, the comment box included.
        item->setShortcutContext(Qt::WindowShortcut);
        addAction(item);
    }
    annotate->addSeparator();
    addItem(annotate, "ClearAnnotations1", "&Clear annotations",
            [this] { ClearAnnotationsClick(); });
}

void TChess::AnnotateClick(int code) {
    GameTree& tree = session_.tree;
    if (!tree.gameOpen || refusedInSetUp()) return;
    // The start node has no move leading to it that could carry a glyph.
    if (tree.currentNode == tree.startNode) {
        ui_.beep(BeepKind::Warning);
        return;
    }
    tree.currentNode->nags.toggleMoveGlyph(code);
    tree.modified = true;
    redraw();
}

void TChess::ClearAnnotationsClick() {
    GameTree& tree = session_.tree;
    if (!tree.gameOpen || refusedInSetUp()) return;
    // With nothing to clear, the modified flag stays as it was, so closing does not ask to save on
    // this account.
    if (tree.currentNode->nags.empty()) {
        ui_.beep(BeepKind::Warning);
        return;
    }
    tree.currentNode->nags.clear();
    tree.modified = true;
    redraw();
}

} // namespace zrk
