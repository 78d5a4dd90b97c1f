// Start-up, the file commands, the recent files, the timer and the close of the main window.
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <cctype>

#include "interchange/pgn_source.h"
#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "platform/fatal_error.h"
#include "platform/qt/qt_text.h"
#include "record/game_file.h"
#include "record/game_tree.h"

namespace zrk {

namespace {

constexpr int kIdleInterval = 60000;
constexpr int kSavingInterval = 1000;

} // namespace

void TChess::showDate() {
    // "5 Jan 1998": the day without a leading zero and the short month name.
    const Date today = (ports_.clock ? *ports_.clock : static_cast<Clock&>(qtClock_)).today();
    static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int month = std::clamp(today.month, 1, 12);
    Date1->setText(QString("%1 %2 %3").arg(today.day).arg(months[month - 1]).arg(today.year));
}

void TChess::FormActivate() {
    showDate();
    if (!firstActivation_) return;
    firstActivation_ = false;
    if (!arguments_.empty() && !arguments_.front().empty()) {
        runCommand([&] {
            const CommandLineGame game =
                commandLineGame(arguments_.front(), session_.settings.startDir);
            // A PGN file (from the file manager, say) opens the list of its games.
            if (isPgnFileName(game.path)) {
                showPgnList(game.path);
                return;
            }
            session_.settings.lastGamesDir = game.lastGamesDir;
            afterOpen(files_.openNamed(game.path));
        });
    }
    if (session_.settings.loadLibraryOnStartup) Load1Click();
}

void TChess::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Without a window manager the window may never be activated; the first showing counts.
    if (firstActivation_)
        QTimer::singleShot(0, this, [this] {
            if (firstActivation_) FormActivate();
        });
}

void TChess::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TChess::afterOpen(bool loaded) {
    (void)loaded; // a failed read has said so; the board shows what the reader left
    selectedFrom_.reset();
    preselectMove_.clear();
    if (session_.tree.gameOpen) enableGameControls();
    redisplayAll();
}

void TChess::New1Click() {
    runCommand([&] {
        if (!files_.newGame()) return; // the unsaved game stays
        selectedFrom_.reset();
        preselectMove_.clear();
        LastFewBox->setVisible(session_.settings.showLastFew);
        redisplayAll();
    });
}

void TChess::OpenClick() {
    runCommand([&] {
        if (files_.openWithDialog() || session_.tree.gameOpen) afterOpen(true);
    });
}

void TChess::OpenLatestReversed() {
    if (!session_.tree.gameOpen) return;
    runCommand([&] { afterOpen(files_.openLatestReversed()); });
}

void TChess::OpenNextNumber() {
    if (!session_.tree.gameOpen) return;
    runCommand([&] { afterOpen(files_.openNextNumber()); });
}

void TChess::RecentFileClick(int entry) {
    runCommand([&] {
        // The path is taken before the save that openNamed offers moves the entries.
        const std::string path = session_.settings.recentPath(entry);
        afterOpen(files_.openNamed(path));
    });
}

void TChess::SaveClick() {
    if (!session_.tree.gameOpen) return;
    runCommand([&] { files_.saveCurrent(); });
}

void TChess::SaveAsClick() {
    if (!session_.tree.gameOpen) return;
    runCommand([&] { files_.saveAs(); });
}

void TChess::QuickSave(bool fromPopup) {
    if (!session_.tree.gameOpen || autoPlaying()) return;
    QAction* item = action("F3SaveGame1");
    if (fromPopup && !item->isEnabled()) return;
    if (fromPopup) item->setEnabled(false);
    savingShown_ = true;
    SavingLabel->show();
    SavingLabel->repaint();
    runCommand([&] { files_.quickSave(autoPlaying()); });
    if (fromPopup) item->setEnabled(session_.tree.gameOpen);
    // The label goes at the next tick, about a second from now.
    Timer->start(kSavingInterval);
}

void TChess::BAKfiles1Click() {
    files_.toggleBackups();
}

void TChess::CompressDirectoryClick() {
    runDialog(dialogs_->compressForm);
}

void TChess::ExitMenu() {
    close();
}

void TChess::DeutschHilfe1Click() {
    ui_.message("Bitte suchen README.TXT : Deutsche.hlp");
}

void TChess::TimerTick() {
    if (savingShown_) {
        Timer->setInterval(kIdleInterval);
        savingShown_ = false;
        SavingLabel->hide();
    }
    autoPlay_.timerTick();
}

bool TChess::FormCloseQuery() {
    if (!session_.tree.modified) return true;
    bool mayClose = false;
    runGuarded(ui_, [&] {
        switch (ui_.question("Game in progress - Save it?", Buttons::YesNoCancel)) {
        case Answer::Yes:
            // Only a save that went through lets the window go: nothing is lost by a cancelled
            // Save As or a full disk.
            mayClose = files_.saveCurrent();
            break;
        case Answer::No:
            session_.tree.modified = false;
            mayClose = true;
            break;
        default:
            mayClose = false;
            break;
        }
    });
    syncCaption();
    syncRecentFiles();
    return mayClose;
}

void TChess::FormClose() {
    runGuarded(ui_, [&] {
        files_.offerSave();
        session_.settings.shortAlgebraic = session_.style().shortAlgebraic;
        writeSettingsFile(session_.settings, session_.settings.startDir, ui_);
        writeShortcutFileAtClose();
    });
}

void TChess::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    closing_ = true;
    FormClose();
    event->accept();
}

} // namespace zrk
