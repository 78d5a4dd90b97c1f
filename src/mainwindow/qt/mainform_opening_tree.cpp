// The opening tree in the main window: the Library menu's item, the tree window beside the board
// that follows it, the reading of the library's games on a thread of their own, and what a
// double click or the Games button does with a move of the tree.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QScreen>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "mainwindow/qt/opening_tree_form.h"
#include "platform/fatal_error.h"
#include "record/opening_tree.h"

namespace zrk {

// The tree window's state. The tree is built from a copy of what it needs of the library, so
// the library may be loaded again while a build runs; a build for an older library is stopped
// and its result thrown away.
struct TreeArea {
    TTreeForm* form = nullptr;
    std::shared_ptr<const OpeningTree> tree;
    PositionTree shown; // the rows on display
    std::thread worker;
    std::shared_ptr<std::atomic<bool>> stop;
    std::optional<std::uint64_t> building;  // the library generation being read
    std::optional<std::uint64_t> failedFor; // a generation whose games could not be read
    bool placed = false;

    ~TreeArea() { stopBuild(); }
    void stopBuild() {
        if (stop) *stop = true;
        if (worker.joinable()) worker.join();
        building.reset();
    }
};

void TreeAreaDeleter::operator()(TreeArea* area) const {
    delete area;
}

void TChess::createTreeMenus() {
    tree_.reset(new TreeArea);
    tree_->form = new TTreeForm(this);
    tree_->form->setObjectName("TTreeForm");
    tree_->form->onPlay = [this](int row) { TreeGridDblClick(row); };
    tree_->form->onGames = [this](int row) { runCommand([this, row] { GamesBtnClick(row); }); };
    connect(tree_->form, &TTreeForm::helpRequested, this, [this](int topic) { showHelp(topic); });

    QMenu* menu = topMenu("Library1", "&Library");
    QAction* item = addItem(
        menu, "Openingtree1", "Opening &tree", [this] { Openingtree1Click(); }, true);
    item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    // The key works while the menu bar shows only File and Help as well.
    addAction(item);
    connect(menu, &QMenu::aboutToShow, this,
            [this, item] { item->setChecked(tree_->form->isVisible()); });
}

TTreeForm& TChess::treeForm() const {
    return *tree_->form;
}

bool TChess::treeBuilding() const {
    return tree_->building.has_value();
}

void TChess::Openingtree1Click() {
    TTreeForm& form = *tree_->form;
    if (form.isVisible()) {
        form.hide();
        action("Openingtree1")->setChecked(false);
        return;
    }
    if (!tree_->placed) {
        // Beside the main window, so that it covers neither the board nor the move list: on its
        // right, else on its left, else below it, as the screen has room; at the screen's right
        // edge when it has none of these.
        const QRect main = frameGeometry();
        QPoint at = main.topRight() + QPoint(4, 0);
        if (const QScreen* screen = this->screen()) {
            const QRect room = screen->availableGeometry();
            const int width = form.frameGeometry().width(), height = form.frameGeometry().height();
            if (at.x() + width > room.right()) {
                if (main.left() - 4 - width >= room.left())
                    at = QPoint(main.left() - 4 - width, main.top());
                else if (main.bottom() + 4 + height <= room.bottom())
                    at = QPoint(std::max(room.left(), main.left()), main.bottom() + 4);
                else
                    at.setX(std::max(room.left(), room.right() - width));
            }
        }
        form.move(at);
        tree_->placed = true;
    }
    form.show();
    action("Openingtree1")->setChecked(true);
    refreshTree();
}

void TChess::startTreeBuild() {
    TreeArea& area = *tree_;
    if (area.building == library().generation()) return;
    area.stopBuild();
    auto source = std::make_shared<TreeSource>(treeSourceOf(library()));
    auto stop = std::make_shared<std::atomic<bool>>(false);
    area.stop = stop;
    area.building = library().generation();
    const std::uint64_t generation = library().generation();
    area.worker = std::thread([this, source, stop, generation] {
        auto built = std::make_shared<OpeningTree>();
        try {
            built->build(*source, [this, &stop, generation](size_t done, size_t total) {
                if (done % 1000 == 0 && done > 0)
                    QMetaObject::invokeMethod(
                        this,
                        [this, done, total, generation] {
                            if (tree_->building != generation) return;
                            tree_->form->setStatus(
                                QString("Reading the games of the library: %1 of %2")
                                    .arg(done)
                                    .arg(total));
                        },
                        Qt::QueuedConnection);
                return !*stop;
            });
        } catch (...) {
            built.reset(); // what cannot be read leaves the window without a tree, not the program
        }
        if (*stop) return;
        // Back on the window's thread; dropped if the window is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, built, generation] {
                TreeArea& area = *tree_;
                if (area.building != generation) return; // a newer build runs
                if (area.worker.joinable()) area.worker.join();
                area.building.reset();
                area.tree = built;
                area.failedFor = built ? std::nullopt : std::optional(generation);
                runGuarded(ui_, [this] { refreshTree(); });
            },
            Qt::QueuedConnection);
    });
}

void TChess::refreshTree() {
    if (!tree_ || !tree_->form->isVisible()) return;
    TreeArea& area = *tree_;
    area.shown = {};
    if (!library().libraryLoaded) {
        area.form->setStatus("Library not yet loaded");
        return;
    }
    if (area.failedFor == library().generation()) {
        area.form->setStatus("The games of the library cannot be read");
        return;
    }
    if (!area.tree || area.tree->generation() != library().generation()) {
        startTreeBuild();
        area.form->setStatus("Reading the games of the library...");
        return;
    }
    area.shown = area.tree->treeOf(session_.position(), library(), session_.tree.fileName);
    area.form->setTree(area.shown, session_.style());
}

void TChess::TreeGridDblClick(int row) {
    if (row < 0 || row >= static_cast<int>(tree_->shown.moves.size())) return;
    if (refusedInSetUp()) return;
    if (!session_.tree.gameOpen) {
        ui_.beep(BeepKind::Warning);
        return;
    }
    const std::string longMove = tree_->shown.moves[static_cast<size_t>(row)].longMove;
    runCommand([&] {
        const auto entryOf = [&]() -> std::string {
            for (const MoveEntry& entry : session_.ensureLegalMoves())
                if (entry.size() > 2 && entry.substr(2) == longMove) return entry;
            return {};
        };
        std::string entry = entryOf();
        if (entry.empty()) {
            // The list holds only the moves of the piece picked on the board.
            selectedFrom_.reset();
            showLegalMoves();
            entry = entryOf();
        }
        if (entry.empty()) return;
        session_.playEntry(entry);
        afterMove();
    });
}

void TChess::GamesBtnClick(int row) {
    if (row < 0 || row >= static_cast<int>(tree_->shown.moves.size())) return;
    const TreeMove& move = tree_->shown.moves[static_cast<size_t>(row)];
    dialogs_->hitForm.setHits(hitListOf(move, library()));
    LibHitClick();
    // The Hit List of the position again, for the tool bar's button.
    lookupHits();
}

} // namespace zrk
