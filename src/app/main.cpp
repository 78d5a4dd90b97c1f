// zrkchess: the program with its main window.
#include <QApplication>

#include "mainwindow/mainform.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("ZRK Chess");
    zrk::TChess window;
    if (!window.startedWell()) return 1; // the bitmap error has been shown
    // Game files are opened through the File menu; until one is, a new game is on the board.
    window.newGame();
    window.show();
    return app.exec();
}
