// The position library in the main window: the Library menu, the creation with its gauge and
// report, the loading window, the "LibHit" button and the Hit List.
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>
#include <algorithm>

#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "platform/qt/qt_text.h"
#include "record/game_file.h"
#include "record/position_key.h"

namespace zrk {

namespace {

// The hourglass over the window for as long as the work runs, whatever ends it.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void TChess::createLibraryMenus() {
    QMenu* menu = topMenu("Library1", "&Library");
    addItem(menu, "Create1", "&Create", [this] { Create1Click(); });
    addItem(menu, "Load1", "&Load", [this] { Load1Click(); });
    addItem(
        menu, "LoadonStartup1", "Load on &Startup", [this] { LoadonStartup1Click(); }, true);
    addItem(
        menu, "Ignore1", "&Ignore", [this] { Ignore1Click(); }, true);
    connect(menu, &QMenu::aboutToShow, this, [this] { syncLibraryChecks(); });
}

void TChess::createLibraryControls() {
    session_.setLibrary(&library_);
    // Right of the tool bar's buttons, whichever there are.
    int left = 4;
    for (const QToolButton* button : ToolBar->findChildren<QToolButton*>())
        left = std::max(left, button->geometry().right() + 1);
    LibHit = new QToolButton(ToolBar);
    LibHit->setObjectName("LibHit");
    LibHit->setGeometry(left + 8, 3, 64, 27);
    LibHit->setToolTip("Games of the library with this position");
    LibHit->setFocusPolicy(Qt::NoFocus);
    LibHit->hide();
    connect(LibHit, &QToolButton::clicked, this, [this] { runCommand([this] { LibHitClick(); }); });

    LibGauge = new QProgressBar(client_);
    LibGauge->setObjectName("LibGauge");
    LibGauge->setGeometry(424, 84, 177, 16);
    LibGauge->setRange(0, 100);
    LibGauge->hide();

    LibraryReport = new QPlainTextEdit(client_);
    LibraryReport->setObjectName("LibraryReport");
    LibraryReport->setGeometry(414, 104, 217, 226);
    LibraryReport->setReadOnly(true);
    LibraryReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    LibraryReport->hide();
}

void TChess::syncLibraryChecks() {
    action("LoadonStartup1")->setChecked(session_.settings.loadLibraryOnStartup);
    action("Ignore1")->setChecked(ignoreHits_);
}

void TChess::Create1Click() {
    // The creation ends with a new empty game: the unsaved one is offered first, and stays when
    // its save does not go through.
    if (!files_.offerSave()) return;
    TDepthForm& depth = dialogs_->depthForm;
    depth.setDepth(analysisDepth_);
    depth.FormActivate();
    if (runDialog(depth) != QDialog::Accepted) return;
    {
        WaitCursor wait;
        enableGameControls();
        NextMove->clear();
        NextMove2->clear();
        ValidBox->hide();
        LastFewBox->hide();
        LibraryReport->clear();
        session_.startNewTree(true);
        redraw();
        LibGauge->setValue(0);
        LibGauge->show();

        CreationHooks hooks;
        // A creation has no Cancel: the window repaints, but no click or key is taken.
        hooks.processEvents = [] {
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        hooks.gauge = [this](int percent) { LibGauge->setValue(percent); };
        hooks.reported = [this](const std::string& line) {
            LibraryReport->show();
            LibraryReport->appendPlainText(QFile::decodeName(line.c_str()));
        };
        struct Restore {
            TChess& window;
            ~Restore() {
                window.LibGauge->hide();
                window.LibraryReport->hide();
                window.ValidBox->show();
                window.LastFewBox->setVisible(window.session_.settings.showLastFew);
            }
        } restore{*this};
        const CreationResult created =
            createLibrary(library_, session_.settings.startDir, analysisDepth_, hooks);
        if (!created.writeError.empty()) ui_.message(created.writeError);
        ignoreHits_ = false;
        ui_.message(library_.summary());
    }
    session_.startNewTree(true);
    session_.header.white.clear();
    session_.header.black.clear();
    session_.header.tournament.clear();
    session_.header.result = GameResult::Unknown;
    session_.tree.modified = false;
    // The controls were enabled for the new empty game, so it can be played at once, as after New.
    session_.tree.gameOpen = true;
    // The caption says what was done; the game itself still has no name.
    refreshCaption(session_);
    session_.setCaption("ZRK Chess : Library now created");
    redraw();
    syncLibraryChecks();
}

void TChess::Load1Click() {
    runCommand([this] {
        TLoadingForm& form = dialogs_->loadingForm;
        form.begin();
        form.show();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        LoadResult load;
        {
            WaitCursor wait;
            load = loadLibrary(library_, session_.settings.startDir);
        }
        if (load.loaded) {
            ignoreHits_ = false;
            form.finish(load.omitted, library_.summary());
        } else {
            ui_.message(kCannotLoadLibrary);
            form.finish({}, "");
        }
        syncLibraryChecks();
        if (Edit1->menuAction()->isVisible()) lookupHits();
        refreshTree();
    });
}

void TChess::LoadonStartup1Click() {
    session_.settings.loadLibraryOnStartup = !session_.settings.loadLibraryOnStartup;
    syncLibraryChecks();
}

void TChess::Ignore1Click() {
    if (library_.libraryLoaded)
        ignoreHits_ = !ignoreHits_;
    else
        ui_.message("Library not yet loaded");
    syncLibraryChecks();
}

void TChess::lookupHits() {
    if (ignoreHits_ || !dialogs_) return;
    const HitList hits =
        library_.lookupHits(positionKey(session_.position()), session_.tree.fileName);
    dialogs_->hitForm.setHits(hits);
    if (hits.rows.empty()) return;
    LibHit->setText(toQString(hits.buttonCaption()));
    LibHit->show();
}

void TChess::LibHitClick() {
    THitForm& form = dialogs_->hitForm;
    form.onOpen = [this](const std::string& path, NodeId node) {
        runCommand([&] { openHit(path, node); });
    };
    form.FormActivate();
    runDialog(form);
    CommentMemo->setFocus();
}

void TChess::openHit(const std::string& path, NodeId node) {
    if (!files_.offerSave()) return; // the unsaved game stays
    // A hit whose file cannot be read leaves the game on display, under its own name.
    const bool loaded = restoreGameIfReadable(session_, path);
    afterOpen(loaded);
    if (loaded) session_.findById(node);
    showLegalMoves();
}

} // namespace zrk
