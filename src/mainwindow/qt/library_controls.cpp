// The position library in the main window: the Library menu, the creation with its gauge and
// report, the loading window, the "LibHit" button and the Hit List.
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>

#include "mainwindow/qt/area_host.h"
#include "mainwindow/qt/library_controls.h"
#include "mainwindow/qt/main_dialogs.h"
#include "platform/qt/qt_path.h"
#include "platform/qt/qt_text.h"
#include "record/file_commands.h"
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

void LibraryControls::createMenus() {
    QMenu* menu = window_.topMenu("Library1", "&Library");
    window_.addItem(menu, "Create1", "&Create", [this] { Create1Click(); });
    window_.addItem(menu, "Load1", "&Load", [this] { Load1Click(); });
    window_.addItem(
        menu, "LoadonStartup1", "Load on &Startup", [this] { LoadonStartup1Click(); }, true);
    window_.addItem(
        menu, "Ignore1", "&Ignore", [this] { Ignore1Click(); }, true);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { syncLibraryChecks(); });
}

void LibraryControls::createControls() {
    session_.setLibrary(&library_);
    LibHit = new QToolButton;
    window_.addToToolBar(LibHit);
    LibHit->setObjectName("LibHit");
    LibHit->resize(64, 27);
    LibHit->setToolTip("Games of the library with this position");
    LibHit->setFocusPolicy(Qt::NoFocus);
    LibHit->hide();
    QObject::connect(LibHit, &QToolButton::clicked, LibHit,
                     [this] { window_.runCommand([this] { LibHitClick(); }); });

    LibGauge = new QProgressBar(window_.clientArea());
    LibGauge->setObjectName("LibGauge");
    LibGauge->setGeometry(424, 84, 177, 16);
    LibGauge->setRange(0, 100);
    LibGauge->hide();

    LibraryReport = new QPlainTextEdit(window_.clientArea());
    LibraryReport->setObjectName("LibraryReport");
    LibraryReport->setGeometry(414, 104, 217, 226);
    LibraryReport->setReadOnly(true);
    LibraryReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    LibraryReport->hide();
}

void LibraryControls::place(QRect gauge, QRect report) {
    LibGauge->setGeometry(gauge);
    LibraryReport->setGeometry(report);
}

void LibraryControls::syncLibraryChecks() {
    window_.action("LoadonStartup1")->setChecked(session_.settings.loadLibraryOnStartup);
    window_.action("Ignore1")->setChecked(ignoreHits_);
}

void LibraryControls::Create1Click() {
    // The creation ends with a new empty game: the unsaved one is offered first, and stays when
    // its save does not go through.
    if (!window_.fileCommands().offerSave()) return;
    TDepthForm& depth = window_.dialogs().depthForm;
    depth.setDepth(analysisDepth_);
    depth.FormActivate();
    const int result = window_.runDialog(depth);
    analysisDepth_ = depth.chosen(); // a number typed before Cancel stays
    if (result != QDialog::Accepted) return;
    {
        WaitCursor wait;
        window_.enableGameControls();
        window_.clearStatusLines();
        window_.showMoveList(false);
        window_.showLatestMoves(false);
        LibraryReport->clear();
        session_.startNewTree(true);
        window_.redraw();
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
            LibraryReport->appendPlainText(pathToQString(line));
        };
        struct Restore {
            LibraryControls& controls;
            ~Restore() {
                controls.LibGauge->hide();
                controls.LibraryReport->hide();
                controls.window_.showMoveList(true);
                controls.window_.showLatestMoves(controls.session_.settings.showLastFew);
            }
        } restore{*this};
        const CreationResult created =
            createLibrary(library_, session_.settings.startDir, analysisDepth_, hooks);
        if (!created.writeError.empty()) window_.ui().message(created.writeError);
        ignoreHits_ = false;
        window_.ui().message(library_.summary());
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
    window_.redraw();
    syncLibraryChecks();
}

void LibraryControls::Load1Click() {
    window_.runCommand([this] {
        TLoadingForm& form = window_.dialogs().loadingForm;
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
            window_.ui().message(kCannotLoadLibrary);
            form.finish({}, "");
        }
        syncLibraryChecks();
        // Only for a game on display: the game's menus are hidden before the first game and
        // while a start position is built.
        if (window_.topMenu("Edit1", "&Edit")->menuAction()->isVisible()) lookupHits();
        window_.refreshTree();
    });
}

void LibraryControls::LoadonStartup1Click() {
    session_.settings.loadLibraryOnStartup = !session_.settings.loadLibraryOnStartup;
    syncLibraryChecks();
}

void LibraryControls::Ignore1Click() {
    if (library_.libraryLoaded)
        ignoreHits_ = !ignoreHits_;
    else
        window_.ui().message("Library not yet loaded");
    syncLibraryChecks();
}

void LibraryControls::lookupHits() {
    if (ignoreHits_) return;
    const HitList hits =
        library_.lookupHits(positionKey(session_.position()), session_.tree.fileName);
    window_.dialogs().hitForm.setHits(hits);
    if (hits.rows.empty()) return;
    LibHit->setText(toQString(hits.buttonCaption()));
    LibHit->show();
}

void LibraryControls::hideHitButton() {
    LibHit->hide();
}

void LibraryControls::LibHitClick() {
    // The button may show while a start position is built; like its neighbours on the tool bar
    // it is refused then, so no game is opened under the set-up panel.
    if (window_.refusedInSetUp()) return;
    THitForm& form = window_.dialogs().hitForm;
    form.FormActivate();
    window_.runDialog(form);
    if (const std::optional<HitChoice> hit = form.chosen())
        window_.runCommand([&] { openHit(hit->path, hit->nodeId); });
    window_.focusComment();
}

void LibraryControls::openHit(const std::string& path, NodeId node) {
    if (!window_.fileCommands().offerSave()) return; // the unsaved game stays
    // A hit whose file cannot be read leaves the game on display, under its own name.
    const bool loaded = restoreGameIfReadable(session_, path);
    window_.afterOpen(loaded);
    if (loaded) session_.findById(node);
    window_.showLegalMoves();
}

} // namespace zrk
