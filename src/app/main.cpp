// zrkchess: the program with its main window.
#include <QApplication>

#include "mainwindow/mainform.h"
#include "platform/qt/qt_text.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The application's name titles its message boxes; the main window's caption stays exactly
    // its own.
    QApplication::setApplicationName("ZRK Chess");
    zrk::TChess window;
    if (!window.startedWell()) return 1; // the bitmap error has been shown
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(zrk::fromQString(QString::fromLocal8Bit(argv[i])));
    window.setArguments(std::move(arguments));
    window.show();
    return app.exec();
}
