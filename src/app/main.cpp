// zrkchess: the program with its main window.
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/start_place.h"
#include "mainwindow/qt/mainform.h"
#include "platform/qt/qt_instance_lock.h"
#include "platform/qt/qt_path.h"
#include "platform/qt/qt_ui.h"
#include "platform/single_instance.h"

namespace {

const char* const kUsage =
    "usage: zrkchess [GAME.zrk | GAMES.pgn]\n"
    "Starts ZRK Chess, the recorder of chess games, in the current directory: the directory of\n"
    "your game collection, which holds the settings file ZAVERORU.INI. Started in the home\n"
    "directory (as from the desktop menu), it works in the collection used last, or asks for its\n"
    "folder the first time; given a game file there, it works in that file's folder. A game\n"
    "file named here is opened at once; a PGN file opens the window that lists its games.\n"
    "\n"
    "  --help     print this text and end\n"
    "  --version  print the version and end\n"
    "\n"
    "zrk, the command-line companion, does batch work on the same files (zrk --help).\n";

// --help and --version are answered before any window exists, so they work without a display.
// Returns the exit status when the program is to end here.
std::optional<int> answerOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) break;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("zrkchess %s\n", ZRK_VERSION);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = answerOptions(argc, argv)) return *status;
    QApplication app(argc, argv);
    // The application's name titles the message boxes; the main window's caption stays exactly
    // its own, with nothing appended.
    QApplication::setApplicationName("ZRK Chess");
    QApplication::setWindowIcon(QIcon(":/icons/zrkchess.png"));

    // The game named on the command line is a path: its bytes go to open() as they came.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--") != 0) arguments.emplace_back(argv[i]);
    zrk::QtUi startUi;
    if (const std::optional<int> status =
            zrk::enterStartDirectory(arguments, startUi, zrk::askCollectionFolderInDialog))
        return *status;

    // One instance per collection: a second start in the same directory says so and ends,
    // leaving the settings file to the first.
    zrk::QtInstanceLock instance(zrk::pathFromQString(QDir::currentPath()));
    if (!zrk::claimInstance(instance, startUi)) return 0;

    zrk::TChess window;
    if (!window.startedWell()) return 1; // the bitmap error has been shown
    window.setArguments(std::move(arguments));
    window.show();
    return app.exec();
}
