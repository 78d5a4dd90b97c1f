#pragma once

#include <QWidget>

#include "mainwindow/about_box.h"
#include "mainwindow/backtrak_form.h"
#include "mainwindow/help_window.h"
#include "mainwindow/kill_var_form.h"
#include "mainwindow/lingo_select.h"
#include "record/compress_form.h"
#include "record/library_forms.h"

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
    MainDialogs(QWidget* mainWindow, Clipboard& clipboard, Ui& ui)
        : loadingForm(mainWindow), aboutBox(clipboard, ui, nullptr, mainWindow),
          backTrakForm(mainWindow), killVarForm(mainWindow), lingoSelect(mainWindow),
          hitForm(mainWindow), depthForm(ui, mainWindow), compressForm(mainWindow),
          helpWindow(mainWindow) {
        loadingForm.setObjectName("TLoadingForm");
        aboutBox.setObjectName("TAboutBox");
        backTrakForm.setObjectName("TBackTrakForm");
        killVarForm.setObjectName("TKillVarForm");
        lingoSelect.setObjectName("TLingoSelect");
        hitForm.setObjectName("THitForm");
        depthForm.setObjectName("TDepthForm");
        compressForm.setObjectName("TCompressForm");
        helpWindow.setObjectName("THelpWindow");
    }

    TLoadingForm loadingForm;
    TAboutBox aboutBox;
    TBackTrakForm backTrakForm;
    TKillVarForm killVarForm;
    TLingoSelect lingoSelect;
    THitForm hitForm;
    TDepthForm depthForm;
    TCompressForm compressForm;
    // The help pages, in a window of their own beside the main window.
    THelpWindow helpWindow;
};

} // namespace zrk
