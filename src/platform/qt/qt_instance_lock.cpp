#include "platform/qt/qt_instance_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/qt/qt_path.h"

namespace zrk {

QString QtInstanceLock::lockFilePath(const std::string& startDir, const QString& lockDirectory) {
    // One directory reached by two spellings (a link, a trailing separator) is one collection.
    const QFileInfo start(pathToQString(startDir));
    QString key = start.canonicalFilePath();
    if (key.isEmpty()) key = QDir::cleanPath(start.absoluteFilePath());
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(key), QCryptographicHash::Sha256).toHex();

    QString directory = lockDirectory;
    if (directory.isEmpty())
        directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (directory.isEmpty()) directory = QDir::tempPath();
    return QDir(directory).filePath("zrkchess-" + QString::fromLatin1(hash.left(32)) + ".lock");
}

QtInstanceLock::QtInstanceLock(const std::string& startDir, const QString& lockDirectory)
    : lock_(std::make_unique<QLockFile>(lockFilePath(startDir, lockDirectory))) {
    // Zero: never stale by age. QLockFile still takes over a lock whose process has ended.
    lock_->setStaleLockTime(0);
}

QtInstanceLock::~QtInstanceLock() = default;

bool QtInstanceLock::tryLock() {
    if (lock_->isLocked()) return true;
    if (lock_->tryLock(0)) return true;
    // A lock whose holder has gone is removed and taken; a live holder keeps it.
    return lock_->error() == QLockFile::LockFailedError && lock_->removeStaleLockFile() &&
           lock_->tryLock(0);
}

void QtInstanceLock::unlock() {
    lock_->unlock();
}

} // namespace zrk
