// zrkchess: the program with its main window.
#include <QApplication>
#include <QDir>
#include <QFile>

#include "mainwindow/mainform.h"
#include "platform/qt/qt_instance_lock.h"
#include "platform/qt/qt_ui.h"
#include "platform/single_instance.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The application's name titles the message boxes; the main window's caption stays exactly
    // its own, with nothing appended.
    QApplication::setApplicationName("ZRK Chess");
    QApplication::setWindowIcon(QIcon(":/icons/zrkchess.png"));

    // One instance per collection: a second start in the same directory says so and ends,
    // leaving the settings file to the first.
    zrk::QtInstanceLock instance(QFile::encodeName(QDir::currentPath()).toStdString());
    zrk::QtUi startUi;
    if (!zrk::claimInstance(instance, startUi)) return 0;

    zrk::TChess window;
    if (!window.startedWell()) return 1; // the bitmap error has been shown
    // The game named on the command line is a path: its bytes go to open() as they came.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    window.setArguments(std::move(arguments));
    window.show();
    return app.exec();
}
