#include "platform/InstanceLock.h"

#include "platform/DataFolder.h"

#include <QDir>

namespace corvane {

InstanceLock::InstanceLock(const QString &dataFolder)
    : folder_(dataFolder)
    , lock_(std::make_unique<QLockFile>(QDir(dataFolder).filePath(lockFileName())))
{
    // Never treat a lock as stale by age: only a dead owner frees it.
    lock_->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::acquire()
{
    if (lock_->tryLock(0)) {
        MakeOwnerOnly(QDir(folder_).filePath(lockFileName()));
        return true;
    }
    QString host, app;
    lock_->getLockInfo(&ownerPid_, &host, &app);
    return false;
}

QString InstanceLock::refusalText() const
{
    return QStringLiteral("Corvane is already running on the data folder %1 (process %2).\n"
                          "Use the window that is open; a second copy would overwrite "
                          "its records.")
        .arg(QDir::toNativeSeparators(folder_))
        .arg(ownerPid_);
}

} // namespace corvane
