// zrk-print: the Qt half of zrk print, a program of its own so that zrk itself loads no Qt. zrk
// runs it with the names it has read off its command line and passes on what it prints and its
// exit status.
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <ostream>
#include <unistd.h>

#include "cli/game_loading.h"
#include "mainwindow/qt/bitmap_set.h"
#include "mainwindow/qt/print_painter.h"
#include "platform/atomic_file.h"
#include "platform/console_ui.h"
#include "platform/fatal_error.h"

namespace zrk::cli {

namespace {

// Painting text needs Qt's font machinery, which lives in a GUI application object. The verb
// shows no window, so it runs on the offscreen platform and needs no display. The application
// takes its arguments out of argv, so each run hands it a fresh copy.
class GuiApplication {
public:
    GuiApplication() {
        if (!QCoreApplication::instance())
            application_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }

private:
    char name_[4] = "zrk", platform_[10] = "-platform", offscreen_[10] = "offscreen";
    char* argv_[4] = {name_, platform_, offscreen_, nullptr};
    int argc_ = 3;
    std::unique_ptr<QGuiApplication> application_;
};

// Qt's PDF writer writes its file piece by piece, so it paints into a file of its own beside the
// target, which then takes the target's place whole: a run cut short leaves the old file (or
// none) under the name, never part of a printout.
PdfPrintResult printToPdfFile(const Session& session, const BitmapSet& bitmaps,
                              const std::string& pdf) {
    const std::string painted = pdf + ".tmp-print" + std::to_string(::getpid());
    PdfPrintResult result = printGameToPdf(session, bitmaps, painted);
    std::string bytes;
    if (result.error.empty() && !readWholeFile(painted, bytes))
        result.error = "cannot write " + pdf;
    std::error_code ignored;
    std::filesystem::remove(painted, ignored);
    if (const size_t at = result.error.find(painted); at != std::string::npos)
        result.error.replace(at, painted.size(), pdf);
    if (std::string error; result.error.empty() && !writeFileAtomically(pdf, bytes, error))
        result.error = error;
    return result;
}

} // namespace

// zrk print FILE.zrk --pdf OUT.pdf [--diagram]: the printout of the game, as the window's print
// command lays it out, in a PDF file of A4 pages; with --diagram the board after the last Game
// move is printed too. The board bitmaps are those of the current directory, or the built-in set
// when it holds none. Prints the file's name and the number of pages.
static int printGame(const std::string& path, const std::string& pdf, bool diagram,
                     std::ostream& out, std::ostream& err) {
    ConsoleUi ui(err);
    Session session(ui);
    if (!loadGameFile(session, ui, path, err)) return 1;
    session.settings.printDiagram = diagram;

    const GuiApplication application;
    BitmapSet bitmaps;
    if (const auto missing = bitmaps.load(".")) {
        err << "zrk: " << bitmapErrorText(*missing) << '\n';
        return 1;
    }
    const PdfPrintResult result = printToPdfFile(session, bitmaps, pdf);
    if (!result.error.empty()) {
        err << "zrk: " << result.error << '\n';
        return 1;
    }
    out << pdf << '\t' << result.sheets << '\n';
    return 0;
}

// The command line is "zrk-print FILE.zrk OUT.pdf [--diagram]", the names taken as they are,
// whatever their first character; a fault of the program's own ends it with status 2, as it
// ends zrk.
static int printCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const bool diagram = argc == 4 && std::string(argv[3]) == "--diagram";
    if (argc != 3 && !diagram) {
        err << "usage: zrk-print FILE.zrk OUT.pdf [--diagram]\n";
        return 1;
    }
    try {
        return printGame(argv[1], argv[2], diagram, out, err);
    } catch (const FatalError& e) {
        err << fatalErrorBoxText(e.text()) << '\n';
        return 2;
    }
}

} // namespace zrk::cli

int main(int argc, char** argv) {
    const int status = zrk::cli::printCommandLine(argc, argv, std::cout, std::cerr);
    std::cout.flush();
    if (!std::cout || std::fclose(stdout) != 0) {
        if (status == 0) std::cerr << "zrk print: cannot write the output\n";
        return 1;
    }
    return status;
}
