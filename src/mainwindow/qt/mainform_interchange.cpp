// The interchange commands of the main window: the import from the clipboard, the game list of a
// PGN file with its single and multiple import, and the copy of the position to the clipboard.
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <utility>

#include "interchange/pgn_import.h"
#include "interchange/pgn_selection.h"
#include "interchange/position_text.h"
#include "interchange/qt/select_pgn_form.h"
#include "mainwindow/board_bitmaps.h"
#include "mainwindow/qt/lingo_select.h"
#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "platform/qt/qt_path.h"
#include "platform/qt/qt_text.h"
#include "record/game_file.h"

namespace zrk {

namespace {

const char* const kPgnFilter =
    "PGN  (*.PGN)|*.pgn;*.pgn.gz;*.pgn.bz2;*.pgn.xz;*.pgn.zst;*.zip|Text (*.txt)|*.txt|"
    "All  (*.*)|*.*";
const char* const kTraFilter = "Character translation (*.tra)|*.tra";

} // namespace

void TChess::createInterchangeMenus() {
    // After Save As, before the backup option.
    QAction* before = nullptr;
    const QList<QAction*> items = File1->actions();
    const qsizetype saveAs = items.indexOf(action("SaveAs1"));
    if (saveAs >= 0 && saveAs + 1 < items.size()) before = items[saveAs + 1];

    auto* importMenu = new QMenu("&Import", File1);
    importMenu->setObjectName("Import1");
    importMenu->installEventFilter(this);
    File1->insertMenu(before, importMenu);
    actions_["Import1"] = importMenu->menuAction();
    addItem(importMenu, "ImportfromClipboard1", "&Clipboard",
            [this] { ImportfromClipboard1Click(); });

    auto* exportMenu = new QMenu("&Export", File1);
    exportMenu->setObjectName("Export1");
    exportMenu->installEventFilter(this);
    File1->insertMenu(before, exportMenu);
    actions_["Export1"] = exportMenu->menuAction();
    exportMenu->menuAction()->setEnabled(false); // until a game is open
    addItem(exportMenu, "ExporttoClipboard1", "&Clipboard", [this] { Export1Click(); });
    addItem(exportMenu, "SaveGamePage1", "Game &page with board...",
            [this] { SaveGamePageClick(); });

    QAction* pgn = addItem(nullptr, "PGNfiles1", "&PGN file(s)", [this] { PGNfiles1Click(); });
    File1->insertAction(before, pgn);

    importProgress_.create(client_, NextMove2);
}

Clipboard& TChess::clipboard() {
    return ports_.clipboard ? *ports_.clipboard : static_cast<Clipboard&>(qtClipboard_);
}

FileDialog& TChess::fileDialog() {
    return ports_.fileDialog ? *ports_.fileDialog : static_cast<FileDialog&>(qtFileDialog_);
}

void TChess::chooseImportLanguage() {
    // The letters of the text's pieces; the choice stays as the language of the display.
    TLingoSelect& form = dialogs_->lingoSelect;
    form.setLanguage(session_.style().language);
    runDialog(form);
    if (form.chosen()) session_.setLanguage(*form.chosen());
}

void TChess::ImportfromClipboard1Click() {
    runCommand([&] {
        // A new game as File | New starts it, without the game details.
        auto details = std::exchange(files_.showGameDetails, nullptr);
        const bool started = files_.newGame();
        files_.showGameDetails = std::move(details);
        if (!started) return; // the unsaved game stays
        files_.setImported(true);
        selectedFrom_.reset();
        preselectMove_.clear();
        chooseImportLanguage();
        importProgress_.show(true);
        importFromClipboard(session_, clipboard(), importProgress_.options());
        importProgress_.show(false);
        redisplayAll();
    });
}

void TChess::PGNfiles1Click() {
    runCommand([&] {
        if (!files_.offerSave()) return;
        const std::optional<std::string> path = fileDialog().openFile({"", kPgnFilter, "", ""});
        if (!path) return;
        showPgnList(*path);
    });
}

void TChess::showPgnList(const std::string& path) {
    TSelectPGNForm& form = dialogs_->selectPGNForm;
    form.setStartDir(session_.settings.startDir);
    form.importGame = [this](int row) { importListedGame(row); };
    form.importRange = [this] { return importSelectedRange(); };
    form.FormShow(path);
    runDialog(form);
}

void TChess::importListedGame(int row) {
    TSelectPGNForm& form = dialogs_->selectPGNForm;
    const PgnFile* file = form.file();
    if (!file) return;
    chooseImportLanguage();
    form.hide();
    enableGameControls();
    files_.setImported(false);
    selectedFrom_.reset();
    preselectMove_.clear();
    refillMoveListBox();
    importProgress_.show(true);
    ImportOptions options = importProgress_.options();
    options.variations = form.variationsAsVariations();
    zrk::importListedGame(session_, *file, row, form.excludeFromLibrary(), clipboard(),
                          &emailWindow(), options);
    importProgress_.show(false);
    // Made from the game's tags, the name may be taken: the first save asks.
    files_.setNameProposed(true);
    session_.tree.gameOpen = true;
    refreshCaption(session_);
    redisplayAll();
}

bool TChess::importSelectedRange() {
    TSelectPGNForm& form = dialogs_->selectPGNForm;
    const PgnFile* file = form.file();
    if (!file) return false;
    RangeImportRequest request = form.rangeRequest();
    bool begun = false;
    request.beforeGame = [&](int number) {
        if (!begun) {
            // The range is good and the folder made: the language of the games, then work.
            begun = true;
            chooseImportLanguage();
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        form.showGameNumber(number);
    };
    const RangeImportReport report =
        importRange(session_, *file, request, [](Session& session, const std::string& path) {
            return saveGame(session, path) == SaveOutcome::Saved;
        });
    if (begun) QApplication::restoreOverrideCursor();
    if (!report.started) return false;
    // The new folder becomes the current directory; the board shows the last game, saved there.
    QDir::setCurrent(pathToQString(report.folder));
    files_.setImported(false);
    files_.setNameProposed(false);
    session_.tree.gameOpen = true;
    enableGameControls();
    selectedFrom_.reset();
    preselectMove_.clear();
    refreshCaption(session_);
    redisplayAll();
    return true;
}

QImage TChess::boardBitmap() const {
    const BoardPicture picture =
        boardPicture(session_.position().board, session_.orientation(),
                     session_.position().whiteToMove(), session_.settings.reversedKnights);
    QImage image(8 * kBitmapSize, 8 * kBitmapSize, QImage::Format_RGB32);
    QPainter painter(&image);
    for (const SquareDrawing& square : picture.squares) {
        const QImage& bitmap = square.mirrored >= 0 ? bitmaps_.mirroredKnight(square.mirrored)
                                                    : bitmaps_.bitmap(square.bitmap);
        painter.drawImage(QRect(square.left, square.top, kBitmapSize, kBitmapSize), bitmap);
    }
    painter.end();
    return image;
}

} // namespace zrk
