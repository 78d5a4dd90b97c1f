#pragma once

#include <QWidget>

#include "correspondence/qt/clipboard_form.h"
#include "correspondence/qt/email_form.h"
#include "correspondence/qt/move_details_form.h"
#include "correspondence/qt/new_game_entry.h"
#include "correspondence/qt/set_clip_form.h"
#include "correspondence/qt/shortcut_form.h"
#include "interchange/qt/select_pgn_form.h"
#include "mainwindow/qt/about_box.h"
#include "mainwindow/qt/backtrak_form.h"
#include "mainwindow/qt/help_window.h"
#include "mainwindow/qt/kill_var_form.h"
#include "mainwindow/qt/lingo_select.h"
#include "mainwindow/qt/running_form.h"
#include "record/qt/compress_form.h"
#include "record/qt/library_forms.h"
#include "reports/qt/ages_form.h"
#include "reports/qt/analysis_form.h"
#include "reports/qt/autoplay_form.h"
#include "reports/qt/game_summ_form.h"
#include "reports/qt/results_form.h"
#include "reports/qt/search_form.h"
#include "reports/qt/stats_form.h"

namespace zrk {

// Every dialog of the program, created once, right after the main window, and kept until the
// end; a command shows the existing window modally. The members are created in the order they
// are declared here, which is the program's order of creation: the main window first, so that
// the dialogs may refer to it, then the loading window, the About box, the game details, the
// Backtrack and variation-removal dialogs, the move details, the analysis document, the
// clipboard dialog, the language window and the rest, ending with the compression window.
// Windows that are not built yet take their place in this list when they are.
class MainDialogs {
public:
    MainDialogs(QWidget* mainWindow, Clipboard& clipboard, Ui& ui, Session& session,
                bool& offerReversal, const Clock& clock)
        : loadingForm(mainWindow), aboutBox(clipboard, ui, nullptr, mainWindow),
          newGameEntry(session, offerReversal, clock, mainWindow), backTrakForm(mainWindow),
          killVarForm(mainWindow), moveDetails(session, clipboard, clock, mainWindow),
          doc(clipboard, ui, mainWindow), myClipboard(mainWindow), lingoSelect(mainWindow),
          autoplay(ui, mainWindow), agesForm(mainWindow), hitForm(mainWindow),
          searchForm(mainWindow), resultsForm(clipboard, mainWindow), selectPGNForm(ui, mainWindow),
          statsForm(mainWindow), gameSummForm(clipboard, mainWindow), runningForm(mainWindow),
          setClipForm(mainWindow), depthForm(ui, mainWindow), emailForm(clipboard, mainWindow),
          shortcutForm(ui, mainWindow), compressForm(mainWindow), helpWindow(mainWindow) {
        loadingForm.setObjectName("TLoadingForm");
        aboutBox.setObjectName("TAboutBox");
        newGameEntry.setObjectName("TNewGameEntry");
        backTrakForm.setObjectName("TBackTrakForm");
        killVarForm.setObjectName("TKillVarForm");
        moveDetails.setObjectName("TMoveDetails");
        doc.setObjectName("Tdoc");
        myClipboard.setObjectName("TMyClipboard");
        lingoSelect.setObjectName("TLingoSelect");
        autoplay.setObjectName("TAutoplay");
        agesForm.setObjectName("TAgesForm");
        hitForm.setObjectName("THitForm");
        searchForm.setObjectName("TSearchForm");
        resultsForm.setObjectName("TResultsForm");
        selectPGNForm.setObjectName("TSelectPGNForm");
        statsForm.setObjectName("TStatsForm");
        gameSummForm.setObjectName("TGameSummForm");
        runningForm.setObjectName("TRunningForm");
        setClipForm.setObjectName("TSetClipForm");
        depthForm.setObjectName("TDepthForm");
        emailForm.setObjectName("TEmailForm");
        shortcutForm.setObjectName("TShortcutForm");
        compressForm.setObjectName("TCompressForm");
        helpWindow.setObjectName("THelpWindow");
    }

    TLoadingForm loadingForm;
    TAboutBox aboutBox;
    TNewGameEntry newGameEntry;
    TBackTrakForm backTrakForm;
    TKillVarForm killVarForm;
    TMoveDetails moveDetails;
    Tdoc doc;
    TMyClipboard myClipboard;
    TLingoSelect lingoSelect;
    TAutoplay autoplay;
    TAgesForm agesForm;
    THitForm hitForm;
    TSearchForm searchForm;
    TResultsForm resultsForm;
    TSelectPGNForm selectPGNForm;
    TStatsForm statsForm;
    TGameSummForm gameSummForm;
    TRunningForm runningForm;
    TSetClipForm setClipForm;
    TDepthForm depthForm;
    TEmailForm emailForm;
    TShortcutForm shortcutForm;
    TCompressForm compressForm;
    // The help pages, in a window of their own beside the main window.
    THelpWindow helpWindow;
};

} // namespace zrk
