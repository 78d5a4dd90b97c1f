// Printing the game, and the small tools of the Info menu: the calendar, the room left for moves
// and the other programs running.
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "mainwindow/qt/calendar_panel.h"
#include "mainwindow/qt/main_dialogs.h"
#include "mainwindow/qt/mainform.h"
#include "mainwindow/qt/print_painter.h"
#include "mainwindow/room_estimate.h"
#include "platform/free_memory.h"
#include "platform/qt/qt_path.h"
#include "platform/qt/qt_text.h"

namespace zrk {

void TChess::createPrintMenus() {
    QAction* before = action("BAKfiles1");
    File1->insertAction(before,
                        addItem(nullptr, "NewPrint1", "&Print Game", [this] { NewPrint1Click(); }));
    File1->insertAction(
        before, addItem(nullptr, "PrintSetup1", "Print Set&up", [this] { PrintSetup1Click(); }));
    File1->insertSeparator(before);
    action("NewPrint1")->setEnabled(false);

    QMenu* info = topMenu("Info1", "&Info");
    info->addSeparator();
    addItem(
        info, "Calendar2", "&Calendar", [this] { FlipCalendar(); }, true);
    addItem(info, "Freememory1", "&Free memory", [this] { Freememory1Click(); });
    addItem(info, "OtherTasks1", "&Other Tasks", [this] { RunningClick(); });

    CalendarGroup = new TCalendarPanel(client_);
    const Date today = (ports_.clock ? *ports_.clock : static_cast<Clock&>(qtClock_)).today();
    CalendarGroup->setDate({today.year, today.month, today.day});
    connect(CalendarGroup, &TCalendarPanel::flipRequested, this,
            [this] { runCommand([this] { FlipCalendar(); }); });
}

QPrinter& TChess::printer() {
    if (!printer_) {
        printer_ = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer_->setDocName("ZRK Chess");
        printer_->setPageOrientation(QPageLayout::Portrait);
    }
    return *printer_;
}

void TChess::NewPrint1Click() {
    if (!session_.tree.gameOpen) return;
    QPrinter& device = printer();
    device.setPageOrientation(QPageLayout::Portrait);
    // Printing to a file (no printer installed, or the file chosen in the set-up) needs a name.
    if (device.outputFormat() == QPrinter::PdfFormat && device.outputFileName().isEmpty()) {
        const std::optional<std::string> path = fileDialog().saveFile(
            {"", "PDF  (*.pdf)|*.pdf|All  (*.*)|*.*", session_.settings.lastGamesDir, "pdf"});
        if (!path) return;
        device.setOutputFileName(pathToQString(*path));
    }
    const PrintLayout layout = printLayout(session_, device.height(), device.width());
    device.setDocName(toQString(layout.jobTitle));

    // The dialog is preset to the family the System font stands for here, so that it shows the
    // bold 12-point font that is printed when the user keeps it.
    QFont preset = defaultPrintFont();
    preset.setFamily(QFontInfo(preset).family());
    QFontDialog fonts(preset, this);
    fonts.setObjectName("PrintFontDialog");
    const QFont font =
        runDialog(fonts) == QDialog::Accepted ? fonts.currentFont() : defaultPrintFont();
    if (!paintPrintLayout(device, layout, printBoardImage(bitmaps_, session_), font))
        ui_.message("Printing failed");
}

void TChess::PrintSetup1Click() {
    session_.settings.printDiagram =
        ui_.question("Print board diagram (as well as moves)?", Buttons::YesNo) == Answer::Yes;
    QPrintDialog dialog(&printer(), this);
    dialog.setObjectName("PrinterSetupDialog");
    // This is the set-up: its button keeps the choice, it does not print.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText("OK");
    runDialog(dialog);
}

void TChess::FlipCalendar() {
    if (CalendarGroup->isHidden()) {
        // The year bar and the tabs take the calendar's year and month again.
        CalendarGroup->setDate(CalendarGroup->date());
        CalendarGroup->show();
        CalendarGroup->raise();
    } else {
        CalendarGroup->hide();
    }
    action("Calendar2")->setChecked(!CalendarGroup->isHidden());
}

void TChess::Freememory1Click() {
    ui_.message(roomText(roomForMoves(availableMemory(), nodeRecordBytes(), session_.tree.lastId)));
}

void TChess::RunningClick() {
    runDialog(dialogs_->runningForm);
}

} // namespace zrk
