// The instance lock between copies of the program, each a process of its own as in real use.
#include "platform/qt/qt_instance_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

std::string bytesOf(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The other copy: takes the lock for a start directory, says so, and holds it until killed.
int holdLock(const char* startDir, const char* lockDir) {
    zrk::QtInstanceLock lock(startDir, QFile::decodeName(lockDir));
    if (!lock.tryLock()) return 2;
    std::cout << "locked" << std::endl;
    std::getchar();
    return 0;
}

} // namespace

class QtInstanceLockTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir locks;  // holds the lock files
    QTemporaryDir starts; // the start directories
    std::string collection, other;

    // Starts another process holding the lock of this start directory.
    bool startHolder(QProcess& holder, const std::string& startDir) {
        holder.start(QCoreApplication::applicationFilePath(),
                     {"--hold-lock", QFile::decodeName(startDir.c_str()), locks.path()});
        return holder.waitForReadyRead(10000) && holder.readAll().startsWith("locked");
    }

private slots:
    void initTestCase() {
        QVERIFY(locks.isValid() && starts.isValid());
        QVERIFY(QDir(starts.path()).mkpath("games"));
        QVERIFY(QDir(starts.path()).mkpath("other"));
        collection = bytesOf(starts.filePath("games"));
        other = bytesOf(starts.filePath("other"));
    }

    void aHeldLockBlocksTheSameDirectoryUntilReleased() {
        zrk::QtInstanceLock first(collection, locks.path());
        // The same directory spelt another way is the same collection.
        zrk::QtInstanceLock second(collection + "/../games/", locks.path());
        QVERIFY(first.tryLock());
        QVERIFY(!second.tryLock());
        first.unlock();
        QVERIFY(second.tryLock());
        QVERIFY(!first.tryLock());
    }

    void differentDirectoriesDoNotBlockEachOther() {
        zrk::QtInstanceLock first(collection, locks.path());
        zrk::QtInstanceLock second(other, locks.path());
        QVERIFY(first.tryLock());
        QVERIFY(second.tryLock());
    }

    // Another running copy blocks; once it is killed, its lock file stays but is taken over.
    void aKilledHoldersLockIsTakenOver() {
        QProcess holder;
        QVERIFY(startHolder(holder, collection));
        zrk::QtInstanceLock mine(collection, locks.path());
        QVERIFY(!mine.tryLock());

        holder.kill();
        QVERIFY(holder.waitForFinished(10000));
        QVERIFY(QFile::exists(zrk::QtInstanceLock::lockFilePath(collection, locks.path())));
        QVERIFY(mine.tryLock());
    }
};

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--hold-lock") == 0) {
        QCoreApplication app(argc, argv);
        return holdLock(argv[2], argv[3]);
    }
    QCoreApplication app(argc, argv);
    QtInstanceLockTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "qt_instance_lock_test.moc"
